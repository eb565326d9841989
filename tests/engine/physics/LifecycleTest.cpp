// The physics scene follows the object tree: activation, destruction, scene loads, colliders
// joining and leaving bodies, and children moving with their body.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "physics/HingeJoint.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace dm {
namespace {

using test::PhysicsTest;

// Drops a ray from y = 50 at the given x and z, ignoring the y passed in, and compares the first
// collider met with the expected one. False means either a miss or some other collider on top, so
// a scene must leave nothing above the shape it checks.
bool HitsAt(PhysicsWorld& physics, const Vec3& xz, const Collider* expected) {
    auto hit = physics.Raycast({xz.x, 50, xz.z}, {0, -1, 0});
    return hit && hit->collider == expected;
}

TEST_F(PhysicsTest, DeactivatedObjectsLeaveTheSceneAndComeBack) {
    GameObject& quay = Object("quay");
    auto& quayShape = quay.AddComponent<BoxCollider>(Vec3(2));
    GameObject& tug = Object("tug", {5, 0, 0});
    tug.AddComponent<BoxCollider>(Vec3(1));
    Rigidbody& rb = Body(tug);
    rb.SetVelocity({0, 0, 1});
    Steps(1);
    // One for the static quay box and one for the tug's body; the box on the tug belongs to that
    // body and adds nothing.
    EXPECT_EQ(physics.objectCount(), 2u);

    // No step runs between the switch and the count: SyncTransforms alone has to take both objects
    // out of the scene.
    quay.SetActive(false);
    tug.SetActive(false);
    physics.SyncTransforms();
    EXPECT_EQ(physics.objectCount(), 0u);
    EXPECT_FALSE(HitsAt(physics, {0, 0, 0}, &quayShape));

    quay.SetActive(true);
    tug.SetActive(true);
    Steps(1);
    EXPECT_EQ(physics.objectCount(), 2u);
    EXPECT_TRUE(HitsAt(physics, {0, 0, 0}, &quayShape));
    EXPECT_NEAR(rb.velocity().z, 1, 1e-4f);  // it keeps the motion it had
}

TEST_F(PhysicsTest, DestroyingAtOnceRemovesBodiesCollidersAndJoints) {
    GameObject& hull = Object("hull");
    hull.AddComponent<BoxCollider>(Vec3(1));
    Body(hull);
    GameObject& part = Object("part", {0, 0, 2}, &hull.transform());
    part.AddComponent<BoxCollider>(Vec3(1));
    GameObject& vessel = Object("vessel", {5, 0, 0});
    vessel.AddComponent<BoxCollider>(Vec3(1));
    Body(vessel);
    vessel.AddComponent<HingeJoint>();
    Steps(1);
    // The part has no Rigidbody of its own, so its box joins the hull's body: hull and part count
    // as one object, the vessel as the other. The vessel's hinge names no connected body, which
    // ties it to the world.
    EXPECT_EQ(physics.objectCount(), 2u);
    EXPECT_EQ(physics.jointCount(), 1u);

    world().DestroyImmediate(vessel);
    EXPECT_EQ(physics.objectCount(), 1u);
    EXPECT_EQ(physics.jointCount(), 0u);
    world().DestroyImmediate(*part.GetComponent<BoxCollider>());
    // The hull's own box ends at z = 0.5, so at z = 2 the part's box was the one thing this ray
    // could meet.
    auto hit = physics.Raycast({0, 50, 2}, {0, -1, 0});
    EXPECT_FALSE(hit);  // the part left its body's shape
    world().DestroyImmediate(hull);
    EXPECT_EQ(physics.objectCount(), 0u);
    Steps(2);
}

TEST_F(PhysicsTest, SceneLoadLeavesNothingBehind) {
    world().RegisterScene(0, "harbour", [](World& w) {
        GameObject& ground = w.CreateObject("ground");
        ground.AddComponent<BoxCollider>(Vec3(20, 1, 20));
        GameObject& ship = w.CreateObject("ship");
        ship.transform().localPosition = {0, 2, 0};
        ship.AddComponent<BoxCollider>(Vec3(1));
        ship.AddComponent<Rigidbody>();
        GameObject& buoy = w.CreateObject("buoy");
        buoy.transform().localPosition = {5, 2, 0};
        buoy.AddComponent<SphereCollider>().SetTrigger(true);
        buoy.AddComponent<Rigidbody>();
        buoy.AddComponent<HingeJoint>();
    });
    world().RegisterScene(1, "empty", [](World&) {});
    world().LoadSceneNow(0);
    Steps(3);
    EXPECT_EQ(physics.objectCount(), 4u);  // ground, ship, buoy body and its trigger
    EXPECT_EQ(physics.jointCount(), 1u);
    // The counts are read straight after the load, before any step, so unloading the old scene
    // must itself clear the physics.
    world().LoadSceneNow(1);
    EXPECT_EQ(physics.objectCount(), 0u);
    EXPECT_EQ(physics.jointCount(), 0u);
    Steps(2);
}

TEST_F(PhysicsTest, ChildColliderMovesWithItsBody) {
    GameObject& ship = Object("ship");
    Rigidbody& rb = Body(ship);
    // Body() clears the angular drag alone; linear drag must be zero too for 1 m/s over one second
    // to give the metre checked below.
    rb.SetDrag(0);
    GameObject& bow = Object("bow", {0, 0, 2}, &ship.transform());
    auto& bowShape = bow.AddComponent<BoxCollider>(Vec3(1));
    rb.SetVelocity({1, 0, 0});
    Steps(50);  // one second: one metre along x
    EXPECT_NEAR(ship.transform().position().x, 1, 1e-3f);
    EXPECT_EQ(bowShape.attachedRigidbody(), &rb);
    EXPECT_TRUE(HitsAt(physics, {1, 0, 2}, &bowShape));
    // The box is 1 m wide and now spans x 0.5 to 1.5, so a ray at its old place passes beside it.
    EXPECT_FALSE(HitsAt(physics, {0, 0, 2}, &bowShape));
    EXPECT_NEAR(bowShape.bounds().center.x, 1, 1e-3f);

    // Moved by hand within the body, the shape follows too.
    bow.transform().localPosition = {0, 0, -2};
    // Neither a step nor SyncTransforms comes before this ray, so the query itself has to take up
    // the child's new offset.
    EXPECT_TRUE(HitsAt(physics, {1, 0, -2}, &bowShape));
}

TEST_F(PhysicsTest, ColliderJoinsTheBodyAddedAboveItAndLeavesWhenItGoes) {
    GameObject& crate = Object("crate", {0, 5, 0});
    auto& shape = crate.AddComponent<BoxCollider>(Vec3(1));
    Steps(5);
    EXPECT_EQ(shape.attachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 5);  // static: stays

    Rigidbody& rb = Body(crate, 1, true);
    Steps(5);
    EXPECT_EQ(shape.attachedRigidbody(), &rb);
    EXPECT_LT(crate.transform().position().y, 5);  // a body now: falls

    world().DestroyImmediate(rb);
    // Taken once the body is gone: the height the crate must hold now that its box is static
    // again.
    const float y = crate.transform().position().y;
    Steps(5);
    EXPECT_EQ(shape.attachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(crate.transform().position().y, y);
    EXPECT_TRUE(HitsAt(physics, {0, 0, 0}, &shape));
}

TEST_F(PhysicsTest, NestedBodyKeepsItsOwnColliders) {
    // A hull with a stern section that is a body of its own, hinged to the hull.
    GameObject& hull = Object("hull", {0, 0, 0});
    hull.AddComponent<BoxCollider>(Vec3(1));
    Rigidbody& hullBody = Body(hull);
    GameObject& stern = Object("stern", {0, 0, -2}, &hull.transform());
    auto& sternShape = stern.AddComponent<BoxCollider>(Vec3(1));
    Rigidbody& sternBody = Body(stern);
    Steps(1);
    EXPECT_EQ(sternShape.attachedRigidbody(), &sternBody);
    // The boxes are 1 m deep with centres 2 m apart, so a 1 m gap keeps contacts from disturbing
    // either velocity.
    hullBody.SetVelocity({1, 0, 0});
    sternBody.SetVelocity({1, 0, -1});  // the stern keeps up and drifts aft
    Steps(50);
    // Each lands where its own body took it, though the stern's transform hangs under the hull.
    EXPECT_NEAR(hull.transform().position().x, 1, 1e-3f);
    // Adding the hull's metre on top of the stern's own would give x = 2. From z = -2, one second
    // at -1 m/s ends at -3.
    EXPECT_NEAR(stern.transform().position().x, 1, 1e-3f);
    EXPECT_NEAR(stern.transform().position().z, -3, 1e-3f);
    EXPECT_NEAR(hullBody.velocity().z, 0, 1e-5f);
}

// Builds its own World because the fixture's PhysicsWorld exists before any object is made. Here
// the collider comes first, and the constructor of the late PhysicsWorld has to pick it up without
// a step.
TEST(PhysicsLate, AdoptsComponentsThatWokeBeforeIt) {
    World world;
    GameObject& ground = world.CreateObject("ground");
    auto& shape = ground.AddComponent<BoxCollider>(Vec3(4));
    PhysicsWorld late(world);
    auto hit = late.Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &shape);
}

}  // namespace
}  // namespace dm
