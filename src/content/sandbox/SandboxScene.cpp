#include "content/sandbox/SandboxScene.h"

#include "content/panels/PanelKit.h"
#include "content/sandbox/ChartKit.h"
#include "content/sandbox/SandboxPanels.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/sandbox/SandMgr.h"
#include "game/sandbox/SandShip.h"
#include "physics/Layers.h"
#include "physics2d/Collider2D.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "ui/Canvas.h"
#include "ui/Rect.h"

namespace dm::content {

namespace {

constexpr Color kChartBlue{0.1f, 0.23f, 0.35f, 1};
constexpr Color kTargetLine{1, 0.62f, 0.15f, 1};
constexpr Color kTargetArea{1, 0.62f, 0.15f, 0.16f};
constexpr Color kClearWater{0.55f, 0.8f, 1, 0.16f};
constexpr Color kMarkerIdle{1, 1, 1, 0.5f};
constexpr Color kSideMark{1, 0.85f, 0.2f, 1};
constexpr Color kBlockOn{0.95f, 0.8f, 0.35f, 0.95f};
constexpr Color kBlockOff{0.62f, 0.6f, 0.55f, 0.95f};
constexpr float kStartSize = 450;  // half the chart's height in view at the start
constexpr float kChartZ = SandMgr::kChartZ;

Camera& ChartCamera(World& world) {
    GameObject& eye = world.CreateObject("Main Camera");
    eye.tag = Camera::kMainCameraTag;
    eye.transform().SetPosition({0, 0, SandMgr::kCameraZ});
    Camera& camera = eye.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = kStartSize;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kChartBlue;
    camera.farClipPlane = 400;
    camera.cullingMask = layers::kAllButSky;
    // The hull on the marker is lit from the eye, so its decks read as from a chart table.
    GameObject& lamp = world.CreateObject("ChartLight", &eye.transform());
    lamp.AddComponent<Light>().intensity = 1.1f;
    return camera;
}

// The target at the origin: its square the blocks keep off, its frame and the arrow of the
// berth's heading; the picture on it keeps its way up while the target turns.
void Target(World& world, SandMgr& mgr) {
    GameObject& target = world.CreateObject("Target");
    target.transform().SetPosition({0, 0, kChartZ + 0.5f});
    target.layer = layers::NameToLayer(SandMgr::kTargetLayer);
    target.AddComponent<BoxCollider2D>(Vec2{chart::kTargetSide, chart::kTargetSide});
    chart::Rectangle(world, target, "TargetArea", {0, 0}, Vec2{chart::kTargetSide}, 0.2f,
                     chart::Paint("TargetArea", kTargetArea));
    chart::Frame(world, target, "TargetFrame", Vec2{chart::kTargetSide}, 4, 0.1f,
                 chart::Paint("TargetFrame", kTargetLine));
    chart::Rectangle(world, target, "TargetHeading", {0, 30}, {6, 50}, 0,
                     chart::Paint("TargetHeading", kTargetLine));
    GameObject& picture = world.CreateObject("TargetPicture", &target.transform());
    chart::Ring(world, picture, "TargetRing", 14, 4, 0, chart::Paint("TargetRing", kTargetLine));
    mgr.targetAssy = &target;
    mgr.spriteAssy = &picture;
}

// The player's ship: the clear water it needs, the tinted plate of its hull, the hull itself
// (the ship chosen in the menu, set by the marker at start) and the mark of its berthing side.
SandShip& Marker(World& world, SandMgr& mgr) {
    GameObject& root = world.CreateObject("SandShip");
    root.transform().SetPosition({SandMgr::kNewShipX, 0, kChartZ});
    SandShip& own = root.AddComponent<SandShip>();
    own.shipCollider = &root.AddComponent<CircleCollider2D>(SandShip::kMinLength / 4);
    // A disc of 1.25 across: scaled by a fifth of two lengths it covers the collider's circle.
    own.clearArea = &chart::Disc(world, root, "ClearArea", 0.625f, 0.4f,
                                 chart::Paint("ClearWater", kClearWater));
    MeshRenderer& plate = chart::Hull(world, root, "Silhouette", 1, 1, 0.2f,
                                      chart::Paint("Marker", kMarkerIdle), true);
    plate.transform().SetLocalEulerAngles({0, 0, 90});  // the plate's bow (+x) up the chart
    own.silhouette = &plate.transform();
    GameObject& hull = world.CreateObject("Hull", &root.transform());
    hull.transform().localPosition = {0, 0, -1};
    own.hullHolder = &hull.transform();
    // The berthing side: a bar along the side that will lie against the quay.
    own.shipPort = &chart::Rectangle(world, root, "PortMark", {-22, 0}, {5, 60}, -2,
                                     chart::Paint("Side", kSideMark))
                        .gameObject();
    own.shipStbd = &chart::Rectangle(world, root, "StbdMark", {22, 0}, {5, 60}, -2,
                                     chart::Paint("Side", kSideMark))
                        .gameObject();
    mgr.sandShip = &own;
    mgr.shipCollider = own.shipCollider;
    mgr.shipSprite = &plate;
    return own;
}

}  // namespace

void BuildSandboxScene(World& world) {
    World::CreationBatch batch(world);
    Camera& camera = ChartCamera(world);
    GameObject& chartRoot = world.CreateObject("Chart");
    chartRoot.transform().SetPosition({0, 0, kChartZ + 1});
    chart::Grid(world, chartRoot);

    GameObject& manager = world.CreateObject("SandMgr");
    SandMgr& mgr = manager.AddComponent<SandMgr>();
    mgr.mainCamera = &camera;
    mgr.boxTemplate = chart::BlockTemplate();
    mgr.shipTemplate = chart::ShipMarkerTemplates();
    for (const ShipParticulars& p : ShipCatalog()) {
        mgr.shipType.emplace_back(p.name);
        mgr.shipSprites.emplace_back();
    }
    mgr.spriteOn = chart::Paint("BlockOn", kBlockOn);
    mgr.spriteOff = chart::Paint("BlockOff", kBlockOff);
    mgr.clickAudio = &panel::Sound(manager, "click", false);

    Target(world, mgr);
    SandShip& own = Marker(world, mgr);
    ui::Rect& canvas = *ui::CreateCanvas(world, "SandboxCanvas").rect();
    BuildSandboxPanels(world, canvas, mgr, own);
}

}  // namespace dm::content
