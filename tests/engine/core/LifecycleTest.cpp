#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Singleton.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

// Records every hook it receives into a shared journal.
struct Recorder : Component {
    std::vector<std::string>* journal = nullptr;
    std::string id;
    Recorder(std::vector<std::string>* j, std::string i) : journal(j), id(std::move(i)) {}
    void Awake() override { journal->push_back(id + ".Awake"); }
    void Start() override { journal->push_back(id + ".Start"); }
    void FixedUpdate() override { journal->push_back(id + ".Fixed"); }
    void Update() override { journal->push_back(id + ".Update"); }
    void LateUpdate() override { journal->push_back(id + ".Late"); }
    void OnDestroy() override { journal->push_back(id + ".Destroy"); }
};

TEST(Lifecycle, HooksRunInFrameOrder) {
    std::vector<std::string> j;  // outlives the world, whose teardown still writes to it
    test::HeadlessWorld h;
    h.world.CreateObject("a").AddComponent<Recorder>(&j, "a");
    EXPECT_EQ(j, (std::vector<std::string>{"a.Awake"}));  // outside a batch: at once
    j.clear();
    h.world.Step(0.02f);  // exactly one physics step
    EXPECT_EQ(j, (std::vector<std::string>{"a.Start", "a.Fixed", "a.Update", "a.Late"}));
}

TEST(Lifecycle, InactiveObjectsWakeOnActivation) {
    std::vector<std::string> j;  // outlives the world, whose teardown still writes to it
    test::HeadlessWorld h;
    GameObject& parent = h.world.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = h.world.CreateObject("child", &parent.transform());
    child.AddComponent<Recorder>(&j, "c");
    h.Frames(3);
    EXPECT_TRUE(j.empty());
    parent.SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c.Awake"}));
    h.Frames(1);
    EXPECT_EQ(j[1], "c.Start");
}

TEST(Lifecycle, DestroyWaitsForFrameEndAndTakesChildren) {
    std::vector<std::string> j;  // outlives the world, whose teardown still writes to it
    test::HeadlessWorld h;
    GameObject& parent = h.world.CreateObject("parent");
    parent.AddComponent<Recorder>(&j, "p");
    GameObject& child = h.world.CreateObject("child", &parent.transform());
    child.AddComponent<Recorder>(&j, "c");
    Ref<GameObject> childRef = &child;
    h.world.Destroy(parent);
    EXPECT_TRUE(childRef);  // still there until the frame ends
    h.Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_NE(std::find(j.begin(), j.end(), "c.Destroy"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "p.Destroy"), j.end());
    EXPECT_EQ(h.world.ObjectCount(), 0u);
}

struct Toggled : Component {
    std::vector<std::string>* journal;
    explicit Toggled(std::vector<std::string>* j) : journal(j) {}
    void Awake() override { journal->push_back("Awake"); }
    void OnEnable() override { journal->push_back("Enable"); }
    void OnDisable() override { journal->push_back("Disable"); }
    void Start() override { journal->push_back("Start"); }
    void OnDestroy() override { journal->push_back("Destroy"); }
};

TEST(Lifecycle, EnableAndDisableFollowActivityAndTheEnabledFlag) {
    std::vector<std::string> j;
    test::HeadlessWorld h;
    GameObject& parent = h.world.CreateObject("parent");
    GameObject& child = h.world.CreateObject("child", &parent.transform());
    Toggled& t = child.AddComponent<Toggled>(&j);
    h.Frames(1);
    parent.SetActive(false);  // through the parent
    parent.SetActive(false);  // no change, no call
    t.SetEnabled(false);      // already not live: nothing
    parent.SetActive(true);   // still disabled: nothing
    t.SetEnabled(true);
    h.world.Destroy(child);
    h.Frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"Awake", "Enable", "Start", "Disable", "Enable",
                                           "Disable", "Destroy"}));
}

// One component's Update wakes or lulls the components made before and after it. A frame's
// pass keeps creation order: the later one answers in the same pass, the earlier one, already
// passed, from the next frame. The two lie asleep for some frames first, so the pass starts
// from a world in which nothing has changed for a while.
struct Switcher : Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
        onUpdate = nullptr;
    }
};

TEST(Lifecycle, AComponentWokenOrLulledByAnotherInTheSameFrameKeepsCreationOrder) {
    enum class By { Activating, Enabling };
    struct Case {
        By by;
        bool wake;
    };
    for (const Case& k : {Case{By::Activating, true}, Case{By::Enabling, true},
                          Case{By::Activating, false}, Case{By::Enabling, false}}) {
        SCOPED_TRACE(testing::Message() << (k.by == By::Activating ? "activating" : "enabling")
                                        << (k.wake ? ", waking" : ", lulling"));
        std::vector<std::string> j;
        test::HeadlessWorld h;
        Recorder& early = h.world.CreateObject("early").AddComponent<Recorder>(&j, "e");
        Switcher& switcher = h.world.CreateObject("switcher").AddComponent<Switcher>();
        Recorder& late = h.world.CreateObject("late").AddComponent<Recorder>(&j, "l");
        const auto set = [&](bool on) {
            for (Recorder* r : {&early, &late}) {
                if (k.by == By::Activating)
                    r->gameObject().SetActive(on);
                else
                    r->SetEnabled(on);
            }
        };
        h.Frames(2);
        set(!k.wake);
        h.Frames(3);
        j.clear();
        switcher.onUpdate = [&] { set(k.wake); };
        h.Frames(1);
        const auto has = [&j](const char* hook) {
            return std::find(j.begin(), j.end(), hook) != j.end();
        };
        // The earlier one had its Update before the switch either way.
        EXPECT_EQ(has("e.Update"), !k.wake);
        EXPECT_EQ(has("l.Update"), k.wake);
        EXPECT_EQ(has("e.Late"), k.wake);
        EXPECT_EQ(has("l.Late"), k.wake);
        j.clear();
        h.Frames(1);
        EXPECT_EQ(has("e.Update"), k.wake);
        EXPECT_EQ(has("l.Update"), k.wake);
    }
}

// A Start waits while its component cannot have it, however many frames go by, and comes in
// the first frame after it can.
TEST(Lifecycle, AStartKeptWaitingComesOnceItsComponentCanHaveIt) {
    enum class Held { Disabled, ObjectOff, ParentOff };
    for (const Held held : {Held::Disabled, Held::ObjectOff, Held::ParentOff}) {
        SCOPED_TRACE(static_cast<int>(held));
        std::vector<std::string> j;
        test::HeadlessWorld h;
        h.world.CreateObject("other").AddComponent<Recorder>(&j, "o");
        GameObject& parent = h.world.CreateObject("parent");
        GameObject& object = h.world.CreateObject("object", &parent.transform());
        Recorder& r = object.AddComponent<Recorder>(&j, "r");  // awake, its Start queued
        const auto hold = [&](bool on) {
            if (held == Held::Disabled) r.SetEnabled(!on);
            if (held == Held::ObjectOff) object.SetActive(!on);
            if (held == Held::ParentOff) parent.SetActive(!on);
        };
        hold(true);
        h.Frames(4);
        EXPECT_EQ(std::count(j.begin(), j.end(), "r.Start"), 0);
        hold(false);
        h.Frames(1);
        EXPECT_EQ(std::count(j.begin(), j.end(), "r.Start"), 1);
        EXPECT_EQ(j.back(), "r.Late");
    }
}

struct SelfDestroyer : Component {
    void Awake() override { world().DestroyImmediate(gameObject()); }
    void Start() override { ADD_FAILURE() << "destroyed object started"; }
};

TEST(Lifecycle, DestroyAtOnceInsideAwakeSkipsStart) {
    test::HeadlessWorld h;
    Ref<GameObject> o = &h.world.CreateObject("x");
    o->AddComponent<SelfDestroyer>();
    EXPECT_FALSE(o);
    h.Frames(2);
}

struct Marker : Component {};
struct Other : Component {};

struct SpecialMarker : Marker {};

// An object remembers what each type asked for found; the answer must follow components as
// they come and go, and a type and its base are answers of their own.
TEST(Lifecycle, GetComponentFollowsComponentsComingAndGoing) {
    test::HeadlessWorld h;
    GameObject& o = h.world.CreateObject("buoy");
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
    Other& other = o.AddComponent<Other>();
    EXPECT_EQ(o.GetComponent<Other>(), &other);
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
    SpecialMarker& special = o.AddComponent<SpecialMarker>();
    Marker& plain = o.AddComponent<Marker>();
    EXPECT_EQ(o.GetComponent<Marker>(), &special);  // the first that is one
    EXPECT_EQ(o.GetComponent<SpecialMarker>(), &special);
    EXPECT_EQ(other.GetComponent<Marker>(), &special);
    h.world.DestroyImmediate(special);
    EXPECT_EQ(o.GetComponent<Marker>(), &plain);
    EXPECT_EQ(o.GetComponent<SpecialMarker>(), nullptr);
    h.world.Destroy(plain);  // at the end of the frame
    EXPECT_EQ(o.GetComponent<Marker>(), &plain);
    h.Frames(1);
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(o.GetComponent<Other>(), &other);
}

TEST(Lifecycle, SingletonFindsRefindsAndLogs) {
    {
        test::HeadlessWorld h;
        GameObject& a = h.world.CreateObject("a");
        Marker& m = a.AddComponent<Marker>();
        EXPECT_EQ(Singleton<Marker>::instance(), &m);
        h.world.DestroyImmediate(a);
        GameObject& b = h.world.CreateObject("b");
        Marker& m2 = b.AddComponent<Marker>();
        EXPECT_EQ(Singleton<Marker>::instance(), &m2);  // the remembered one is gone: search again
        EXPECT_EQ(Singleton<Other>::instance(), nullptr);
        ASSERT_FALSE(h.world.logLines().empty());
        EXPECT_EQ(h.world.logLines().back(), "Can't find Other!");
    }
}

TEST(Lifecycle, FindByTypeAndNameSkipInactive) {
    test::HeadlessWorld h;
    GameObject& a = h.world.CreateObject("buoy");
    a.AddComponent<Marker>();
    a.SetActive(false);
    EXPECT_EQ(h.world.FindObjectOfType<Marker>(), nullptr);
    EXPECT_NE(h.world.FindObjectOfType<Marker>(true), nullptr);
    EXPECT_EQ(h.world.Find("buoy"), nullptr);
    a.SetActive(true);
    EXPECT_EQ(h.world.Find("buoy"), &a);
}

TEST(Lifecycle, TemplateFieldsAreSetBeforeAwake) {
    test::HeadlessWorld h;
    struct Tuned : Component {
        float k = 0;
        float seenInAwake = -1;
        void Awake() override { seenInAwake = k; }
    };
    Template t("tuned", [](World& w) -> GameObject& {
        GameObject& o = w.CreateObject("tuned");
        o.AddComponent<Tuned>().k = 3;  // a builder sets values after adding
        return o;
    });
    GameObject& o = h.world.Instantiate(t, Vec3{1, 2, 3}, Quat{1, 0, 0, 0});
    EXPECT_FLOAT_EQ(o.GetComponent<Tuned>()->seenInAwake, 3);
    EXPECT_EQ(o.transform().position(), (Vec3{1, 2, 3}));
}

struct Copyable : CopyableComponent<Copyable> {
    int value = 0;
    Copyable() = default;
    Copyable(const Copyable& o) : CopyableComponent(o), value(o.value) {}
};

TEST(Lifecycle, DeepCopyKeepsTreeAndCopyableComponents) {
    test::HeadlessWorld h;
    GameObject& root = h.world.CreateObject("hull");
    root.transform().localPosition = {5, 0, 0};
    GameObject& part = h.world.CreateObject("bow", &root.transform());
    part.transform().localPosition = {0, 0, 10};
    part.AddComponent<Copyable>().value = 7;
    part.AddComponent<Marker>();  // not copyable: left out
    GameObject& copy = h.world.Instantiate(root);
    ASSERT_EQ(copy.transform().childCount(), 1u);
    GameObject& bow = copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(bow.name, "bow");
    EXPECT_EQ(bow.transform().position(), (Vec3{5, 0, 10}));
    ASSERT_NE(bow.GetComponent<Copyable>(), nullptr);
    EXPECT_EQ(bow.GetComponent<Copyable>()->value, 7);
    EXPECT_EQ(bow.GetComponent<Marker>(), nullptr);
}

}  // namespace
}  // namespace dm
