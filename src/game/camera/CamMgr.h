#pragma once
// The main camera and its views of the player's ship: an orbit around it, the bridge, the
// starboard and port bridge wings and the engine room. Each view answers drags its own way;
// the orbit also zooms, keeps clear of the hull's envelope by a ray cast, and turns the
// picture into the under-water look when it is lowered to the waterline. The wing views
// carry the ship's search lights so that they shine where the player looks.
//
// Put it on the view-area widget (a full-screen raycast target behind the HUD) to receive
// its drags and the fingers of a pinch. The definitions are split by concern: CamMgr.cpp
// (start, input, drags, zoom and the envelope), CamMgrViews.cpp (view change, recentre,
// search lights), CamMgrOpening.cpp (the opening toward the goal) and CamMgrUnderWater.cpp.

#include <array>
#include <cstdint>
#include <map>

#include "core/Component.h"
#include "core/Object.h"
#include "game/camera/CamInput.h"
#include "math/Types.h"
#include "physics/Layers.h"
#include "ui/PointerEvents.h"

namespace dm {

class Camera;
class DayCycleManager;
class GameDisp;
class GameManager;
class GameObject;
class Indicator;
class ShipNew;
class Transform;
class WaveGenerator;

class CamMgr : public Component, public ui::PointerHandler {
public:
    // The views, in the order the view button steps through them.
    static constexpr int kOrbitView = 0;
    static constexpr int kBridgeView = 1;
    static constexpr int kStbdWingView = 2;
    static constexpr int kPortWingView = 3;
    static constexpr int kEngineRoomView = 4;
    static constexpr int kAllViews = 5;  // ships with an engine room
    // Ships below this index have an engine room to show.
    static constexpr int kFirstShipWithoutEngineRoom = 3;
    static constexpr float kOrbitFov = 60;  // degrees, the orbit's (and engine room's) view

    // ----- fields, in the order the rig was designed with
    // Pivot of each view: 0 orbit pivot, 1 bridge walk base, 2 engine-room pivot.
    std::array<Ref<Transform>, 3> camBase;
    // Camera holder of each view: 0 orbit arm (its local x is the distance), 1 bridge head,
    // 2 engine-room head.
    std::array<Ref<Transform>, 3> camMount;
    Ref<Camera> mainCam;
    std::int32_t camID = kOrbitView;
    std::int32_t camNum = 4;  // views in the cycle; all five on ships with an engine room
    Ref<Transform> shipRigid, shipBase;  // the player's ship, from the level builder
    Ref<GameDisp> gameDisp;
    float camBorderDist = 0;  // metres: the nearest orbit distance the last ray cast allowed
    float zAngle = 0;         // orbit elevation, degrees, -90 to 90
    float camAngle = 0;       // bridge-view yaw, degrees, -90 to 90
    float camBridgePos = 0;   // bridge-view sideways offset, metres, within the bridge width
    Ref<GameObject> camCenterButton, camButton;
    Ref<GameObject> spotLightL, spotLightR;
    Ref<GameObject> engineRoom;                 // shown only in the engine-room view
    Vec3 wingRCam{0, 0, 0}, wingLCam{0, 0, 0};  // wing look rotations (pitch, yaw, roll)
    // Where recentring puts the orbit arm: 300 m out unless the scene frames its ship closer.
    Vec3 orbitHomeArm{300, 5, 0};
    // Where recentring turns the orbit pivot (the arm's elevation is its z): astern, 15
    // degrees up, until the opening turns it to show the level's goal ahead.
    Vec3 orbitHomeRotation{0, 90, 15};
    // What the orbit sees of the ship beyond sin(elevation) of its length, as a share of the
    // length (its upperworks and the nearer end's perspective): as the opening raises the view
    // the arm keeps the ship the share of the screen the scene framed it at.
    float upperworksShare = 0.35f;
    // The wing views' look when recentred: straight ahead unless the scene tips it down to
    // show the ship's side.
    Vec3 wingLookHome{0, 0, 0};
    Vec2 f0start{0, 0}, f1start{0, 0}, f0position{0, 0}, f1position{0, 0};
    RoutineHandle underWaterRoutine;
    LayerMask outCamBorder = 0;  // layers of the ship's outer envelope

    // ----- bound to the HUD
    void CamChange();     // the view button; also the level director at failure
    void CamCenterSet();  // the recentre button
    void StopUnderWater();

    // ----- the player's input
    // One frame of keys, wheel and touches (Update hands it this frame's input).
    void InputStep(const CamInput& input);
    void CamDrag(Vec2 delta);             // pixels of pointer movement, screen y up
    void ZoomPC(float dlt);               // keys and wheel: the orbit distance times dlt
    void Zoom(Vec2 touch0, Vec2 touch1);  // a frame of two-finger pinch, screen pixels
    void CamBorderCheck();                // the orbit's distance limits and the under-water switch

    // Places both search lights at the ship's starboard wing-camera mount (the port one
    // mirrored) on their carrier. The ship's library cannot see the camera, so whoever
    // hands the ship over calls this; Start does when the ship is already known.
    void MountSearchLights();

    // The opening orbit turned from astern to look past the ship at `goal` (world position),
    // raised as far as keeps it in the upper half of the picture; a goal close by, or not
    // ahead, leaves the opening as it was. Recentring comes back here.
    void FrameOpeningToward(const Vec3& goal);

    bool IsUnderWater() const;  // the under-water routine runs
    // The orbit's farthest distance at the present elevation.
    float OrbitArmMax() const;

    // ----- ui::PointerHandler: drags on the view area turn the view; the fingers on it
    // make the pinch.
    bool HandlesPointer(ui::PointerEvent kind) const override;
    bool DragsAtOnce() const override { return true; }
    void OnPointerDown(const ui::PointerEventData& eventData) override;
    void OnPointerUp(const ui::PointerEventData& eventData) override;
    void OnDrag(const ui::PointerEventData& eventData) override;

    void Start() override;
    void Update() override;

private:
    Routine OpenTowardGoal();
    Routine UnderWaterCam();
    void UnderWaterDynamic(bool refresh);
    void AboveWater();
    static void ParentSet(Transform& child, Transform* parent, const Vec3& localPos,
                          const Vec3& localEuler);

    void OrbitDrag(Vec2 delta);
    void BridgeDrag(Vec2 delta);
    void WingDrag(Vec3& look, float minYaw, float maxYaw, Vec2 delta);
    void ShowWingView(GameObject* spotLight, const Vec3& look);
    void SetRecentreShown(bool shown);
    void SetEngineRoomLighting(bool on);
    void ShipIndexThreeHull();
    bool Windy() const;
    float SeaSurfaceAt(const Vec3& worldPos);

    ShipNew* PlayerShip() const;
    Transform* ShipTransform() const;
    Transform* SearchLightCarrier() const;
    void FindBridgeHolders();
    Transform* CameraTransform() const;
    DayCycleManager* DayCycle();
    Indicator* DistanceIndicator();
    WaveGenerator* Waves();

    Ref<DayCycleManager> dayCycle_;
    Ref<Indicator> indicator_;
    Ref<WaveGenerator> waves_;
    std::map<int, Vec2> fingers_;  // fingers pressed on the view area, by pointer id
};

}  // namespace dm
