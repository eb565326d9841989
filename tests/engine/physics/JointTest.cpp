// Hinges and springs: anchors, axes, slack and pull, run-time changes and release.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "math/Angles.h"
#include "physics/HingeJoint.h"
#include "physics/SpringJoint.h"

namespace dm {
namespace {

using test::PhysicsTest;

Vec3 WorldAnchor(const Joint& j) {
    return j.transform().TransformPoint(j.anchor());
}
Vec3 WorldConnectedAnchor(const Joint& j) {
    return j.connectedBody() ? j.connectedBody()->transform().TransformPoint(j.connectedAnchor())
                             : j.connectedAnchor();
}

TEST_F(PhysicsTest, HingeToTheWorldTurnsOnlyAboutItsAxis) {
    // A vessel held in place: hinged at its origin, free to turn about the vertical only.
    GameObject& vessel = Object("vessel", {3, 0, 0});
    vessel.AddComponent<BoxCollider>(Vec3(2, 1, 4));
    Rigidbody& rb = Body(vessel, 10);
    auto& hinge = vessel.AddComponent<HingeJoint>();
    hinge.SetAxis(axis::up);
    Steps(1);
    EXPECT_EQ(physics.jointCount(), 1u);
    EXPECT_NEAR(glm::length(hinge.connectedAnchor() - Vec3(3, 0, 0)), 0, 1e-5f);  // world point

    for (int i = 0; i < 50; ++i) {
        rb.AddForce({50, 0, 30});    // would carry it away
        rb.AddTorque({0, 20, 0});    // turns it about the hinge
        rb.AddTorque({40, 0, -40});  // would tip it over
        Steps(1);
    }
    EXPECT_LT(glm::length(vessel.transform().position() - Vec3(3, 0, 0)), 0.01f);
    EXPECT_GT(rb.angularVelocity().y, 0.1f);
    EXPECT_NEAR(vessel.transform().up().y, 1, 1e-3f);  // still upright
    EXPECT_GT(math::SignedAngle(axis::forward, vessel.transform().forward(), axis::up), 5.f);

    world().DestroyImmediate(hinge);  // released: the push now carries it off
    EXPECT_EQ(physics.jointCount(), 0u);
    rb.AddForce({500, 0, 0});
    Steps(10);
    EXPECT_GT(vessel.transform().position().x, 3.1f);
}

TEST_F(PhysicsTest, HingeBetweenBodiesKeepsTheAnchorsTogether) {
    GameObject& hull = Object("hull");
    hull.AddComponent<BoxCollider>(Vec3(2, 1, 4));
    Rigidbody& hullBody = Body(hull, 20);
    GameObject& stern = Object("stern", {0, 0, -4});
    stern.AddComponent<BoxCollider>(Vec3(2, 1, 4));
    Rigidbody& sternBody = Body(stern, 5);
    auto& hinge = stern.AddComponent<HingeJoint>();
    hinge.SetConnectedBody(&hullBody);
    hinge.SetAnchor({0, 0, 2});  // the stern's forward edge
    hinge.SetAxis(axis::right);  // it may only pitch against the hull
    // Worked out from the anchor before the joint is even built: the hull's after edge.
    EXPECT_NEAR(glm::length(hinge.connectedAnchor() - Vec3(0, 0, -2)), 0, 1e-5f);

    for (int i = 0; i < 100; ++i) {
        sternBody.AddForce({0, -30, 0});  // the stern sinks
        sternBody.AddTorque({0, 15, 0});  // and is wrenched sideways
        Steps(1);
    }
    EXPECT_LT(glm::length(WorldAnchor(hinge) - WorldConnectedAnchor(hinge)), 0.02f);
    // The pair bends about the hinge's x axis, not about y.
    const Vec3 sternFwd = stern.transform().forward();
    const Vec3 hullFwd = hull.transform().forward();
    EXPECT_GT(math::Angle(sternFwd, hullFwd), 2.f);
    EXPECT_LT(std::abs(glm::dot(glm::cross(hullFwd, sternFwd), hull.transform().up())), 0.02f);

    hinge.SetAutoConfigureConnectedAnchor(false);  // keeps the value it had
    EXPECT_NEAR(hinge.connectedAnchor().z, -2, 1e-4f);
}

// A line between a tug (this body, mass 1) and a ship (mass 1), 100 N per metre: it only
// pulls past maxDistance, only pushes inside minDistance, and is slack in between.
struct LineCase {
    const char* what;
    float gap;  // distance between the anchors
    float minDistance;
    float maxDistance;
    float tugSpeed;  // along the line toward the ship after one step
};
class Lines : public PhysicsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Lines, PullOnlyWhenStretched) {
    const LineCase c = GetParam();
    GameObject& ship = Object("ship", {c.gap, 0, 0});
    Rigidbody& shipBody = Body(ship);
    GameObject& tug = Object("tug");
    Rigidbody& tugBody = Body(tug);
    auto& line = tug.AddComponent<SpringJoint>();
    line.SetConnectedBody(&shipBody);
    line.SetConnectedAnchor({0, 0, 0});
    line.spring = 100;
    line.damper = 0;
    line.minDistance = c.minDistance;
    line.maxDistance = c.maxDistance;
    Steps(1);
    EXPECT_NEAR(line.currentDistance(), c.gap, 1e-5f);
    EXPECT_NEAR(tugBody.velocity().x, c.tugSpeed, 1e-4f) << c.what;
    EXPECT_NEAR(shipBody.velocity().x, -c.tugSpeed, 1e-4f) << c.what;  // equal and opposite
}

INSTANTIATE_TEST_SUITE_P(Spring, Lines,
                         ::testing::Values(LineCase{"slack", 3, 0, 5, 0},
                                           LineCase{"just taut", 5, 0, 5, 0},
                                           // 2 m over: 100 × 2 / 1 × 0.02 s
                                           LineCase{"stretched", 7, 0, 5, 4},
                                           LineCase{"zero length pulls", 0.5f, 0, 0, 1},
                                           // 1 m inside minDistance: pushed apart
                                           LineCase{"squeezed", 1, 2, 5, -2}));

TEST_F(PhysicsTest, SpringDamperResistsStretchingButNeverPushesALine) {
    GameObject& ship = Object("ship", {6, 0, 0});
    Rigidbody& shipBody = Body(ship);
    GameObject& tug = Object("tug");
    Rigidbody& tugBody = Body(tug);
    auto& line = tug.AddComponent<SpringJoint>();
    line.SetConnectedBody(&shipBody);
    line.SetConnectedAnchor({0, 0, 0});
    line.spring = 10;
    line.damper = 50;
    line.maxDistance = 5;
    shipBody.SetVelocity({-10, 0, 0});  // closing fast: the damper would push the tug away
    Steps(1);
    EXPECT_NEAR(tugBody.velocity().x, 0, 1e-5f);
    shipBody.SetVelocity({1, 0, 0});  // opening: spring 10 × ~1 m + damper 50 × 1 m/s
    tugBody.SetVelocity({0, 0, 0});
    Steps(1);
    EXPECT_GT(tugBody.velocity().x, 50 * 0.02f);
}

TEST_F(PhysicsTest, LineMovesToAnotherBodyAtRunTime) {
    // The tug's line goes from the hull to the stern section; the hull is then free.
    GameObject& hull = Object("hull", {10, 0, 0});
    Rigidbody& hullBody = Body(hull);
    GameObject& stern = Object("stern", {-10, 0, 0});
    Rigidbody& sternBody = Body(stern);
    GameObject& tug = Object("tug");
    Body(tug, 1000);
    auto& line = tug.AddComponent<SpringJoint>();
    line.spring = 100;
    line.damper = 0;
    line.SetConnectedBody(&hullBody);
    line.SetConnectedAnchor({0, 0, 0});
    EXPECT_FALSE(line.autoConfigureConnectedAnchor());
    Steps(1);
    EXPECT_LT(hullBody.velocity().x, -1.f);

    const Vec3 keep = hullBody.velocity();
    const Vec3 world = stern.transform().TransformPoint({1, 0, 0});
    line.SetConnectedBody(&sternBody);
    line.SetConnectedAnchor(stern.transform().InverseTransformPoint(world));
    Steps(1);
    EXPECT_NEAR(hullBody.velocity().x, keep.x, 1e-5f);
    EXPECT_GT(sternBody.velocity().x, 1.f);
    EXPECT_NEAR(line.currentDistance(), 9, 0.1f);
}

TEST_F(PhysicsTest, JointHoldsNothingOnceItsConnectedBodyIsGone) {
    GameObject& ship = Object("ship", {10, 0, 0});
    Rigidbody& shipBody = Body(ship);
    GameObject& tug = Object("tug");
    Rigidbody& tugBody = Body(tug);
    auto& line = tug.AddComponent<SpringJoint>();
    line.SetConnectedBody(&shipBody);
    line.spring = 100;
    Steps(1);
    EXPECT_EQ(physics.jointCount(), 1u);
    world().DestroyImmediate(ship);
    Steps(1);
    EXPECT_EQ(physics.jointCount(), 0u);  // not re-anchored to the world
    tugBody.SetVelocity({0, 0, 0});
    Steps(3);
    EXPECT_NEAR(glm::length(tugBody.velocity()), 0, 1e-6f);
    EXPECT_EQ(line.connectedBody(), nullptr);
}

}  // namespace
}  // namespace dm
