#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameObject.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

// Lookups by type come from a list kept per type as components come and go: they must answer
// as a walk over every component in creation order would.

struct Vessel : Component {};
struct Tug : Vessel {};
struct Buoy : Component {};
struct Named {  // a type beside Component, found by a cross-cast
    virtual ~Named() = default;
};
struct Beacon : Component, Named {};

std::vector<std::string> Names(const std::vector<Vessel*>& found) {
    std::vector<std::string> names;
    for (const Vessel* v : found) names.push_back(v->name());
    return names;
}

struct FindTest : ::testing::Test {
    test::HeadlessWorld h;
    World& w = h.world;

    template <class T>
    T& Add(const std::string& name) {
        return w.CreateObject(name).AddComponent<T>();
    }
};

TEST_F(FindTest, KeepsCreationOrderAsComponentsComeAndGo) {
    Add<Vessel>("a");
    Add<Tug>("b");
    Add<Buoy>("buoy");
    EXPECT_EQ(Names(w.FindObjectsOfType<Vessel>()), (std::vector<std::string>{"a", "b"}));

    // Added after the list was made, and one destroyed: at once, and after the frame frees it.
    Vessel& c = Add<Vessel>("c");
    Tug& d = Add<Tug>("d");
    EXPECT_EQ(Names(w.FindObjectsOfType<Vessel>()), (std::vector<std::string>{"a", "b", "c", "d"}));
    w.Destroy(c.gameObject());
    h.Frames(1);
    EXPECT_EQ(Names(w.FindObjectsOfType<Vessel>()), (std::vector<std::string>{"a", "b", "d"}));
    w.DestroyImmediate(d);
    EXPECT_EQ(Names(w.FindObjectsOfType<Vessel>()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(w.FindObjectOfType<Tug>()->name(), "b");
    EXPECT_EQ(w.FindObjectsOfType<Buoy>().size(), 1u);
}

TEST_F(FindTest, InactiveObjectsOnlyWhenAskedAndFollowTheirParents) {
    GameObject& harbour = w.CreateObject("harbour");
    GameObject& pier = w.CreateObject("pier", &harbour.transform());
    pier.AddComponent<Vessel>();
    EXPECT_EQ(w.FindObjectsOfType<Vessel>().size(), 1u);

    harbour.SetActive(false);
    EXPECT_EQ(w.FindObjectOfType<Vessel>(), nullptr);
    EXPECT_EQ(w.FindObjectsOfType<Vessel>(true).size(), 1u);
    harbour.SetActive(true);
    EXPECT_NE(w.FindObjectOfType<Vessel>(), nullptr);

    // Moved under an inactive parent, and back out.
    GameObject& shed = w.CreateObject("shed");
    shed.SetActive(false);
    pier.transform().SetParent(&shed.transform());
    EXPECT_FALSE(pier.activeInHierarchy());
    EXPECT_EQ(w.FindObjectOfType<Vessel>(), nullptr);
    pier.transform().SetParent(nullptr);
    EXPECT_TRUE(pier.activeInHierarchy());
    EXPECT_NE(w.FindObjectOfType<Vessel>(), nullptr);
}

TEST_F(FindTest, BasesAndTypesBesideComponentAreFound) {
    Beacon& beacon = Add<Beacon>("beacon");
    EXPECT_EQ(w.FindObjectOfType<Named>(), static_cast<Named*>(&beacon));
    EXPECT_EQ(w.FindObjectsOfType<Component>().size(), 1u);
    Add<Tug>("tug");
    EXPECT_EQ(w.FindObjectsOfType<Component>().size(), 2u);
    EXPECT_EQ(w.FindObjectsOfType<Named>().size(), 1u);
}

}  // namespace
}  // namespace dm
