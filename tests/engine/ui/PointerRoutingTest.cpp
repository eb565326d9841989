/*
 * Checks which widget a pointer hits and which one then hears the press, drag, release and click.
 * The tests build a small scene on a 1280 × 720 screen with y running upwards, feed screen points
 * to the event system, and compare hit names, counters or a log with what is expected. The raycast
 * tests need no listeners. The routing tests subscribe theirs before the first press and follow a
 * pointer id from PointerDown through its moves to PointerUp or CancelAll. Scenes in a case loop
 * are built afresh, so no press carries over into the next case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/World.h"
#include "engine/ui/UiScene.h"
#include "ui/Button.h"
#include "ui/PointerEvents.h"
#include "ui/Text.h"

namespace dm {
namespace {

// A panel added without an offset is centred here, so this one point lies on all the stacked
// panels.
constexpr Vec2 kCentre{640, 360};

// Three panels on one spot: `front` is a later sibling of `back`, which has a child.
struct Layered : test::UiScene {
    // Members initialise in declaration order, and the scene relies on it twice: `back` must exist
    // before its rect can parent `backChild`, and `front` must come after `back` to be the later
    // sibling. Around the centre they span x 440–840, 590–690 and 540–740.
    ui::Image& back = Panel("back", root(), {400, 400});
    ui::Image& backChild = Panel("backChild", *back.rect(), {100, 100});
    ui::Image& front = Panel("front", root(), {200, 200});
};

// `change` is a plain function pointer, so the lambdas in the table can capture nothing and work
// on the scene handed to them. The table can thus be built before any scene exists.
struct HitCase {
    const char* what;
    void (*change)(Layered&);
    const char* expected;  // "" for nothing
};

// With nothing changed, `front` wins although `backChild` is nested deeper: the order of siblings
// counts before depth. The other rows take away or add one thing at a time and name what the
// centre hits then.
TEST(Raycast, TopMostLiveTargetUnderThePointer) {
    const std::vector<HitCase> cases = {
        {"later sibling over an earlier sibling's children", [](Layered&) {}, "front"},
        {"child over its parent", [](Layered& l) { l.front.gameObject().SetActive(false); },
         "backChild"},
        {"raycastTarget off lets the press through",
         [](Layered& l) { l.front.raycastTarget = false; }, "backChild"},
        {"a disabled image never hits", [](Layered& l) { l.front.SetEnabled(false); }, "backChild"},
        {"parent hit where its child was",
         [](Layered& l) {
             // Both upper panels have to go, since hiding `front` alone would leave `backChild` as
             // the hit.
             l.front.gameObject().SetActive(false);
             l.backChild.gameObject().SetActive(false);
         },
         "back"},
        {"an inactive parent takes its children along",
         [](Layered& l) {
             // `backChild` is still active itself; it drops out because its parent is not.
             l.front.gameObject().SetActive(false);
             l.back.gameObject().SetActive(false);
         },
         ""},
        {"a label lets the press through to what it labels",
         [](Layered& l) {
             // The label covers `front` completely and lies above it, but a Text left at its
             // defaults is no raycast target, so the hit falls to the panel.
             l.Widget("label", *l.front.rect(), {200, 200}).gameObject().AddComponent<ui::Text>();
         },
         "front"},
        {"a text asked to take the pointer does",
         [](Layered& l) {
             auto& t = l.Widget("label", *l.front.rect(), {200, 200})
                           .gameObject()
                           .AddComponent<ui::Text>();
             // Overrides the default that the previous case relies on; as a child of `front`, the
             // label is then hit first.
             t.raycastTarget = true;
         },
         "label"},
        {"a disabled canvas hits nothing", [](Layered& l) { l.canvas.SetEnabled(false); }, ""},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        Layered l;
        c.change(l);
        EXPECT_EQ(l.HitName(kCentre), c.expected);
        // The conversion to std::string makes this compare text, where two `const char*` would
        // compare addresses. The yes-or-no query has to agree with the named hit, also when
        // nothing is hit.
        EXPECT_EQ(l.events.IsPointerOverWidget(kCentre), std::string(c.expected) != "");
        EXPECT_EQ(l.HitName({20, 20}), "");  // outside every panel
    }
}

// The order is that of drawing reversed: later sibling, then child, then parent. At x = 741 the
// point is one pixel past `front`, which ends at 740, and well past `backChild`, which ends at
// 690.
TEST(Raycast, AllHitsComeTopMostFirst) {
    Layered l;
    std::vector<std::string> names;
    for (GameObject* o : l.events.RaycastAll(kCentre))
        names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"front", "backChild", "back"}));
    // Just outside the front panel's right edge, inside the back one.
    names.clear();
    for (GameObject* o : l.events.RaycastAll({741, 360}))
        names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"back"}));
}

// The second canvas is created after the scene's own, so at sort order 0 creation breaks the tie
// in its favour, while -1 puts it beneath despite being newer.
TEST(Raycast, CanvasesStackBySortOrderThenCreation) {
    const std::vector<std::pair<int, const char*>> cases = {
        {-1, "front"}, {0, "overlay"}, {1, "overlay"}};
    for (const auto& [sortOrder, expected] : cases) {
        SCOPED_TRACE(sortOrder);
        Layered l;
        ui::Canvas& second = ui::CreateCanvas(l.world, "second");
        second.sortOrder = sortOrder;
        l.Panel("overlay", *second.rect(), {50, 50});
        EXPECT_EQ(l.HitName(kCentre), expected);
    }
}

// Logs every pointer event a widget receives as "<kind> <x>,<y>".
struct Journal {
    std::vector<std::string> lines;
    // The handlers keep a pointer to this Journal, so it must stay at its address for as long as
    // events can arrive.
    void Listen(ui::PointerEvents& p) {
        // Makes one handler per kind of event. The inner lambda copies `this` and `kind`, so it
        // stays usable after `log` has gone out of scope.
        auto log = [this](const char* kind) {
            return [this, kind](const ui::PointerEventData& e) {
                lines.push_back(std::string(kind) + " " + std::to_string(int(e.position.x)) + "," +
                                std::to_string(int(e.position.y)));
            };
        };
        p.onPointerDown.Subscribe(log("down"));
        p.onPointerUp.Subscribe(log("up"));
        p.onClick.Subscribe(log("click"));
        p.onBeginDrag.Subscribe(log("begin"));
        p.onDrag.Subscribe(log("drag"));
        p.onEndDrag.Subscribe(log("end"));
    }
};

// Releases and clicks are counted apart because a release can come without a click. As in Journal,
// the handlers point back to this object.
struct Counts {
    int down = 0, up = 0, click = 0;
    void Listen(ui::Button& b) {
        b.onPointerDown.Subscribe([this] { ++down; });
        b.onPointerUp.Subscribe([this] { ++up; });
        b.onClick.Subscribe([this] { ++click; });
    }
};

// The widget that is hit need not be the one that answers. The search climbs from the icon to the
// button and stops there, so the panel hears nothing of that tap although it listens for clicks.
TEST(PointerRouting, PressGoesToTheNearestAncestorThatAnswersIt) {
    test::UiScene s;
    ui::Image& panel = s.Panel("panel", s.root(), {600, 400});
    auto& panelEvents = panel.gameObject().AddComponent<ui::PointerEvents>();
    int panelClicks = 0;
    panelEvents.onClick.Subscribe([&](const ui::PointerEventData&) { ++panelClicks; });
    ui::Image& button = s.Panel("button", *panel.rect(), {200, 100});
    Counts counts;
    counts.Listen(button.gameObject().AddComponent<ui::Button>());
    s.Panel("icon", *button.rect(), {50, 50});  // takes the pointer, answers nothing

    s.Tap(kCentre);  // on the icon
    EXPECT_EQ(counts.click, 1);
    EXPECT_EQ(panelClicks, 0);
    // The button spans x 540–740 and y 310–410, so this point misses it but is still within the
    // panel's 340–940 by 160–560.
    s.Tap({400, 200});  // the panel beside the button
    EXPECT_EQ(counts.click, 1);
    EXPECT_EQ(panelClicks, 1);
}

struct PressPath {
    const char* what;
    std::vector<Vec2> path;  // down at the first point, moves, up at the last
    int presses, clicks;
};

// The button covers 540–740 by 310–410, so {900, 100} is outside and {645, 365} inside. Leaving it
// on the way does no harm, as the place of release decides the click; a pointer that went down
// elsewhere gives it nothing.
TEST(PointerRouting, ClickNeedsPressAndReleaseOverTheSameButton) {
    const std::vector<PressPath> cases = {
        {"tap", {kCentre}, 1, 1},
        {"released outside", {kCentre, {900, 100}}, 1, 0},
        {"slid off and back", {kCentre, {900, 100}, {645, 365}}, 1, 1},
        {"pressed outside, released over", {{900, 100}, kCentre}, 0, 0},
    };
    for (const PressPath& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiScene s;
        auto& button =
            s.Panel("button", s.root(), {200, 100}).gameObject().AddComponent<ui::Button>();
        Counts counts;
        counts.Listen(button);
        s.events.PointerDown(0, c.path.front());
        // The first point was the press, so a tap, with its single point, makes no move at all.
        for (std::size_t i = 1; i < c.path.size(); ++i)
            s.events.PointerMove(0, c.path[i]);
        // Checked after the moves and before the release: the button stays pressed even with the
        // pointer away at {900, 100}.
        EXPECT_EQ(button.isPressed(), c.presses == 1);
        s.events.PointerUp(0, c.path.back());
        EXPECT_EQ(counts.down, c.presses);
        EXPECT_EQ(counts.up, c.presses);  // a press always gets its release
        EXPECT_EQ(counts.click, c.clicks);
        EXPECT_FALSE(button.isPressed());
    }
}

struct DragPath {
    const char* what;
    std::vector<Vec2> path;
    std::vector<std::string> expected;
};

// Being 5 px from the press at x = 645 starts nothing; being 20 px away at 660 raises begin and
// drag in the same move. On release the order is up, click, end, and a drag of the pad's own does
// not cost it the click if the pointer is still over it.
TEST(PointerRouting, DragAndReleaseGoToTheWidgetThatTookThePress) {
    const std::vector<DragPath> cases = {
        {"short of the drag threshold",
         {kCentre, {645, 360}},
         {"down 640,360", "up 645,360", "click 645,360"}},
        {"dragged off and released outside",
         {kCentre, {645, 360}, {660, 360}, {900, 100}},
         {"down 640,360", "begin 660,360", "drag 660,360", "drag 900,100", "up 900,100",
          "end 900,100"}},
        {"dragged and released over it",
         {kCentre, {660, 360}, {650, 370}},
         {"down 640,360", "begin 660,360", "drag 660,360", "drag 650,370", "up 650,370",
          "click 650,370", "end 650,370"}},
    };
    for (const DragPath& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiScene s;
        Journal j;
        j.Listen(
            s.Panel("pad", s.root(), {100, 100}).gameObject().AddComponent<ui::PointerEvents>());
        s.events.PointerDown(0, c.path.front());
        for (std::size_t i = 1; i < c.path.size(); ++i)
            s.events.PointerMove(0, c.path[i]);
        s.events.PointerUp(0, c.path.back());
        EXPECT_EQ(j.lines, c.expected);
    }
}

TEST(PointerRouting, EventDataCarriesPressPositionAndDelta) {
    test::UiScene s;
    auto& pad = s.Panel("pad", s.root(), {100, 100}).gameObject().AddComponent<ui::PointerEvents>();
    std::vector<ui::PointerEventData> drags;
    pad.onDrag.Subscribe([&](const ui::PointerEventData& e) { drags.push_back(e); });
    s.events.PointerDown(3, kCentre);
    // Starts the drag and also raises the first onDrag, so two moves give two records.
    s.events.PointerMove(3, {660, 350});
    s.events.PointerMove(3, {700, 300});
    // An ASSERT, because the lines below index the second record and must not run without it.
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[1].pointerId, 3);
    EXPECT_EQ(drags[1].pressPosition, kCentre);
    // The delta counts from the previous move: (700 − 660, 300 − 350) = (40, -50). Counted from
    // the press it would be (60, -60).
    EXPECT_EQ(drags[1].delta, Vec2(40, -50));
    EXPECT_TRUE(drags[1].dragging);
}

// The buttons span x 390–490 and 790–890. Press state belongs to the pointer id, so lifting finger
// 2 must not end what finger 1 holds.
TEST(PointerRouting, EachTouchKeepsItsOwnPress) {
    test::UiScene s;
    auto& left =
        s.Panel("left", s.root(), {100, 100}, {-200, 0}).gameObject().AddComponent<ui::Button>();
    auto& right =
        s.Panel("right", s.root(), {100, 100}, {200, 0}).gameObject().AddComponent<ui::Button>();
    Counts l, r;
    l.Listen(left);
    r.Listen(right);
    s.events.PointerDown(1, {440, 360});
    s.events.PointerDown(2, {840, 360});
    s.events.PointerUp(2, {840, 360});
    EXPECT_EQ(r.click, 1);
    EXPECT_TRUE(left.isPressed());  // finger 1 still holds it
    s.events.PointerMove(1, {840, 360});
    s.events.PointerUp(1, {840, 360});  // let go over the other button
    EXPECT_EQ(l.up, 1);
    EXPECT_EQ(l.click, 0);
    EXPECT_EQ(r.click, 1);

    // Two fingers on one button: held until both have let go.
    s.events.PointerDown(1, {440, 360});
    s.events.PointerDown(2, {445, 365});
    s.events.PointerUp(1, {440, 360});
    EXPECT_TRUE(left.isPressed());
    s.events.PointerUp(2, {445, 365});
    EXPECT_FALSE(left.isPressed());
    // Both fingers came up over the button they had pressed, so both count as clicks, the first
    // even while the other still held it.
    EXPECT_EQ(l.click, 2);
}

TEST(PointerRouting, ButtonThatCannotBePressedStillCoversWhatIsBeneath) {
    test::UiScene s;
    ui::Image& panel = s.Panel("panel", s.root(), {600, 400});
    int panelClicks = 0;
    panel.gameObject().AddComponent<ui::PointerEvents>().onClick.Subscribe(
        [&](const ui::PointerEventData&) { ++panelClicks; });
    auto& button =
        s.Panel("button", *panel.rect(), {200, 100}).gameObject().AddComponent<ui::Button>();
    // The button falls silent but still ends the search for a handler; otherwise the tap would
    // climb to the panel and click that.
    button.interactable = false;
    Counts counts;
    counts.Listen(button);
    s.Tap(kCentre);
    EXPECT_EQ(counts.down + counts.up + counts.click, 0);
    EXPECT_EQ(panelClicks, 0);
    // Made pressable while held: a press it never took earns neither release nor click.
    s.events.PointerDown(0, kCentre);
    button.interactable = true;
    s.events.PointerUp(0, kCentre);
    EXPECT_EQ(counts.up + counts.click, 0);
    s.Tap(kCentre);
    EXPECT_EQ(counts.click, 1);
}

TEST(PointerRouting, WidgetDestroyedOrHiddenDuringThePressHearsNoMore) {
    test::UiScene s;
    auto& first = s.Panel("first", s.root(), {100, 100}).gameObject().AddComponent<ui::Button>();
    Counts counts;
    counts.Listen(first);
    s.events.PointerDown(0, kCentre);
    // The object is gone at once, so the move and release below run for a press whose target no
    // longer exists.
    s.world.DestroyImmediate(first.gameObject());
    s.events.PointerMove(0, {700, 400});
    s.events.PointerUp(0, {700, 400});
    EXPECT_EQ(counts.down, 1);
    EXPECT_EQ(counts.up + counts.click, 0);
    // The pointer counts as up although no widget was left to hear the release.
    EXPECT_FALSE(s.events.IsPointerDown(0));

    auto& second = s.Panel("second", s.root(), {100, 100}).gameObject().AddComponent<ui::Button>();
    Counts later;
    later.Listen(second);
    s.events.PointerDown(0, kCentre);
    // Unlike `first`, this object still exists. Being inactive is enough to withhold release and
    // click, even at the very point of the press.
    second.gameObject().SetActive(false);
    s.events.PointerUp(0, kCentre);
    EXPECT_EQ(later.down, 1);
    EXPECT_EQ(later.up + later.click, 0);
}

TEST(PointerRouting, CancelReleasesEveryPressWithoutClicks) {
    test::UiScene s;
    auto& button = s.Panel("button", s.root(), {100, 100}).gameObject().AddComponent<ui::Button>();
    Counts counts;
    counts.Listen(button);
    s.events.PointerDown(0, kCentre);
    s.events.PointerDown(1, kCentre);
    // Both pointers are still over the button, where an ordinary release would have clicked. It
    // gets one release per held pointer instead.
    s.events.CancelAll();
    EXPECT_EQ(counts.up, 2);
    EXPECT_EQ(counts.click, 0);
    EXPECT_FALSE(button.isPressed());
}

TEST(EventSystem, IsAServiceOfItsWorld) {
    test::HeadlessWorld h;
    {
        // The inner scope ends the event system before its world, so the lookup afterwards shows
        // that destruction withdraws the service.
        ui::EventSystem events(h.world);
        EXPECT_EQ(h.world.Service<ui::EventSystem>(), &events);
        EXPECT_EQ(ui::EventSystem::Current(), &events);
    }
    EXPECT_EQ(h.world.Service<ui::EventSystem>(), nullptr);
}

}  // namespace
}  // namespace dm
