// Motion of single bodies: gravity, forces by mode, damping, torques and their sign in the
// left-handed frame, centre of mass, kinematic bodies, freezes, constant forces, determinism.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "math/Angles.h"
#include "physics/ConstantForce.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace dm {
namespace {

using test::PhysicsTest;
constexpr float kEps = 1e-4f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST_F(PhysicsTest, FreeFallGainsGTimesT) {
    GameObject& ball = Object("ball", {0, 100, 0});
    ball.AddComponent<SphereCollider>(0.5f);
    Rigidbody& rb = Body(ball, 3, /*gravity=*/true);
    Steps(50);
    ExpectNear(rb.velocity(), {0, -9.81f, 0});  // one second at 9.81, whatever the mass
    EXPECT_LT(ball.transform().position().y, 100 - 0.5f * 9.81f + 0.5f);
    EXPECT_GT(ball.transform().position().y, 100 - 0.5f * 9.81f - 0.5f);
}

TEST_F(PhysicsTest, GravitySwitchOffKeepsABodyAfloat) {
    GameObject& o = Object("o", {0, 10, 0});
    Rigidbody& rb = Body(o, 1, true);
    rb.SetUseGravity(false);
    Steps(10);
    ExpectNear(rb.velocity(), {0, 0, 0});
    EXPECT_FLOAT_EQ(o.transform().position().y, 10);
}

// A mass of 2 and a sphere of radius 0.5: inertia 2/5 m r² = 0.2 about every axis.
struct ModeCase {
    ForceMode mode;
    float linear;   // velocity change from (4, 0, 0)
    float angular;  // spin change from a torque (0, 0.4, 0)
};
class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModes, OneStepChangesVelocityByTheModesRule) {
    const ModeCase c = GetParam();
    GameObject& o = Object("o");
    o.AddComponent<SphereCollider>(0.5f);
    Rigidbody& rb = Body(o, 2);
    rb.SetDrag(0);
    rb.AddForce({4, 0, 0}, c.mode);
    rb.AddTorque({0, 0.4f, 0}, c.mode);
    Steps(1);
    ExpectNear(rb.velocity(), {c.linear, 0, 0});
    ExpectNear(rb.angularVelocity(), {0, c.angular, 0});
    Steps(1);  // applied once: nothing is left over for the next step
    ExpectNear(rb.velocity(), {c.linear, 0, 0});
    ExpectNear(rb.angularVelocity(), {0, c.angular, 0});
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(ModeCase{ForceMode::Force, 4.f / 2 * 0.02f, 0.4f / 0.2f * 0.02f},
                      ModeCase{ForceMode::Acceleration, 4 * 0.02f, 0.4f * 0.02f},
                      ModeCase{ForceMode::Impulse, 4.f / 2, 0.4f / 0.2f},
                      ModeCase{ForceMode::VelocityChange, 4, 0.4f}));

TEST_F(PhysicsTest, ForcesAddedBetweenStepsAddUpInTheNextOne) {
    GameObject& o = Object("o");
    Rigidbody& rb = Body(o, 2);
    rb.SetDrag(0);
    rb.AddForce({1, 0, 0});
    rb.AddForce({3, 0, 0});
    rb.AddRelativeForce({0, 0, 2});        // unrotated: along +z
    ExpectNear(rb.velocity(), {0, 0, 0});  // nothing happens before the step
    Steps(1);
    ExpectNear(rb.velocity(), {4.f / 2 * 0.02f, 0, 2.f / 2 * 0.02f});
}

TEST_F(PhysicsTest, DampingDividesByOnePlusStepTimesDrag) {
    GameObject& o = Object("o");
    o.AddComponent<SphereCollider>(0.5f);
    Rigidbody& rb = Body(o);
    rb.SetDrag(2);
    rb.SetAngularDrag(5);
    rb.SetVelocity({10, 0, 0});
    rb.SetAngularVelocity({0, 2, 0});
    Steps(10);
    ExpectNear(rb.velocity(), {10 / std::pow(1 + 0.02f * 2, 10.f), 0, 0});
    ExpectNear(rb.angularVelocity(), {0, 2 / std::pow(1 + 0.02f * 5, 10.f), 0});
}

TEST_F(PhysicsTest, PushAheadOfTheCentreToStarboardTurnsTheBowToStarboard) {
    // Unit cube, mass 1: inertia (1² + 1²) / 12 = 1/6 about y. A push of (1, 0, 0) one metre
    // ahead (+z) gives the torque r × F = (0, 0, 1) × (1, 0, 0) = (0, 1, 0): a positive turn
    // about +y, which carries +z toward +x. One step: dw = 1 / (1/6) × 0.02 = 0.12 rad/s.
    GameObject& o = Object("o");
    o.AddComponent<BoxCollider>(Vec3(1));
    Rigidbody& rb = Body(o);
    rb.AddForceAtPosition({1, 0, 0}, {0, 0, 1});
    Steps(1);
    ExpectNear(rb.angularVelocity(), {0, 0.12f, 0});
    ExpectNear(rb.velocity(), {0.02f, 0, 0});
    Steps(20);
    EXPECT_GT(o.transform().forward().x, 0.f);
    EXPECT_GT(math::SignedAngle(axis::forward, o.transform().forward(), axis::up), 0.f);
}

TEST_F(PhysicsTest, CentreOfMassSetByHandMovesThePivot) {
    GameObject& o = Object("o", {5, 0, 0});
    o.transform().localRotation = math::AngleAxis(90, axis::up);
    o.AddComponent<BoxCollider>(Vec3(1));
    Rigidbody& rb = Body(o);
    rb.SetCenterOfMass({0, 0, 1});
    Steps(1);
    ExpectNear(rb.centerOfMass(), {0, 0, 1});
    ExpectNear(rb.worldCenterOfMass(), {6, 0, 0});    // local +z is world +x after the turn
    ExpectNear(o.transform().position(), {5, 0, 0});  // setting it does not move the object

    // A push through the centre of mass only translates. The same push at the object's
    // origin, one metre to -x of the centre: r × F = (-1, 0, 0) × (0, 0, 1) = (0, 1, 0).
    rb.AddForceAtPosition({0, 0, 1}, rb.worldCenterOfMass());
    Steps(1);
    ExpectNear(rb.angularVelocity(), {0, 0, 0});
    rb.AddForceAtPosition({0, 0, 1}, {5, 0, 0});
    Steps(1);
    EXPECT_GT(rb.angularVelocity().y, 1e-3f);
}

TEST_F(PhysicsTest, CentreOfMassFollowsTheVolumeOfTheColliders) {
    // A unit cube at the origin and a 2 m cube (8 times the volume) centred 3 m out on x.
    GameObject& o = Object("o");
    o.AddComponent<BoxCollider>(Vec3(1));
    GameObject& big = Object("big", {3, 0, 0}, &o.transform());
    big.AddComponent<BoxCollider>(Vec3(2));
    Rigidbody& rb = Body(o, 9);
    Steps(1);
    ExpectNear(rb.centerOfMass(), {24.f / 9, 0, 0});
    rb.SetCenterOfMass({1, 0, 0});
    Steps(1);
    ExpectNear(rb.worldCenterOfMass(), {1, 0, 0});
    rb.ResetCenterOfMass();
    Steps(1);
    ExpectNear(rb.worldCenterOfMass(), {24.f / 9, 0, 0});
}

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesAndFollowsItsTransform) {
    Ground();
    GameObject& o = Object("mover", {0, 3, 0});
    o.AddComponent<BoxCollider>(Vec3(1));
    Rigidbody& rb = Body(o, 1, true);
    rb.SetKinematic(true);
    rb.AddForce({100, 0, 0});
    Steps(5);
    ExpectNear(o.transform().position(), {0, 3, 0});  // neither gravity nor the push
    ExpectNear(rb.velocity(), {0, 0, 0});

    o.transform().localPosition = {4, 3, 0};
    auto hit = physics.Raycast({4, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, &rb);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);

    rb.MovePosition({5, 3, 0});  // a move over one step carries a velocity
    Steps(1);
    ExpectNear(o.transform().position(), {5, 3, 0});
    ExpectNear(rb.velocity(), {1 / 0.02f, 0, 0}, 1e-2f);

    rb.SetKinematic(false);  // dynamic again: gravity takes over
    Steps(2);
    EXPECT_LT(rb.velocity().y, 0.f);
}

// Each freeze stops exactly its own component of motion.
struct FreezeCase {
    Freeze freeze;
    Vec3 linear;   // what is left of a velocity change (1, 1, 1)
    Vec3 angular;  // and of a spin change (1, 1, 1)
};
class Freezes : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Freezes, StopOnlyTheirAxes) {
    const FreezeCase c = GetParam();
    GameObject& o = Object("o");
    o.AddComponent<SphereCollider>(0.5f);
    Rigidbody& rb = Body(o);
    rb.SetVelocity({3, 3, 3});
    rb.SetConstraints(c.freeze);  // frozen components of the motion it had stop at once
    ExpectNear(rb.velocity(), c.linear * 3.f);
    rb.SetVelocity({0, 0, 0});
    rb.AddForce({1, 1, 1}, ForceMode::VelocityChange);
    rb.AddTorque({1, 1, 1}, ForceMode::VelocityChange);
    Steps(1);
    ExpectNear(rb.velocity(), c.linear);
    ExpectNear(rb.angularVelocity(), c.angular);
    const Vec3 p = o.transform().position();
    for (int i = 0; i < 3; ++i) {
        if (c.linear[i] == 0) {
            EXPECT_EQ(p[i], 0.f) << "axis " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, Freezes,
                         ::testing::Values(FreezeCase{Freeze::None, {1, 1, 1}, {1, 1, 1}},
                                           FreezeCase{Freeze::PositionX, {0, 1, 1}, {1, 1, 1}},
                                           FreezeCase{Freeze::PositionY, {1, 0, 1}, {1, 1, 1}},
                                           FreezeCase{Freeze::PositionZ, {1, 1, 0}, {1, 1, 1}},
                                           FreezeCase{Freeze::RotationX, {1, 1, 1}, {0, 1, 1}},
                                           FreezeCase{Freeze::RotationY, {1, 1, 1}, {1, 0, 1}},
                                           FreezeCase{Freeze::RotationZ, {1, 1, 1}, {1, 1, 0}},
                                           // a menu ship: it may heave, pitch and roll only
                                           FreezeCase{Freeze::PositionX | Freeze::PositionZ |
                                                          Freeze::RotationY,
                                                      {0, 1, 0},
                                                      {1, 0, 1}},
                                           FreezeCase{Freeze::All, {0, 0, 0}, {0, 0, 0}}));

TEST_F(PhysicsTest, ConstantForcePushesEveryStepInWorldAndLocalFrames) {
    GameObject& o = Object("berg");
    o.transform().localRotation = math::AngleAxis(90, axis::up);  // local +z is world +x
    o.AddComponent<SphereCollider>(0.5f);
    Rigidbody& rb = Body(o, 2);
    rb.SetDrag(0);
    auto& push = o.AddComponent<ConstantForce>();
    push.force = {0, 2, 0};
    push.relativeForce = {0, 0, 4};
    push.relativeTorque = {0, 0, 0.02f};  // about local z = world x: the spin keeps that axis
    Steps(10);
    ExpectNear(rb.velocity(), {4.f / 2 * 0.2f, 2.f / 2 * 0.2f, 0});
    // Inertia 0.2: 0.02 / 0.2 × 0.2 s = 0.02 rad/s.
    ExpectNear(rb.angularVelocity(), {0.02f, 0, 0});
    push.SetEnabled(false);
    const Vec3 v = rb.velocity();
    Steps(5);
    ExpectNear(rb.velocity(), v);
}

TEST_F(PhysicsTest, PointVelocityAddsTheSpin) {
    GameObject& o = Object("o");
    o.AddComponent<BoxCollider>(Vec3(1));
    Rigidbody& rb = Body(o);
    rb.SetVelocity({1, 0, 0});
    rb.SetAngularVelocity({0, 2, 0});
    // w × r with r = +z: (0, 2, 0) × (0, 0, 1) = (2, 0, 0).
    ExpectNear(rb.GetPointVelocity({0, 0, 1}), {3, 0, 0});
}

// The same calls in the same order give bit-identical motion.
Vec3 RunPile() {
    World world;
    PhysicsWorld physics(world);
    GameObject& ground = world.CreateObject("ground");
    ground.transform().localPosition = {0, -0.5f, 0};
    ground.AddComponent<BoxCollider>(Vec3(20, 1, 20));
    Rigidbody* top = nullptr;
    for (int i = 0; i < 6; ++i) {
        GameObject& b = world.CreateObject("box");
        b.transform().localPosition = {0.1f * i, 0.6f + 1.05f * i, 0.05f * i};
        b.AddComponent<BoxCollider>(Vec3(1));
        top = &b.AddComponent<Rigidbody>();
        top->AddForceAtPosition({3, 0, 1}, b.transform().position() + Vec3(0, 0.5f, 0.5f),
                                ForceMode::Impulse);
    }
    for (int i = 0; i < 200; ++i)
        world.Step(0.02f);
    return top->position();
}

TEST(PhysicsDeterminism, SameCallsGiveTheSameMotion) {
    const Vec3 a = RunPile();
    const Vec3 b = RunPile();
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace dm
