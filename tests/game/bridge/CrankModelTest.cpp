/*
 * Checks the slider-crank geometry of the engine models and the two ways they are driven: Rotation
 * adds a fixed step to its own crank angle every frame, while EngineRoom takes the angle from a
 * propeller dial on the liner's telegraph. EngineBench builds the same shaft, pistons and rods for
 * either component, so a test sets an angle, runs a pose or some frames, and reads the result back
 * from the transforms.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/bridge/BridgeScene.h"
#include "content/panels/BridgePanels.h"
#include "game/bridge/EngineRoom.h"
#include "game/bridge/Rotation.h"
#include "game/bridge/TitanicTelegraph.h"
#include "ui/Image.h"

namespace dm {
namespace {

constexpr float kTol = 1e-4f;

// An engine model: a shaft and three cylinders, each holding a piston and its rod.
template <class Engine>
struct EngineBench : test::BridgeScene {
    GameObject& block = world.CreateObject("Engine");
    Engine& engine = block.AddComponent<Engine>();

    // With a crank of 1 and a rod of 3, the piston travels between 3 + 1 = 4 and 3 - 1 = 2, which
    // are the heights expected at 0 and 180 degrees.
    EngineBench() {
        engine.r = 1;
        engine.l = 3;
        engine.shaft = world.CreateObject("Shaft", &block.transform());
        for (int i = 0; i < CrankModel::kCylinders; ++i) {
            GameObject& cylinder = world.CreateObject("Cylinder", &block.transform());
            engine.piston[i] = world.CreateObject("Piston", &cylinder.transform());
            engine.rod[i] = world.CreateObject("Rod", &cylinder.transform());
        }
    }
    float PistonY(int i) const { return engine.piston[i]->transform().localPosition.y; }
    float RodLean(int i) const {
        const float z = engine.rod[i]->transform().localEulerAngles().z;
        // Euler angles read back in [0, 360), so a lean to the negative side, such as 340.5, is
        // turned into -19.5 before comparing.
        return z > 180 ? z - 360 : z;
    }
};

TEST(CrankModel, PistonHeightAndRodLeanFollowTheCrank) {
    // At 90 degrees the crank pin stands 1 to the side, so the rod's lean has a sine of 1/3, about
    // 19.5 degrees, and the height is sqrt(9 - 1).
    const float lean = std::asin(1.f / 3) * kRad2Deg;
    struct Case {
        float crank, height, rodLean;
    } cases[] = {{0, 4, 0},
                 {90, std::sqrt(8.f), lean},
                 {180, 2, 0},
                 {-90, std::sqrt(8.f), -lean},
                 {270, std::sqrt(8.f), -lean},
                 {60, std::sqrt(9 - 0.75f) + 0.5f, std::asin(std::sqrt(0.75f) / 3) * kRad2Deg}};
    EngineBench<Rotation> b;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crank);
        b.engine.angleBase = c.crank;
        b.engine.RotateAngle(0, b.engine.piston[0].get(), b.engine.rod[0].get());
        EXPECT_NEAR(b.PistonY(0), c.height, kTol);
        EXPECT_NEAR(b.RodLean(0), c.rodLean, 1e-3f);
        // The rod hangs from the piston's pin.
        EXPECT_EQ(b.engine.rod[0]->transform().localPosition, b.engine.piston[0]->transform().localPosition);
    }
}

TEST(CrankModel, ARodShorterThanTheCrankStillGivesAPose) {
    EngineBench<Rotation> b;
    // A rod of 0.5 cannot span the pin's sideways offset of 1: the sine would be 2, outside the
    // domain of asin. The lean has to be held at 90 and the height must stay a number.
    b.engine.l = 0.5f;
    b.engine.angleBase = 90;
    b.engine.RotateAngle(0, b.engine.piston[0].get(), b.engine.rod[0].get());
    EXPECT_FALSE(std::isnan(b.PistonY(0)));
    EXPECT_NEAR(b.RodLean(0), 90, 1e-3f);
}

TEST(CrankModel, RotationStepsEachFrameWhateverTheGameClock) {
    EngineBench<Rotation> b;
    b.engine.d = 10;
    b.engine.angleBase = 350;
    Time::SetTimeScale(0);  // paused: the set dressing still turns
    b.Frames(4);
    // Four steps of 10 from 350 make 390, which wraps to 30.
    EXPECT_NEAR(b.engine.angleBase, 30, kTol);
    // Shaft at minus the crank; cylinders at the crank, +135 and -135 degrees.
    EXPECT_NEAR(b.engine.shaft->transform().localEulerAngles().z, 330, 1e-3f);
    for (int i = 0; i < CrankModel::kCylinders; ++i) {
        EXPECT_NEAR(b.PistonY(i), b.engine.PistonHeight(30 + CrankModel::kCrankOffsets[i]), kTol);
    }
}

TEST(CrankModel, EngineRoomFollowsTheLinersPropellerDial) {
    EngineBench<EngineRoom> b;
    GameObject& pan = b.Show(content::BuildTitanicTelegraphPan(b.world, b.screen()));
    auto& liner = *pan.GetComponent<TitanicTelegraph>();
    // Dial 2 is the one turned below. At 100 degrees the shaft reads 360 - 100 = 260, and the
    // offsets put the other cylinders at 100 + 135 = 235 and 100 - 135 = -35.
    b.engine.propInd = 2;
    bridge::SetScreenAngle(liner.propeller[2]->gameObject(), 100);
    b.Frames(1);
    EXPECT_NEAR(b.engine.angleBase, 100, 1e-3f);
    EXPECT_NEAR(b.engine.shaft->transform().localEulerAngles().z, 260, 1e-3f);
    EXPECT_NEAR(b.PistonY(1), b.engine.PistonHeight(235), kTol);
    EXPECT_NEAR(b.PistonY(2), b.engine.PistonHeight(-35), kTol);
}

TEST(CrankModel, EngineRoomWithoutALinerStandsStill) {
    EngineBench<EngineRoom> b;
    b.engine.angleBase = 40;
    b.Frames(3);
    EXPECT_EQ(b.engine.angleBase, 40);
    // A posed piston would stand between 2 and 4, so a height of 0 shows that the cylinders were
    // left untouched.
    EXPECT_EQ(b.PistonY(0), 0);
}

}  // namespace
}  // namespace dm
