#pragma once
// A headless play scene for the camera rig: the game state, the lighting environment, a day
// cycle with its sun and wind sound, the director, a distance indicator, the registry and a
// ship without a body (a picture with its camera mounts and an outer envelope on its own
// layer), and the rig as the scene builds it.

#include <gtest/gtest.h>

#include <functional>

#include "content/camera/CameraRig.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/camera/CamMgr.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/ship/ShipNew.h"
#include "game/sky/DayCycleManager.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "math/Angles.h"
#include "math/Curve.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/RenderSettings.h"
#include "support/HeadlessWorld.h"
#include "ui/Canvas.h"
#include "ui/Rect.h"

namespace dm::test {

struct CamScene {
    static constexpr int kEnvelopeLayer = 30;
    // The envelope box around the ship: 20 m wide, from 5 m under water to 25 m up, 120 m long.
    static constexpr Vec3 kEnvelopeSize{20, 30, 120};
    static constexpr Vec3 kEnvelopeCentre{0, 10, 0};
    static constexpr float kBridgeWidth = 12;
    static constexpr Vec3 kWingMount{8, 20, 10};
    static constexpr Color kFog{0.2f, 0.4f, 0.6f, 0.5f};
    static constexpr float kSun = 0.5f;

    HeadlessWorld h;
    PhysicsWorld physics{h.world};
    RenderSettings rs;
    GameManager* gm = nullptr;
    GameDisp* disp = nullptr;
    DayCycleManager* day = nullptr;
    Indicator* indicator = nullptr;
    Light* sun = nullptr;
    GameObject* windSound = nullptr;
    ObjContainer* registry = nullptr;
    ShipNew* ship = nullptr;
    Transform* wingMount = nullptr;
    GameObject* engineRoom = nullptr;
    CamMgr* rig = nullptr;

    explicit CamScene(int shipInd = 0, int windForce = 0) {
        h.world.ProvideService<RenderSettings>(&rs);
        gm = &h.world.CreateObject("GameManager").AddComponent<GameManager>();
        gm->shipInd = shipInd;
        gm->windForce = windForce;
        gm->quality = 0;
    }

    // Builds the scene; `tune` sets scene values before anything wakes. The rig starts on
    // the first frame, which Build runs.
    CamMgr& Build(const std::function<void(CamMgr&)>& tune = {}) {
        {
            World::CreationBatch batch(h.world);
            disp = &h.world.CreateObject("GameDisp").AddComponent<GameDisp>();
            indicator = &h.world.CreateObject("Indicator").AddComponent<Indicator>();
            sun = &h.world.CreateObject("Sun").AddComponent<Light>();
            windSound = &h.world.CreateObject("WindSound");
            day = &h.world.CreateObject("DayCycle").AddComponent<DayCycleManager>();
            day->sun = sun;
            day->windSound = windSound;
            day->fogColor = kFog;
            day->sunCurve = Curve::Constant(kSun);
            registry = &h.world.CreateObject("ObjContainer").AddComponent<ObjContainer>();
            BuildShip();
            engineRoom = &h.world.CreateObject("EngineRoom");
            engineRoom->transform().localPosition = {0, -200, 0};
            ui::Canvas& hud = ui::CreateCanvas(h.world, "Hud");
            content::CameraRigOptions options;
            options.hud = hud.rect();
            options.engineRoom = engineRoom;
            options.outCamBorder = layers::Mask(kEnvelopeLayer);
            rig = &content::BuildCameraRig(h.world, *registry, options);
            content::HandShipToCamera(*rig, *ship);
            if (tune) tune(*rig);
        }
        h.Frames(1);
        return *rig;
    }

    Camera& cam() const { return *rig->mainCam; }
    Transform& camT() const { return rig->mainCam->transform(); }
    Transform& pivot() const { return *rig->camBase[0]; }
    Transform& arm() const { return *rig->camMount[0]; }
    bool RecentreShown() const { return rig->camCenterButton->activeSelf(); }

    // Drags the orbit to an elevation (in the orbit view).
    void ElevateTo(float degrees) const { rig->CamDrag({0, (degrees - rig->zAngle) / 0.25f}); }
    void ViewTo(int camID) const {
        while (rig->camID != camID)
            rig->CamChange();
    }

private:
    void BuildShip() {
        GameObject& hull = h.world.CreateObject("Ship");
        ship = &hull.AddComponent<ShipNew>();  // no body: the picture the camera looks at
        ship->bridgeWidth = kBridgeWidth;
        ship->targetLenght = 100;
        wingMount = &h.world.CreateObject("WingCamMountStbd", &hull.transform()).transform();
        wingMount->localPosition = kWingMount;
        ship->wingCamMountStbd = wingMount;
        ship->propRudders = &h.world.CreateObject("PropRudders", &hull.transform()).transform();
        ship->propRudders->localPosition = {0, 0, -40};
        // What the ship's set-up makes for the inside camera.
        GameObject& inside = h.world.CreateObject("InsideCamMount", &hull.transform());
        inside.transform().localPosition = {0, 19, 10};
        ship->insideCamBase = &h.world.CreateObject("InsideCamBase", &inside.transform());
        ship->insideCamMountObject =
            &h.world.CreateObject("InsideCamMountObject", &ship->insideCamBase->transform());
        GameObject& envelope = h.world.CreateObject("Envelope", &hull.transform());
        envelope.layer = kEnvelopeLayer;
        envelope.AddComponent<BoxCollider>(kEnvelopeSize, kEnvelopeCentre);
    }
};

// Signed angle of an Euler angle read back in [0, 360).
inline float Signed(float degrees) {
    return math::DeltaAngle(0, degrees);
}

}  // namespace dm::test
