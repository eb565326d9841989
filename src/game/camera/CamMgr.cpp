// Start, the player's input, the drags of each view, zoom and the orbit's envelope.

#include "game/camera/CamMgr.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/sea/WaveGenerator.h"
#include "game/ship/ShipNew.h"
#include "game/sky/DayCycleManager.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "math/Angles.h"
#include "math/MathUtil.h"
#include "physics/PhysicsWorld.h"
#include "render/Camera.h"

namespace dm {

namespace {

// Far clip: 1500 m at the lowest quality, 5000 m at the highest.
constexpr float kFarClipBase = 1500;
constexpr float kFarClipByQuality = 3500;

constexpr float kZoomIn = 1.05f, kZoomOut = 0.95f;
constexpr float kArrowStep = 5;  // pixels of drag per frame an arrow key is held

constexpr float kOrbitDegreesPerPixel = 0.25f;
constexpr float kMaxElevation = 90;
constexpr float kBridgeMetresPerPixel = 1.f / 20;
constexpr float kMaxBridgeYaw = 90;
constexpr float kWingDegreesPerPixel = 0.5f;
constexpr float kMaxWingPitch = 45;
constexpr float kEngineRoomDegreesPerPixel = 0.25f;

// The envelope ray comes in from this far out along the camera's direction.
constexpr float kBorderRayLength = 1000;
constexpr float kSameSpot = 0.00001f;
// The orbit reaches 500 m, and farther the more it looks down from above 45 degrees.
constexpr float kOrbitMaxDistance = 500;
constexpr float kSteepElevation = 45;
constexpr float kSteepMetresPerDegree = 10;

// Elevations at which the orbit goes under water and comes back up, degrees.
constexpr float kCalmUnderWaterBelow = 0.1f, kCalmAboveWaterAbove = 1;
constexpr float kWindyUnderWaterBelow = 5, kWindyAboveWaterAbove = 6;

// An angle read back in [0, 360) as -180..180.
float Signed(float degrees) {
    return math::DeltaAngle(0, degrees);
}

}  // namespace

// ----- start and each frame

void CamMgr::Start() {
    const GameManager* gm = GameManager::instance();
    if (!mainCam) mainCam = Camera::main();
    if (Camera* cam = mainCam.get(); cam && !(gm && gm->isPC)) {
        const float quality = gm ? static_cast<float>(gm->quality) : 0.f;
        cam->farClipPlane = kFarClipBase + math::Clamp01(quality * 0.5f) * kFarClipByQuality;
    }
    if (const auto* registry = world().FindObjectOfType<ObjContainer>(true)) {
        if (registry->outside_CamBase) camBase[0] = &registry->outside_CamBase->transform();
        if (registry->outside_CamMount) camMount[0] = &registry->outside_CamMount->transform();
    }
    if (Transform* pivot = camBase[0].get()) zAngle = Signed(pivot->localEulerAngles().z);
    if (Transform* cam = CameraTransform())
        ParentSet(*cam, camMount[0].get(), {0, 0, 0}, {0, 0, 0});
    if (gm && gm->shipInd < kFirstShipWithoutEngineRoom) camNum = kAllViews;
    if (!gameDisp) gameDisp = world().FindObjectOfType<GameDisp>(true);
    // A ship handed over before the first frame gets its search lights now.
    if (ShipTransform()) MountSearchLights();
    StartRoutine(OpenTowardGoal());
}

void CamMgr::Update() {
    CamInput input = ReadCamInput(world());
    // The pinch is made by two fingers on the view area; a finger on a HUD control is not
    // part of it.
    if (fingers_.size() >= 2) {
        auto finger = fingers_.begin();
        input.touch0 = finger->second;
        input.touch1 = (++finger)->second;
    }
    InputStep(input);
}

void CamMgr::InputStep(const CamInput& input) {
    // The zoom keys and the wheel belong to the orbit, as the pinch does: anywhere else they
    // would move a camera nobody sees and could bring the under-water look into the bridge.
    if (camID == kOrbitView) {
        if (input.keyW || input.wheel > 0) ZoomPC(kZoomIn);
        if (input.keyS || input.wheel < 0) ZoomPC(kZoomOut);
    }
    // The orbit turns the other way round from the views that look out from the ship.
    const float left = camID == kOrbitView ? kArrowStep : -kArrowStep;
    if (input.keyLeft) CamDrag({left, 0});
    if (input.keyRight) CamDrag({-left, 0});
    if (input.keyUp) CamDrag({0, kArrowStep});
    if (input.keyDown) CamDrag({0, -kArrowStep});

    if (input.touchCount <= 1) f0start = f1start = Vec2{0, 0};
    if (camID == kOrbitView && input.touchCount == 2) Zoom(input.touch0, input.touch1);
}

// ----- pointer events of the view area

bool CamMgr::HandlesPointer(ui::PointerEvent kind) const {
    return kind == ui::PointerEvent::Down || kind == ui::PointerEvent::Up ||
           kind == ui::PointerEvent::BeginDrag || kind == ui::PointerEvent::Drag ||
           kind == ui::PointerEvent::EndDrag;
}

void CamMgr::OnPointerDown(const ui::PointerEventData& eventData) {
    if (eventData.pointerId != 0) fingers_[eventData.pointerId] = eventData.position;
}

void CamMgr::OnPointerUp(const ui::PointerEventData& eventData) {
    fingers_.erase(eventData.pointerId);
}

void CamMgr::OnDrag(const ui::PointerEventData& eventData) {
    if (auto finger = fingers_.find(eventData.pointerId); finger != fingers_.end()) {
        finger->second = eventData.position;
    }
    CamDrag(eventData.delta);
}

// ----- drags

void CamMgr::CamDrag(Vec2 delta) {
    switch (camID) {
        case kOrbitView:
            OrbitDrag(delta);
            break;
        case kBridgeView:
            BridgeDrag(delta);
            break;
        case kStbdWingView:
            WingDrag(wingRCam, 0, 180, delta);
            break;
        case kPortWingView:
            WingDrag(wingLCam, -180, 0, delta);
            break;
        case kEngineRoomView:
            if (Transform* pivot = camBase[2].get()) {
                pivot->Rotate({0, delta.x * kEngineRoomDegreesPerPixel, 0});
            }
            break;
        default:
            break;
    }
}

void CamMgr::OrbitDrag(Vec2 delta) {
    if (Transform* pivot = camBase[0].get()) {
        const Quat turn = math::AngleAxis(delta.x * kOrbitDegreesPerPixel, axis::up);
        pivot->SetRotation(turn * pivot->rotation());
        zAngle =
            std::clamp(zAngle + delta.y * kOrbitDegreesPerPixel, -kMaxElevation, kMaxElevation);
        const Vec3 e = pivot->localEulerAngles();
        pivot->SetLocalEulerAngles({e.x, e.y, zAngle});
    } else {
        zAngle =
            std::clamp(zAngle + delta.y * kOrbitDegreesPerPixel, -kMaxElevation, kMaxElevation);
    }
    CamBorderCheck();
    // Coming back to the orbit re-applies it with a zero drag; that has not moved the view.
    if (delta != Vec2{0, 0}) SetRecentreShown(true);
}

void CamMgr::BridgeDrag(Vec2 delta) {
    FindBridgeHolders();
    camAngle = std::clamp(camAngle + delta.x, -kMaxBridgeYaw, kMaxBridgeYaw);
    if (Transform* head = camMount[1].get()) {
        const Vec3 e = head->localEulerAngles();
        head->SetLocalEulerAngles({e.x, camAngle, e.z});
    }
    const ShipNew* ship = PlayerShip();
    const float width = ship ? std::abs(ship->bridgeWidth) : 0.f;
    camBridgePos = std::clamp(camBridgePos + delta.y * kBridgeMetresPerPixel, -width, width);
    if (Transform* base = camBase[1].get()) base->localPosition.x = camBridgePos;
    SetRecentreShown(true);
}

void CamMgr::WingDrag(Vec3& look, float minYaw, float maxYaw, Vec2 delta) {
    look.x = std::clamp(look.x - delta.y * kWingDegreesPerPixel, -kMaxWingPitch, kMaxWingPitch);
    look.y = std::clamp(look.y + delta.x * kWingDegreesPerPixel, minYaw, maxYaw);
    if (Transform* cam = CameraTransform()) cam->SetLocalEulerAngles(look);
    SetRecentreShown(true);
}

// ----- zoom and the envelope

void CamMgr::ZoomPC(float dlt) {
    if (Transform* arm = camMount[0].get()) arm->localPosition = {arm->localPosition.x * dlt, 0, 0};
    CamBorderCheck();
}

void CamMgr::Zoom(Vec2 touch0, Vec2 touch1) {
    SetRecentreShown(true);
    if (f0start == Vec2{0, 0} && f1start == Vec2{0, 0}) {
        f0start = touch0;
        f1start = touch1;
    } else {
        f0start = f0position;
        f1start = f1position;
    }
    f0position = touch0;
    f1position = touch1;
    const float before = glm::distance(f0start, f1start);
    const float now = glm::distance(f0position, f1position);
    // Two fingers on one spot give no ratio; the camera waits for them to part.
    if (before <= 0 || now <= 0) return;
    if (Transform* arm = camMount[0].get()) arm->localPosition.x *= before / now;
    CamBorderCheck();
}

float CamMgr::OrbitArmMax() const {
    if (zAngle < kSteepElevation) return kOrbitMaxDistance;
    return kOrbitMaxDistance + (zAngle - kSteepElevation) * kSteepMetresPerDegree;
}

void CamMgr::CamBorderCheck() {
    const Transform* ship = ShipTransform();
    const Transform* cam = CameraTransform();
    if (ship && cam) {
        const Vec3 offset = cam->position() - ship->position();
        const float distance = glm::length(offset);
        if (distance >= kSameSpot) {
            const Vec3 dir = offset / distance;
            const Vec3 from = ship->position() + kBorderRayLength * dir;
            if (const auto hit = Physics::Raycast(from, -dir, kBorderRayLength, outCamBorder)) {
                camBorderDist = kBorderRayLength - hit->distance;
            }
        }
    }
    if (Transform* arm = camMount[0].get()) {
        // Should the envelope ever reach past the farthest distance, staying out of the hull
        // wins.
        arm->localPosition.x =
            std::max(std::min(arm->localPosition.x, OrbitArmMax()), camBorderDist);
    }

    const GameManager* gm = GameManager::instance();
    const bool failed = gameDisp && gameDisp->isEnd;
    if (failed || (gm && gm->isPC)) return;
    const bool windy = Windy();
    const float under = windy ? kWindyUnderWaterBelow : kCalmUnderWaterBelow;
    const float above = windy ? kWindyAboveWaterAbove : kCalmAboveWaterAbove;
    if (zAngle < under && !IsUnderWater()) {
        underWaterRoutine = StartRoutine(UnderWaterCam());
    } else if (zAngle > above) {
        StopUnderWater();
    }
}

// ----- helpers

void CamMgr::ParentSet(Transform& child, Transform* parent, const Vec3& localPos,
                       const Vec3& localEuler) {
    child.SetParent(parent, false);
    child.localPosition = localPos;
    child.SetLocalEulerAngles(localEuler);
}

void CamMgr::SetRecentreShown(bool shown) {
    if (GameObject* button = camCenterButton.get()) button->SetActive(shown);
}

bool CamMgr::Windy() const {
    const GameManager* gm = GameManager::instance();
    return gm && gm->windForce != 0;
}

ShipNew* CamMgr::PlayerShip() const {
    const Transform* ship = ShipTransform();
    return ship ? ship->gameObject().GetComponent<ShipNew>() : nullptr;
}

Transform* CamMgr::ShipTransform() const {
    if (Transform* t = shipRigid.get()) return t;
    return shipBase.get();
}

Transform* CamMgr::CameraTransform() const {
    Camera* cam = mainCam.get();
    return cam ? &cam->transform() : nullptr;
}

void CamMgr::FindBridgeHolders() {
    const ShipNew* ship = PlayerShip();
    if (!ship) return;
    if (!camBase[1] && ship->insideCamBase) camBase[1] = &ship->insideCamBase->transform();
    if (!camMount[1] && ship->insideCamMountObject) {
        camMount[1] = &ship->insideCamMountObject->transform();
    }
}

DayCycleManager* CamMgr::DayCycle() {
    if (!dayCycle_) dayCycle_ = world().FindObjectOfType<DayCycleManager>();
    return dayCycle_.get();
}

Indicator* CamMgr::DistanceIndicator() {
    if (!indicator_) indicator_ = world().FindObjectOfType<Indicator>();
    return indicator_.get();
}

WaveGenerator* CamMgr::Waves() {
    if (!waves_) waves_ = world().FindObjectOfType<WaveGenerator>();
    return waves_.get();
}

}  // namespace dm
