/*
 * Changes local values in a three-level chain of ship, bridge and lamp, then compares the world
 * matrices with ones worked out from scratch. Afresh climbs the parents without using any stored
 * world value, so a stale result in Transform shows up as a difference. ExpectFresh also reads all
 * three objects, which fills their stored values before the next change.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "core/GameObject.h"
#include "math/Angles.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

// World values are kept between reads: every way of changing a local value, here or above,
// must show at the next read, exactly as working it out afresh would give.

Mat4 Afresh(const Transform& t) {
    Mat4 m = glm::translate(Mat4(1), t.localPosition) * glm::mat4_cast(t.localRotation) *
             glm::scale(Mat4(1), t.localScale);
    // The parent's matrix goes on the left, so a point passes through the local transform first.
    return t.parent() ? Afresh(*t.parent()) * m : m;
}

struct TransformTest : ::testing::Test {
    test::HeadlessWorld h;
    GameObject& ship = h.world.CreateObject("ship");
    GameObject& bridge = h.world.CreateObject("bridge", &ship.transform());
    GameObject& lamp = h.world.CreateObject("lamp", &bridge.transform());

    void ExpectFresh() {
        for (const GameObject* o : {&ship, &bridge, &lamp}) {
            const Transform& t = o->transform();
            // Compared exactly, without a tolerance, so the matrices must be built from the same
            // operations in the same order.
            EXPECT_EQ(t.localToWorldMatrix(), Afresh(t)) << o->name;
            EXPECT_EQ(t.worldToLocalMatrix(), glm::inverse(Afresh(t))) << o->name;
        }
    }
};

TEST_F(TransformTest, ChangesHereOrAboveShowAtTheNextRead) {
    bridge.transform().localPosition = {0, 12, 30};
    lamp.transform().localPosition = {2, 3, 0};
    ExpectFresh();
    EXPECT_EQ(lamp.transform().position(), Vec3(2, 15, 30));

    ship.transform().localPosition = {100, 0, 0};  // a field set directly, two levels up
    ExpectFresh();
    EXPECT_EQ(lamp.transform().position(), Vec3(102, 15, 30));

    ship.transform().SetEulerAngles({0, 90, 0});
    ExpectFresh();
    // A yaw of 90 degrees turns the lamp's 30 units along +z to +x, and 100 + 30 = 130.
    EXPECT_NEAR(lamp.transform().position().x, 130, 1e-3);
    EXPECT_EQ(lamp.transform().rotation(), ship.transform().rotation());

    bridge.transform().localScale = {2, 2, 2};
    ExpectFresh();
    EXPECT_EQ(lamp.transform().lossyScale(), Vec3(2, 2, 2));

    // Takes a world position, so the local one has to undo the ship's yaw and the bridge's scale;
    // hence the tolerance below.
    lamp.transform().SetPosition({0, 0, 0});
    ExpectFresh();
    EXPECT_NEAR(glm::length(lamp.transform().position()), 0, 1e-3);
}

TEST_F(TransformTest, ANewParentIsSeen) {
    GameObject& quay = h.world.CreateObject("quay");
    quay.transform().localPosition = {-50, 0, 0};
    lamp.transform().localPosition = {1, 0, 0};
    ExpectFresh();
    // With false the local position stays (1, 0, 0), so the world position becomes -50 + 1 = -49,
    // and with no parent the local value itself.
    lamp.transform().SetParent(&quay.transform(), false);
    EXPECT_EQ(lamp.transform().position(), Vec3(-49, 0, 0));
    lamp.transform().SetParent(nullptr, false);
    EXPECT_EQ(lamp.transform().position(), Vec3(1, 0, 0));
    EXPECT_EQ(lamp.transform().localToWorldMatrix(), Afresh(lamp.transform()));
}

}  // namespace
}  // namespace dm
