#pragma once
// Headless pieces for the goal components: the game state, the director and a ship body that
// the tests place and drive by hand. Frames run on the virtual clock.

#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/state/GameManager.h"
#include "math/Angles.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "support/HeadlessWorld.h"

namespace dm::test {

struct LevelScene {
    static constexpr Vec3 kHullSize{10, 4, 40};

    HeadlessWorld h;
    PhysicsWorld physics{h.world};
    GameManager* gm = nullptr;
    GameDisp* disp = nullptr;

    LevelScene() {
        gm = &h.world.CreateObject("GameManager").AddComponent<GameManager>();
        disp = &h.world.CreateObject("GameDisp").AddComponent<GameDisp>();
    }

    // A hull box on a body without gravity, tagged as the player's ship, at `position` and
    // turned `yaw` degrees about the vertical.
    Rigidbody& MakeShipBody(const Vec3& position, float yaw = 0) {
        GameObject& hull = h.world.CreateObject("Ship");
        hull.tag = "Ship";
        hull.transform().SetPositionAndRotation(position, math::FromEuler(0, yaw, 0));
        Rigidbody& body = hull.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetAngularDrag(0);
        hull.AddComponent<BoxCollider>(kHullSize);
        return body;
    }

    void Seconds(float s) { h.Seconds(s); }
};

}  // namespace dm::test
