/*
 * Measures the ship's forces one at a time through the velocity they give a body of unit mass.
 * MakeShip zeroes the main coefficients, a test raises the ones it studies, and Launch gets the
 * kinematic first step over with. A force worked out in one step acts in the next, so after a
 * control changes the loops let a step pass, clear the velocities and only then measure. Without
 * that step the previous case would leak into the result.
 */
#include <cmath>

#include "game/sea/WaveGenerator.h"
#include "math/Angles.h"
#include "ShipFixture.h"

namespace dm::test {
namespace {

using Type = ShipNew::ShipType;

TEST_F(ShipTest, BuoyancyPushesInProportionToDepthAndIsCapped) {
    ShipNew& s = MakeShip(Type::FixPod, 1);
    s.k_float = 3;
    s.baseHeight = 2;
    struct Case {
        float y, cap, force;
    };
    // The force is k_float times the depth below baseHeight: at y = -2 that is 3 × (2 + 2) = 12,
    // which a cap of 5 cuts to 5. At y = 5 the point is above the line and the lower bound of the
    // clamp gives 0.
    for (Case c : {Case{2, 100, 0}, Case{1, 100, 3}, Case{-2, 100, 12}, Case{-2, 5, 5},
                   Case{5, 100, 0}, Case{-2, 0, 0}}) {
        s.maxFloatForce = c.cap;
        const float raw = s.FloatNoCalc({0, c.y, 0});
        EXPECT_NEAR(std::clamp(raw, 0.f, c.cap), c.force, 1e-5) << c.y << " cap " << c.cap;
    }
    // Afloat: with the cap at 0 nothing lifts the hull at all.
    s.floatPos = {{0, 0, 0}, {0, 0, 10}};
    s.maxFloatForce = 0;
    Launch();
    Steps(3);
    EXPECT_NEAR(body.velocity().y, 0, 1e-6);
    // Two steps bring the new cap into effect. The hull has barely begun to rise by then, so the
    // points are still almost 2 m deep; the tolerance covers the little they have lost.
    s.maxFloatForce = 100;
    Steps(2);
    const float before = body.velocity().y;
    Steps(1);  // two points, each 3 × 2 = 6 up, on unit mass
    EXPECT_NEAR(body.velocity().y - before, 12 * kStep, 2e-3);
}

TEST_F(ShipTest, PropellerImmersionScalesFromRestingDepthToTheSurface) {
    ShipNew& s = MakeShip(Type::FixPod, 1, -4);
    Launch();
    EXPECT_FLOAT_EQ(s.screwBaseDepth, 4);
    struct Case {
        float propellerY, grip;
    };
    // The expected grips fit (2 - y) / 4 held between 0 and 1, the 4 being the depth recorded
    // during Launch. So y = -1 gives 3 / 4, and y = -10 gives no more than the resting depth does.
    for (Case c : {Case{-4, 1}, Case{-10, 1}, Case{-1, 0.75f}, Case{2, 0}, Case{5, 0}}) {
        s.propellers[0]->localPosition.y = c.propellerY;
        Steps(1);
        EXPECT_NEAR(s.screwRelativeDepth[0], c.grip, 1e-5) << c.propellerY;
    }
}

TEST_F(ShipTest, RudderTurnsToTheHelmAheadAndWeakerTheOtherWayAstern) {
    ShipNew& s = MakeShip(Type::FixPod, 1);
    s.k_rudder = 0.01f;
    helm.rudderAngle = 30;  // port
    // Each run starts its ten measured steps with no spin, so the yaw rates of different speeds
    // can be compared as a ratio.
    auto yawAfter = [&](float vz) {
        body.SetVelocity({0, 0, vz});
        Steps(2);  // the forces follow the speed of the step before
        body.SetAngularVelocity({0, 0, 0});
        Steps(10);
        return YawRate();
    };
    Launch();
    const float ahead = yawAfter(2);
    const float astern = yawAfter(-2);
    const float stopped = yawAfter(0);
    EXPECT_LT(ahead, 0);  // port helm ahead: the bow swings to port, counter-clockwise
    EXPECT_NEAR(astern / ahead, -0.3f, 0.02f);
    EXPECT_NEAR(stopped, 0, 1e-6);
    // The last run was at a standstill, where the factor already reads the 0.3 found going astern.
    EXPECT_FLOAT_EQ(s.k_ahead, 0.3f);
}

// k_rudder stays 0, so the helm turns nothing and any loss of speed comes from the rudder's drag
// alone.
TEST_F(ShipTest, RudderDragSlowsOnlyAMovingShip) {
    ShipNew& s = MakeShip(Type::FixPod, 1);
    s.k_rudderBrake = 0.001f;
    helm.rudderAngle = -60;
    Launch({0, 0, 0});
    Steps(5);
    EXPECT_NEAR(glm::length(body.velocity()), 0, 1e-6);
    body.SetVelocity({0, 0, 5});
    Steps(6);
    EXPECT_LT(body.velocity().z, 5);
}

TEST_F(ShipTest, SingleScrewWalksTheSternToPortAheadAndAstern) {
    ShipNew& s = MakeShip(Type::FixPod, 1);
    s.k_transverse = 0.01f;
    Launch();
    // The sideways push keeps its direction when the shaft reverses, hence the same expectations
    // for both signs.
    for (float rpm : {60.f, -60.f}) {
        s.rpm[0] = rpm;
        Steps(1);  // what the shaft turned before is still pending
        body.SetVelocity({0, 0, 0});
        body.SetAngularVelocity({0, 0, 0});
        Steps(5);
        // Pushed to port at the stern: the hull drifts to port and its bow swings to starboard.
        EXPECT_LT(body.velocity().x, 0) << rpm;
        EXPECT_GT(YawRate(), 0) << rpm;
    }
}

TEST_F(ShipTest, ThrustersPushSidewaysOrTurnOnTheSpot) {
    ShipNew& s = MakeShip(Type::FixPod, 1);
    s.thruster = true;
    s.k_thruster = 0.5f;
    s.k_thrusterTorque = 2;
    struct Case {
        float bow, stern;
        bool moves, turns;
    };
    Launch();
    // Bow and stern pushing alike add up sideways and cancel as a turn; pushing against each other
    // they cancel sideways and leave only the turn.
    for (Case c : {Case{1, 1, true, false}, Case{1, -1, false, true}, Case{0, 0, false, false}}) {
        display.thrusterSlider[0]->SetValue(c.bow);
        display.thrusterSlider[1]->SetValue(c.stern);
        Steps(1);  // what the sliders held before is still pending
        body.SetVelocity({0, 0, 0});
        body.SetAngularVelocity({0, 0, 0});
        Steps(5);
        EXPECT_EQ(std::abs(body.velocity().x) > 1e-4f, c.moves) << c.bow << "," << c.stern;
        EXPECT_EQ(std::abs(YawRate()) > 1e-4f, c.turns) << c.bow << "," << c.stern;
    }
}

TEST_F(ShipTest, WindPushesTwentyFiveTimesHarderAbeamThanAhead) {
    // The fixture's quality of 0 has no wind, so it is raised here.
    gm.quality = 1;
    gm.stormForce = 1;
    MakeShip(Type::FixPod, 1);
    body.SetMass(1);
    struct Case {
        float windAngle;
        Vec3 expected;  // velocity after one step of force, in the ship's frame
    };
    Launch();
    Steps(1);  // the wind routine waits a frame before it blows
    // The angle is where the wind comes from: 0 is dead ahead and pushes astern, 90 is to
    // starboard and pushes to port. The abeam force of 2 is 25 times the 0.08 from ahead.
    for (Case c : {Case{0, {0, 0, -0.08f}}, Case{90, {-2, 0, 0}}, Case{270, {2, 0, 0}}}) {
        display.windBase->transform().SetLocalEulerAngles({0, 0, c.windAngle});
        Steps(1);  // the force of the old wind is still pending
        body.SetVelocity({0, 0, 0});
        Steps(1);
        // Dividing by the step turns the speed gained back into force on unit mass: 0.04 m/s in
        // 0.02 s is 2.
        const Vec3 v = body.velocity() / kStep;
        EXPECT_NEAR(v.x, c.expected.x, 0.02f) << c.windAngle;
        EXPECT_NEAR(v.z, c.expected.z, 0.02f) << c.windAngle;
    }
}

struct PodTest : ShipTest {
    Azipod* pods = nullptr;
    // The pods are joined to the ship only after Launch, so the set-up step runs without them.
    // Their two dial widgets must exist before that, since PodAngles and the ship's steering both
    // work through them.
    void MakePods() {
        ShipNew& s = MakeShip(Type::AziPod, 2);
        s.pushAzipod = true;
        s.azipodTorque = 1;
        s.azipodCross = 1;
        Azipod& a = h.world.CreateObject("Pods").AddComponent<Azipod>();
        for (std::size_t i = 0; i < 2; ++i) a.propeller[i] = &ui::CreateWidget(h.world, "Pod");
        pods = &a;
        Launch();
        s.azipod = &a;
        a.azipodPitch = {100, 100};  // the shafts follow the pod dials every frame
        a.azipodForce = {0.0065f, 0.0065f};
    }
    void PodAngles(float degrees) {
        for (auto& p : pods->propeller) p->transform().SetLocalEulerAngles({0, 0, degrees});
    }
};

TEST_F(PodTest, PodsAtRightAnglesGiveNoForwardThrustButFullSideForceAndTurn) {
    MakePods();
    struct Case {
        float angle;
        bool ahead, side;
    };
    // Sideways drift and turning share one flag because a pod swung abeam causes both. Only
    // magnitudes are compared, so 90 and 270 expect the same although they point opposite ways.
    for (Case c : {Case{0, true, false}, Case{90, false, true}, Case{270, false, true}}) {
        PodAngles(c.angle);
        Steps(1);
        body.SetVelocity({0, 0, 0});
        body.SetAngularVelocity({0, 0, 0});
        Steps(3);
        EXPECT_EQ(std::abs(body.velocity().z) > 1e-5f, c.ahead) << c.angle;
        EXPECT_EQ(std::abs(body.velocity().x) > 1e-5f, c.side) << c.angle;
        EXPECT_EQ(std::abs(YawRate()) > 1e-6f, c.side) << c.angle;
    }
}

}  // namespace
}  // namespace dm::test
