#include "content/camera/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/camera/CamMgr.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/state/ObjContainer.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Rect.h"

namespace dm::content {

namespace {

// The orbit starts astern of the ship, 15 degrees up and 300 m out; the arm looks back at
// the pivot along its -x.
constexpr Vec3 kOrbitPivotStart{0, 90, 15};
constexpr float kOrbitArmRise = 5;
constexpr Vec3 kOrbitArmStart{300, kOrbitArmRise, 0};
constexpr Vec3 kArmLooksAtPivot{0, 270, 0};

// Search lights: a long narrow beam, off until the HUD's switch turns them on.
constexpr float kSearchLightRange = 400;
constexpr float kSearchLightCone = 35;
constexpr float kSearchLightIntensity = 2;

// The view area lies under the HUD: its canvas draws first and is hit last.
constexpr int kViewAreaSortOrder = -1;
constexpr Color kClear{0, 0, 0, 0};

// The two camera buttons, in the screen's bottom-left corner whatever its shape.
constexpr Vec2 kButtonSize{96, 56};
constexpr Vec2 kCameraButtonsCorner{0, 0};
constexpr Vec2 kViewButtonAt{80, 12};
constexpr Vec2 kRecentreButtonAt{80, 76};

// Without an envelope the orbit stays this share of the ship's length away, and a margin.
constexpr float kBorderShareOfLength = 0.5f;
constexpr float kBorderMargin = 15;

// The orbit opens with the ship about a third of the screen's height: seen 15 degrees up
// from astern, a hull shows sin 15° of its length plus its upperworks and the nearer stern's
// perspective (together about a third of the length), and a 60-degree view is 2 tan 30° of
// its distance high.
constexpr float kFramedShare = 1.f / 3;
constexpr float kUpperworksShare = 0.35f;
constexpr float kOpeningFov = 60;

// The wing views look ahead tipped down this much, along the ship's side to the waterline.
constexpr float kWingLookDown = 10;

GameObject& SearchLight(World& world, std::string name) {
    GameObject& o = world.CreateObject(std::move(name));
    Light& light = o.AddComponent<Light>();
    light.type = LightType::Spot;
    light.range = kSearchLightRange;
    light.spotAngle = kSearchLightCone;
    light.intensity = kSearchLightIntensity;
    o.SetActive(false);
    return o;
}

GameObject& Holder(World& world, std::string name, Transform* parent, const Vec3& localPos,
                   const Vec3& localEuler = {0, 0, 0}) {
    GameObject& o = world.CreateObject(std::move(name), parent);
    o.transform().localPosition = localPos;
    o.transform().SetLocalEulerAngles(localEuler);
    return o;
}

// A full-screen, see-through raycast target on its own canvas below the HUD.
ui::Rect& ViewArea(World& world) {
    ui::Canvas& canvas = ui::CreateCanvas(world, "CameraViewCanvas");
    canvas.sortOrder = kViewAreaSortOrder;
    ui::Rect& area = ui::CreateWidget(world, "CameraViewArea", canvas.rect());
    area.SetAnchors({0, 0}, {1, 1});
    area.sizeDelta = {0, 0};
    area.gameObject().AddComponent<ui::Image>().color = kClear;
    return area;
}

}  // namespace

CamMgr& BuildCameraRig(World& world, ObjContainer& registry, const CameraRigOptions& options) {
    // The orbit: frame (follows the ship), pivot, arm.
    if (!registry.outside_Cam_Frame)
        registry.outside_Cam_Frame = &world.CreateObject("OutsideCamFrame");
    Transform& frame = registry.outside_Cam_Frame->transform();
    GameObject& pivot = Holder(world, "OutsideCamBase", &frame, {0, 0, 0}, kOrbitPivotStart);
    GameObject& arm =
        Holder(world, "OutsideCamMount", &pivot.transform(), kOrbitArmStart, kArmLooksAtPivot);
    registry.outside_CamBase = &pivot;
    registry.outside_CamMount = &arm;

    // The main camera, under the arm until the rig starts and puts it there itself.
    GameObject& camObject = world.CreateObject("Main Camera", &arm.transform());
    camObject.tag = Camera::kMainCameraTag;
    Camera& camera = camObject.AddComponent<Camera>();

    // The engine room: a pivot turned by drags and the head the camera sits on.
    const Vec3 roomAt =
        options.engineRoom ? options.engineRoom->transform().position() : Vec3{0, 0, 0};
    GameObject& roomPivot = Holder(world, "EngineRoomCamBase", nullptr, roomAt);
    GameObject& roomHead = Holder(world, "EngineRoomCamMount", &roomPivot.transform(), {0, 0, 0});

    ui::Rect& area = ViewArea(world);
    CamMgr& rig = area.gameObject().AddComponent<CamMgr>();
    rig.mainCam = &camera;
    rig.wingLookHome = {kWingLookDown, 0, 0};
    rig.wingRCam = rig.wingLCam = rig.wingLookHome;
    rig.camBase[0] = &pivot.transform();  // as the rig's start finds them in the registry
    rig.camMount[0] = &arm.transform();
    rig.camBase[2] = &roomPivot.transform();
    rig.camMount[2] = &roomHead.transform();
    rig.spotLightL = &SearchLight(world, "SpotLightL");
    rig.spotLightR = &SearchLight(world, "SpotLightR");
    rig.engineRoom = options.engineRoom;
    if (options.engineRoom) options.engineRoom->SetActive(false);
    rig.outCamBorder = options.outCamBorder;
    rig.gameDisp = world.FindObjectOfType<GameDisp>(true);

    if (ui::Rect* hud = options.hud ? options.hud : registry.canvas) {
        ui::Button& view =
            panel::PushButton(world, "CamButton", *hud, kButtonSize, kViewButtonAt, "VIEW", 16,
                              kCameraButtonsCorner, panel::kBottomCentre);
        ui::Button& recentre =
            panel::PushButton(world, "CamCenterButton", *hud, kButtonSize, kRecentreButtonAt,
                              "CENTRE", 16, kCameraButtonsCorner, panel::kBottomCentre);
        panel::OnClick(view, rig, [&rig] { rig.CamChange(); });
        panel::OnClick(recentre, rig, [&rig] { rig.CamCenterSet(); });
        recentre.gameObject().SetActive(false);  // until the view is moved
        rig.camButton = &view.gameObject();
        rig.camCenterButton = &recentre.gameObject();
        // The ship's set-up moves the view button out of the pod control's way.
        if (GameDisp* display = rig.gameDisp.get(); display && !display->movedButton) {
            display->movedButton = view.rect();
        }
    }
    return rig;
}

void HandShipToCamera(CamMgr& rig, ShipNew& ship) {
    rig.shipRigid = &ship.transform();
    rig.shipBase = &ship.transform();
    // The player's hull is the one the orbit keeps clear of: its envelope comes on.
    for (Transform* child : ship.transform().children()) {
        GameObject& part = child->gameObject();
        if (part.layer == layers::kShipEnvelope && layers::InMask(part.layer, rig.outCamBorder)) {
            part.SetActive(true);
        }
    }
    rig.camBorderDist = kBorderShareOfLength * ship.targetLenght + kBorderMargin;
    const float seenHeight =
        ship.targetLenght * (std::sin(glm::radians(kOrbitPivotStart.z)) + kUpperworksShare);
    const float distance =
        std::max(seenHeight / (kFramedShare * 2 * std::tan(glm::radians(kOpeningFov / 2))),
                 rig.camBorderDist);
    rig.orbitHomeArm = {distance, kOrbitArmRise, 0};
    rig.orbitHomeRotation = kOrbitPivotStart;
    rig.upperworksShare = kUpperworksShare;
    if (Transform* arm = rig.camMount[0].get()) arm->localPosition = rig.orbitHomeArm;
    rig.MountSearchLights();
}

bool EnsureCameraView(World& world, int view) {
    CamMgr* rig = world.FindObjectOfType<CamMgr>();
    if (!rig || !rig->shipRigid || !rig->mainCam) return false;
    if (view >= rig->camNum) return true;
    for (int step = 0; step < rig->camNum && rig->camID != view; ++step)
        rig->CamChange();
    return true;
}

}  // namespace dm::content
