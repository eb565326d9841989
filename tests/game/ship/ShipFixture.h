#pragma once
// A bare ship on a physics world, for measuring one force at a time: unit mass, no gravity,
// every coefficient 0 until a test sets it. Frames are one physics step each.

#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "game/bridge/Azipod.h"
#include "game/bridge/Rudder.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "support/HeadlessWorld.h"
#include "ui/Rect.h"
#include "ui/Slider.h"

namespace dm::test {

class ShipTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    HeadlessWorld h;
    PhysicsWorld physics{h.world};
    GameManager& gm = h.world.CreateObject("GameManager").AddComponent<GameManager>();
    GameDisp& display = h.world.CreateObject("GameDisp").AddComponent<GameDisp>();
    Rudder& helm = h.world.CreateObject("Helm").AddComponent<Rudder>();
    GameObject& hull = h.world.CreateObject("Ship");
    Rigidbody& body = hull.AddComponent<Rigidbody>();
    ShipNew* ship = nullptr;

    void SetUp() override {
        gm.quality = 0;  // flat sea, no wind unless a test asks
        hull.AddComponent<BoxCollider>(Vec3{10, 4, 40});
        body.SetUseGravity(false);
        body.SetAngularDrag(0);
        for (int i = 0; i < 2; ++i) {
            ui::Rect& r = ui::CreateWidget(h.world, "Thruster");
            display.thrusterSlider[static_cast<std::size_t>(i)] =
                &r.gameObject().AddComponent<ui::Slider>();
            display.thrusterSlider[static_cast<std::size_t>(i)]->SetRange(-1, 1);
        }
        display.windBase = &ui::CreateWidget(h.world, "Wind");
    }

    // A ship of the given kind with one propeller 4 m down per shaft, set up as the player's.
    ShipNew& MakeShip(ShipNew::ShipType type, int shafts, float propellerY = -4) {
        ShipNew& s = hull.AddComponent<ShipNew>();
        s.shipType = type;
        s.propNum = shafts;
        s.shipRigid = &body;
        s.propPosShift.assign(static_cast<std::size_t>(shafts), 0.f);
        s.propRotationMatrix.assign(static_cast<std::size_t>(shafts), 1);
        for (int i = 0; i < shafts; ++i) {
            GameObject& p = h.world.CreateObject("Propeller", &hull.transform());
            p.transform().localPosition = {0, propellerY, -18};
            s.propellers.push_back(&p.transform());
        }
        s.k_force = s.k_rudder = s.k_float = s.k_Brake = s.k_Cross = s.k_Vertical = 0;
        s.k_AngularDrag = 0;
        ship = &s;
        return s;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) h.world.Step(kStep);
    }

    // Settles the first, kinematic step, then holds the body at `velocity`.
    void Launch(const Vec3& velocity = {0, 0, 0}) {
        Steps(1);
        body.SetVelocity(velocity);
        body.SetAngularVelocity({0, 0, 0});
    }

    float YawRate() const { return body.angularVelocity().y; }
};

}  // namespace dm::test
