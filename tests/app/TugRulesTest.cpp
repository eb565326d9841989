// The tugs' rules, each seen on a level as the program loads it.

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "audio/AudioSource.h"
#include "game/ship/ShipNew.h"
#include "game/tug/Tug3D.h"
#include "game/tug/TugTrigger.h"
#include "physics/Rigidbody.h"
#include "render/ParticleSystem.h"
#include "ui/Slider.h"

namespace dm::app {
namespace {

Tug3D& Blue(SeaLevel& s) {
    return *s.display().tugBlue->GetComponent<Tug3D>();
}
Tug3D& Yellow(SeaLevel& s) {
    return *s.display().tugYellow->GetComponent<Tug3D>();
}

void PlaceShip(SeaLevel& s, const Vec3& at) {
    Rigidbody& body = *s.display().ship->shipRigid;
    body.SetPosition(at);
    body.SetRotation(Quat{1, 0, 0, 0});
    body.SetVelocity({0, 0, 0});
    body.SetAngularVelocity({0, 0, 0});
}

TEST(TugRules, ATugIsCalledOnceAndASecondCallLeavesThePlayersSettings) {
    SeaLevel s({.level = 2, .traffic = 0});
    Tug3D& blue = Blue(s);
    PlaceShip(s, s.builder().targetGate->transform().TransformPoint({-50, 0, 0}));
    s.Frames(3);
    ASSERT_TRUE(blue.isCalled);
    blue.tugSlider->SetValue(0.8f);
    s.display().sideButton->SetActive(false);
    blue.TugOn();  // the far trigger's call, coming second
    EXPECT_FLOAT_EQ(blue.tugSlider->value(), 0.8f);
    EXPECT_FALSE(s.display().sideButton->activeSelf());
    // Both triggers are spent.
    EXPECT_TRUE(s.world.FindObjectsOfType<TugTrigger>().empty());
}

TEST(TugRules, TheFarTriggerIsThereOnlyWithWind) {
    for (int wind : {0, 1}) {
        SCOPED_TRACE(wind);
        GameRig rig;
        GameManager& gm = rig.OpenMenu();
        gm.shipInd = 4;
        gm.levelDiff = 2;
        gm.windForce = wind;
        rig.world.LoadSceneNow(content::kSeaScene);
        for (int i = 0; i < 2; ++i)
            rig.Frame(kFrame);
        int far = 0;
        for (const TugTrigger* t : rig.world.FindObjectsOfType<TugTrigger>())
            far += t->isFarTrigger;
        EXPECT_EQ(far, wind);
        // A ship 480 m off the berth is called only by the far one.
        const IslandsGen& gen = *rig.world.FindObjectOfType<IslandsGen>();
        Rigidbody& body = *GameDisp::instance()->ship->shipRigid;
        body.SetPosition(gen.targetGate->transform().TransformPoint({-480, 0, 0}));
        body.SetRotation(Quat{1, 0, 0, 0});
        for (int i = 0; i < 3; ++i)
            rig.Frame(kFrame);
        EXPECT_EQ(GameDisp::instance()->tugBlue->GetComponent<Tug3D>()->isCalled, wind == 1);
    }
}

// Called while far off, a tug still floats and comes: it is not left frozen.
TEST(TugRules, ATugCalledFromAfarStillComes) {
    SeaLevel s({.level = 2, .traffic = 0});
    Tug3D& yellow = Yellow(s);
    s.GameSeconds(2);
    // Taken far out of the floating distance before the call.
    Rigidbody& tug = *yellow.tugRigid;
    tug.SetPosition(s.ship().position() + Vec3{-2500, 0, 0});
    s.GameSeconds(2);
    EXPECT_FALSE(yellow.isNear);
    PlaceShip(s, s.builder().targetGate->transform().TransformPoint({-50, 0, 0}));
    s.GameSeconds(3);
    ASSERT_TRUE(yellow.isCalled);
    const Vec3 before = tug.position();
    s.GameSeconds(10);
    EXPECT_TRUE(yellow.isNear);
    EXPECT_GT(glm::length(tug.position() - before), 10);
}

TEST(TugRules, OnTheWrongSideTheMasterRoundsTheBowAndTheOtherTheStern) {
    SeaLevel s({.level = 2, .traffic = 0});
    s.Frames(2);
    for (Tug3D* tug : {&Blue(s), &Yellow(s)}) {
        SCOPED_TRACE(tug->isMaster ? "blue" : "yellow");
        const Transform& hull = s.ship();
        // Put the tug on the quay side of the ship, the wrong one.
        tug->transform().SetPosition(hull.position() + hull.right() * 60.f * tug->isPort);
        tug->ForceTorqueCalc();
        const Vec3 aim = hull.InverseTransformPoint(tug->tugLook);
        EXPECT_NEAR(aim.z, tug->aroundShift * (tug->isMaster ? 1.f : -1.f), 0.01f);
        EXPECT_NEAR(aim.x, -tug->sideShift * tug->isPort, 0.01f);
        EXPECT_FALSE(tug->isMoored);
    }
}

// The led aim is only where the tug steers: it makes fast within 30 m of the station itself.
TEST(TugRules, MakingFastIsMeasuredFromTheStationNotTheLedAim) {
    SeaLevel s({.level = 2, .traffic = 0});
    s.Frames(2);
    Tug3D& blue = Blue(s);
    const Transform& hull = s.ship();
    const Vec3 station = hull.position() + hull.forward() * blue.tugShiftNew -
                         hull.right() * blue.sideShift * blue.isPort;
    s.display().v = 10;  // the led aim lies 50 m ahead of the station
    blue.transform().SetPosition(station + hull.forward() * 40.f);  // near the aim, not the station
    blue.ForceTorqueCalc();
    EXPECT_FALSE(blue.isMoored);
    blue.transform().SetPosition(station + hull.forward() * 25.f);
    blue.ForceTorqueCalc();
    EXPECT_TRUE(blue.isMoored);
}

TEST(TugRules, AnAimPointOnTheTugHoldsItsHeading) {
    SeaLevel s({.level = 2, .traffic = 0});
    s.Frames(2);
    Tug3D& blue = Blue(s);
    blue.isMoored = true;  // steers for the centre line point at its station
    blue.tugShiftNew = 0;
    blue.transform().SetPosition(s.ship().position());
    blue.ForceTorqueCalc();
    EXPECT_EQ(blue.targetAngle, 0.f);
}

TEST(TugRules, TheReleaseIsOfferedOnDeparturesOnceBothAreFast) {
    for (bool departure : {false, true}) {
        SCOPED_TRACE(departure ? "departure" : "arrival");
        SeaLevel s({.level = 2, .departure = departure, .traffic = 0});
        if (!departure)
            PlaceShip(s, s.builder().targetGate->transform().TransformPoint({-50, 0, 0}));
        Tug3D& blue = Blue(s);
        Tug3D& yellow = Yellow(s);
        for (int i = 0; i < 240 && !(blue.isMoored && yellow.isMoored); ++i)
            s.GameSeconds(1);
        ASSERT_TRUE(blue.isMoored && yellow.isMoored);
        EXPECT_EQ(s.display().tugOffButton->activeSelf(), departure);
        if (!departure) continue;
        s.Tap("TugRelease");
        EXPECT_TRUE(blue.isTugOff);
        EXPECT_TRUE(yellow.isTugOff);
        EXPECT_FALSE(s.display().tugOffButton->activeSelf());
        EXPECT_FALSE(blue.tugSlider->gameObject().activeSelf());
        // Backing away from the ship.
        const float off = glm::distance(blue.transform().position(), s.ship().position());
        s.GameSeconds(15);
        EXPECT_GT(glm::distance(blue.transform().position(), s.ship().position()), off + 10);
    }
}

TEST(TugRules, AShipWithThrustersHasNoTugs) {
    SeaLevel s({.level = 2, .ship = 5, .traffic = 0});  // the container feeder
    s.Frames(2);
    EXPECT_TRUE(s.world.FindObjectsOfType<Tug3D>().empty());
    EXPECT_FALSE(s.display().tugMapBlue->gameObject().activeSelf());
    EXPECT_FALSE(s.display().tugMapYellow->gameObject().activeSelf());
    // Taken out, the tugs do nothing more: no side shown, no slider.
    s.GameSeconds(3);
    EXPECT_FALSE(s.display().portSide->activeSelf());
    EXPECT_FALSE(s.display().stbdSide->activeSelf());
    EXPECT_FALSE(s.display().sideButton->activeSelf());
}

// Robot departures chain for ships of either kind: the master tug's release starts it, or,
// with no tug, the robot itself.
TEST(TugRules, RobotDeparturesEndWithTugsAndWithThrusters) {
    for (int ship : {4, 5}) {
        SCOPED_TRACE(ship);
        SeaLevel s({.level = 4, .departure = true, .robot = true, .ship = ship, .traffic = 0});
        GameManager& gm = *GameManager::instance();
        for (int i = 0; i < 600 && gm.robotNum == 0; ++i)
            s.GameSeconds(1);
        EXPECT_EQ(gm.robotNum, 1);
    }
}

// Smoke, wash and engine follow the power: the engine the busier of the two tugs.
TEST(TugRules, SmokeWashAndEngineFollowThePower) {
    SeaLevel s({.level = 2, .traffic = 0, .quality = 1});
    PlaceShip(s, s.builder().targetGate->transform().TransformPoint({-50, 0, 0}));
    s.Frames(3);
    Tug3D& blue = Blue(s);
    Tug3D& yellow = Yellow(s);
    yellow.tugSlider->SetValue(-0.5f);
    blue.tugSlider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(blue.tugSmokes.front()->emissionRate, 50 + 0.25f * 400);
    EXPECT_FLOAT_EQ(blue.tugWater.front()->emissionRate, 25);
    EXPECT_FLOAT_EQ(yellow.tugWater.front()->emissionRate, 50);
    EXPECT_FLOAT_EQ(blue.tugEngine->pitch, 2 * 0.5f + 0.5f);
    EXPECT_FLOAT_EQ(blue.tugEngine->volume, 0.25f + 0.5f * 0.5f);
    EXPECT_TRUE(blue.tugEngine->isPlaying());
}

// A lost ship takes the tug controls with it: both tugs ease to gentle astern, the engine
// falls silent and the sliders go.
TEST(TugRules, TheControlsShutDownWhenTheShipIsLost) {
    SeaLevel s({.level = 2, .traffic = 0});
    PlaceShip(s, s.builder().targetGate->transform().TransformPoint({-50, 0, 0}));
    s.Frames(3);
    Blue(s).tugSlider->SetValue(1);
    s.display().ShipCollision();
    s.Frames(2);
    EXPECT_FLOAT_EQ(Blue(s).SliderValue(), -0.25f);
    EXPECT_FLOAT_EQ(Yellow(s).SliderValue(), -0.25f);
    EXPECT_FALSE(Blue(s).tugEngine->isPlaying());
    EXPECT_FALSE(s.display().tugSlidersAssy->gameObject().activeSelf());
}

}  // namespace
}  // namespace dm::app
