// The view button, the recentre button and the search lights the wing views carry.

#include <cmath>
#include <cstddef>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/camera/CamMgr.h"
#include "game/level/Indicator.h"
#include "game/ship/ShipNew.h"
#include "game/sky/DayCycleManager.h"
#include "game/state/GameManager.h"
#include "math/Angles.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"

namespace dm {

namespace {

constexpr float kLookFov = 30;  // bridge and wings
constexpr float kWideFov = CamMgr::kOrbitFov;  // orbit and engine room
constexpr float kFarNear = 5;   // near clip outside the ship
constexpr float kInsideNear = 0.5f;
constexpr float kTightWingNear = 0.1f;  // the ship whose wing cab is narrowest
constexpr int kTightWingShip = 6;

// A wing mount this far astern sits on the stern section, whose lights go with it.
constexpr float kSternMountZ = -50;

constexpr float kRecentreTolerance = 0.1f;  // degrees or metres a view may be off its centre

// The ship whose bridge windows take a bronze tint from inside and black from outside.
constexpr int kTintedBridgeShip = 3;
constexpr std::size_t kBridgeWindowSlot = 6;

float Signed(float degrees) {
    return math::DeltaAngle(0, degrees);
}

// The starboard mount in the ship's frame.
Vec3 StbdMountInShip(const ShipNew& ship) {
    const Transform* mount = ship.wingCamMountStbd.get();
    return mount ? ship.transform().InverseTransformPoint(mount->position()) : Vec3{0, 0, 0};
}

}  // namespace

void CamMgr::CamChange() {
    // Both search lights go back to their carrier, shining where they shine now.
    if (Transform* carrier = SearchLightCarrier()) {
        if (GameObject* l = spotLightL.get()) l->transform().SetParent(carrier, true);
        if (GameObject* r = spotLightR.get()) r->transform().SetParent(carrier, true);
    }
    // Every view starts from the narrow lens of the views from the ship.
    SetRecentreShown(false);
    Camera* cam = mainCam.get();
    if (cam) {
        cam->fieldOfView = kLookFov;
        cam->nearClipPlane = kFarNear;
    }
    camID = (camID + 1) % camNum;
    Transform* camT = CameraTransform();
    const GameManager* gm = GameManager::instance();
    switch (camID) {
        case kOrbitView: {
            if (GameObject* room = engineRoom.get()) room->SetActive(false);
            if (camT) ParentSet(*camT, camMount[0].get(), {0, 0, 0}, {0, 0, 0});
            if (cam) cam->fieldOfView = kWideFov;
            const Transform* pivot = camBase[0].get();
            const bool turned =
                pivot && std::abs(pivot->localEulerAngles().y - orbitHomeRotation.y) > kRecentreTolerance;
            SetRecentreShown(turned);
            CamDrag({0, 0});
            SetEngineRoomLighting(false);
            break;
        }
        case kBridgeView: {
            FindBridgeHolders();
            if (cam) cam->nearClipPlane = kInsideNear;
            if (camT) ParentSet(*camT, camMount[1].get(), {0, 0, 0}, {0, 0, 0});
            const Transform* head = camMount[1].get();
            const bool turned =
                head && std::abs(Signed(head->localEulerAngles().y)) > kRecentreTolerance;
            SetRecentreShown(turned || std::abs(camBridgePos) > kRecentreTolerance);
            StopUnderWater();
            break;
        }
        case kStbdWingView:
        case kPortWingView: {
            if (cam) {
                const bool tight = gm && gm->shipInd == kTightWingShip;
                cam->nearClipPlane = tight ? kTightWingNear : kInsideNear;
            }
            const bool stbd = camID == kStbdWingView;
            ShowWingView(stbd ? spotLightR.get() : spotLightL.get(), stbd ? wingRCam : wingLCam);
            break;
        }
        case kEngineRoomView:
            if (GameObject* room = engineRoom.get()) room->SetActive(true);
            if (camT) ParentSet(*camT, camMount[2].get(), {0, 0, 0}, {0, 0, 0});
            if (cam) cam->fieldOfView = kWideFov;
            SetEngineRoomLighting(true);
            break;
        default:
            break;
    }
    ShipIndexThreeHull();
}

void CamMgr::ShowWingView(GameObject* spotLight, const Vec3& look) {
    Transform* carrier = SearchLightCarrier();
    Transform* camT = CameraTransform();
    if (!carrier || !camT) return;
    const Vec3 at = spotLight ? spotLight->transform().localPosition : Vec3{0, 0, 0};
    ParentSet(*camT, carrier, at, look);
    SetRecentreShown(look != wingLookHome);
    if (spotLight) ParentSet(spotLight->transform(), camT, {0, 0, 0}, {0, 0, 0});
}

void CamMgr::CamCenterSet() {
    switch (camID) {
        case kOrbitView:
            if (Transform* pivot = camBase[0].get()) pivot->SetLocalEulerAngles(orbitHomeRotation);
            if (Transform* arm = camMount[0].get()) arm->localPosition = orbitHomeArm;
            // The elevation the next drag starts from is the one now shown; and a view
            // brought up from the waterline leaves the under-water look behind.
            zAngle = orbitHomeRotation.z;
            CamBorderCheck();
            break;
        case kBridgeView:
            FindBridgeHolders();
            camBridgePos = 0;
            camAngle = 0;
            if (Transform* base = camBase[1].get()) base->localPosition = {0, 0, 0};
            if (Transform* head = camMount[1].get()) head->localRotation = Quat{1, 0, 0, 0};
            break;
        case kStbdWingView:
        case kPortWingView:
            (camID == kStbdWingView ? wingRCam : wingLCam) = wingLookHome;
            if (Transform* camT = CameraTransform()) camT->SetLocalEulerAngles(wingLookHome);
            break;
        default:
            break;
    }
    SetRecentreShown(false);
}

void CamMgr::MountSearchLights() {
    const ShipNew* ship = PlayerShip();
    Transform* carrier = SearchLightCarrier();
    if (!ship || !carrier) return;
    const Transform& hull = ship->transform();
    const Vec3 stbd = StbdMountInShip(*ship);
    const Vec3 port{-stbd.x, stbd.y, stbd.z};
    const auto place = [&](GameObject* light, const Vec3& inShip) {
        if (!light) return;
        light->transform().SetPositionAndRotation(hull.TransformPoint(inShip), hull.rotation());
        light->transform().SetParent(carrier, true);
    };
    place(spotLightR.get(), stbd);
    place(spotLightL.get(), port);
}

Transform* CamMgr::SearchLightCarrier() const {
    ShipNew* ship = PlayerShip();
    if (!ship) return ShipTransform();
    if (ship->propRudders && StbdMountInShip(*ship).z < kSternMountZ)
        return ship->propRudders.get();
    return &ship->transform();
}

void CamMgr::SetEngineRoomLighting(bool on) {
    if (DayCycleManager* day = DayCycle()) {
        day->isEngineRoom = on;
        day->RenderSet();
    }
    // The distance indicator hides its goal arrow in the engine room.
    if (Indicator* indicator = DistanceIndicator()) indicator->isEngineRoom = on;
}

void CamMgr::ShipIndexThreeHull() {
    const GameManager* gm = GameManager::instance();
    if (!gm || gm->shipInd != kTintedBridgeShip) return;
    const ShipNew* ship = PlayerShip();
    MeshRenderer* hull = ship ? ship->day_nightRenderer.get() : nullptr;
    if (!hull || hull->materials.size() <= kBridgeWindowSlot) return;
    if (const MaterialRef& windows = hull->materials[kBridgeWindowSlot]) {
        windows->SetColor(camID == kBridgeView ? gm->bronze : gm->black);
    }
}

}  // namespace dm
