#include "content/SeaLevel.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "content/EngineRoom.h"
#include "content/HazardTemplates.h"
#include "content/IslandTemplate.h"
#include "content/SeaScene.h"
#include "content/TugHud.h"
#include "content/TugTemplate.h"
#include "content/camera/CameraRig.h"
#include "content/levels/HarbourGenerator.h"
#include "content/levels/HarbourKit.h"
#include "content/levels/LevelPieces.h"
#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Parts.h"
#include "content/models/Scenery.h"
#include "content/sea/GerstnerSurface.h"
#include "content/sea/OceanPanel.h"
#include "content/sea/OpenSea.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/camera/CamMgr.h"
#include "game/level/DepartureTrigger.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/level/TargetGate.h"
#include "game/levelgen/IslandsGen.h"
#include "game/sea/WaveGenerator.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "game/tug/Tug3D.h"
#include "game/tug/TugTrigger.h"
#include "content/panels/PanelKit.h"
#include "physics/SphereCollider.h"
#include "math/Angles.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "ui/Rect.h"

namespace dm::content {

namespace {

namespace p = models::palette;
using models::FlatMesh;

constexpr Vec3 kShipStart{0, 0, -600};
constexpr Vec3 kGatePlace{300, 0, 1000};
constexpr Vec3 kDepartureLine{0, 1.5f, -300};
constexpr Vec3 kIslandPlace{-750, 0, -150};
// The first level's circle, nearer than the second's (which that level moves onto the gate).
constexpr Vec3 kTargetCirclePlace{150, 1.5f, 250};

using harbour::kQuayDepth;
using harbour::kQuayFace;
using harbour::kQuayFoot;
using harbour::kQuayHalfLength;
using harbour::kQuayTop;
static_assert(kQuayFace == IslandsGen::kBerthOffset, "a departing ship lies against the quay");
constexpr float kTargetRadius = 150;  // the first levels' circle, as the director checks it
constexpr float kRimHeight = 2.5f;     // the circle's upright band, above the calm sea's ripples
constexpr float kLineHalfWidth = 800;
constexpr float kSeaBedDepth = -60;
// The tugs are called as the ship comes within these of the berth; the far call is for wind.
constexpr float kTugCallRadius = 400;
constexpr float kTugFarCallRadius = 550;
constexpr std::size_t kIcebergCapacity = 22;  // twenty asked for, and up to two more
constexpr float kBuildingsDensity = 0.3f;     // at full quality

// A mark that keeps its size in the world however its parent is scaled: the target circle
// under the marker that the ship's set-up sizes to the ship.
class FixedWorldScale : public Component {
public:
    void LateUpdate() override {
        const Transform* parent = transform().parent();
        if (!parent) return;
        const Vec3 s = parent->lossyScale();
        auto inverse = [](float v) { return std::abs(v) > 1e-6f ? 1 / v : 1.f; };
        transform().localScale = {inverse(s.x), inverse(s.y), inverse(s.z)};
    }
};

// A block of a sandbox chart: a unit cube the chart scales, solid to the sea bed.
Template SandBlockTemplate() {
    return Template("SandBlock", [](World& world) -> GameObject& {
        GameObject& block = world.CreateObject("SandBlock");
        block.tag = "Terrain";
        block.AddComponent<BoxCollider>(Vec3{1, 1, 1});
        FlatMesh body;
        models::Box(body, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        models::MeshObject(world, block, "Body", body,
                           models::LitMaterial("Block", {0.62f, 0.61f, 0.58f}, 0.1f));
        return block;
    });
}

// A flat outline on the water, `halfX` by `halfZ`, `width` wide: the berth frame's sprite.
FlatMesh Outline(float halfX, float halfZ, float width, float y) {
    FlatMesh m;
    auto strip = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) { m.QuadOut(a, b, c, d, {a.x, y - 1, a.z}); };
    const float ix = halfX - width, iz = halfZ - width;
    strip({-halfX, y, -halfZ}, {-halfX, y, halfZ}, {-ix, y, halfZ}, {-ix, y, -halfZ});
    strip({ix, y, -halfZ}, {ix, y, halfZ}, {halfX, y, halfZ}, {halfX, y, -halfZ});
    strip({-ix, y, iz}, {-ix, y, halfZ}, {ix, y, halfZ}, {ix, y, iz});
    strip({-ix, y, -halfZ}, {-ix, y, -iz}, {ix, y, -iz}, {ix, y, -halfZ});
    return m;
}

FlatMesh Ring(float radius, float width, float y, int segments) {
    FlatMesh m;
    const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = a0 + step;
        const Vec3 o0{std::sin(a0), 0, std::cos(a0)}, o1{std::sin(a1), 0, std::cos(a1)};
        const Vec3 lift{0, y, 0};
        m.QuadOut(lift + o0 * (radius - width), lift + o0 * radius, lift + o1 * radius,
                  lift + o1 * (radius - width), {0, y - 1, 0});
    }
    return m;
}

// A low upright band round the ring's outer edge, faced both ways: seen edge-on from far
// off a flat ring thins to under a pixel and breaks into dashes, a band stays one line.
FlatMesh RimBand(float radius, float height, float y, int segments) {
    FlatMesh m;
    const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = a0 + step;
        const Vec3 o0{std::sin(a0), 0, std::cos(a0)}, o1{std::sin(a1), 0, std::cos(a1)};
        const Vec3 low{0, y, 0}, high{0, y + height, 0};
        const Vec3 p0 = low + o0 * radius, p1 = low + o1 * radius;
        const Vec3 q0 = high + o0 * radius, q1 = high + o1 * radius;
        m.QuadOut(p0, q0, q1, p1, Vec3{0, y + height / 2, 0});  // facing out from the centre
        m.QuadOut(p0, q0, q1, p1, (o0 + o1) * (2 * radius));    // and facing in
    }
    return m;
}

struct Gate {
    GameObject* gate = nullptr;
    Transform* berth = nullptr;
    GameObject* drawn = nullptr;
    std::vector<Transform*> tugs;
    Tug3D* tugBlue = nullptr;
    Tug3D* tugYellow = nullptr;
    std::vector<TugTrigger*> triggers;
};

TugTrigger& TugCall(World& world, Transform& gate, const char* name, float radius, bool far) {
    GameObject& o = world.CreateObject(name, &gate);
    SphereCollider& volume = o.AddComponent<SphereCollider>(radius);
    volume.SetTrigger(true);
    volume.SetEnabled(false);  // until the level is laid out
    TugTrigger& trigger = o.AddComponent<TugTrigger>();
    trigger.volume = &volume;
    trigger.isFarTrigger = far;
    trigger.tugHorn = &panel::Sound(o, "tug_horn", false);
    return trigger;
}

Gate BuildGate(World& world) {
    Gate g;
    GameObject& gate = world.CreateObject("TargetGate");
    gate.transform().SetPosition(kGatePlace);
    gate.AddComponent<BoxCollider>(
        Vec3{kQuayDepth, kQuayTop - kQuayFoot, 2 * kQuayHalfLength},
        Vec3{kQuayFace + kQuayDepth / 2, (kQuayTop + kQuayFoot) / 2, 0});
    TargetGate& component = gate.AddComponent<TargetGate>();
    component.gateFrame = &gate.transform();
    g.gate = &gate;

    GameObject& drawn = world.CreateObject("GateMesh", &gate.transform());
    harbour::DrawBerthQuay(world, drawn);
    g.drawn = &drawn;

    GameObject& berth = world.CreateObject("TargetFrame", &gate.transform());
    models::MeshObject(world, berth, "Outline", Outline(kQuayFace, 160, 2.5f, 0.4f),
                       models::UnlitMaterial("BerthFrame", {1.f, 0.85f, 0.2f, 0.75f}));
    g.berth = &berth.transform();

    // The tugs wait off the berth, bow and stern, heading out from the quay.
    for (float z : {110.f, -110.f}) {
        const bool blue = z > 0;
        GameObject& tug = world.Instantiate(TugTemplate(blue), &gate.transform());
        tug.transform().localPosition = {-90, 0, z};
        tug.transform().localRotation = math::FromEuler(0, -90, 0);
        g.tugs.push_back(&tug.transform());
        (blue ? g.tugBlue : g.tugYellow) = tug.GetComponent<Tug3D>();
    }
    // The far call hangs under the near one: the display's tug start trigger is both.
    TugTrigger& near = TugCall(world, gate.transform(), "TugTrigger", kTugCallRadius, false);
    g.triggers.push_back(&near);
    g.triggers.push_back(&TugCall(world, near.transform(), "TugTriggerFar", kTugFarCallRadius, true));
    return g;
}

// The circle of the first levels, with the marker the ship's set-up sizes; the circle keeps
// the radius the director checks.
Transform& BuildTargetCircle(World& world, GameDisp& display) {
    GameObject& circle = world.CreateObject("TargetCircle");
    circle.transform().SetPosition(kTargetCirclePlace);
    GameObject& marker = world.CreateObject("TargetMarker", &circle.transform());
    display.target = &marker.AddComponent<ui::Rect>();
    const auto ringMaterial = models::UnlitMaterial("TargetRing", {1.f, 0.55f, 0.1f, 0.7f});
    GameObject& ring =
        models::MeshObject(world, marker, "Ring", Ring(kTargetRadius, 4, 0, 72), ringMaterial);
    ring.AddComponent<FixedWorldScale>();
    models::MeshObject(world, ring, "Rim", RimBand(kTargetRadius, kRimHeight, 0, 72), ringMaterial);
    return circle.transform();
}

// The line across the fairway, marked by buoys: red to the west, green to the east.
Transform& BuildDepartureLine(World& world) {
    GameObject& line = world.CreateObject("DepartureLine");
    line.transform().SetPosition(kDepartureLine);
    BoxCollider& volume = line.AddComponent<BoxCollider>(Vec3{2 * kLineHalfWidth, 60, 8});
    volume.SetTrigger(true);
    line.AddComponent<DepartureTrigger>();
    for (float x = -kLineHalfWidth; x <= kLineHalfWidth; x += 100) {
        GameObject& buoy = world.CreateObject("LineBuoy", &line.transform());
        buoy.transform().localPosition = {x, -1.5f, 0};
        models::BuildBuoyModel(world, buoy, x < 0 ? models::MarkSide::Port : models::MarkSide::Starboard,
                               4);
    }
    return line.transform();
}

// A low island with a sandy shore shelving into the sea: land the ship grounds on.
GameObject& BuildIsland(World& world) {
    GameObject& island = world.CreateObject("Island");
    island.tag = "Terrain";
    island.transform().SetPosition(kIslandPlace);
    constexpr int kRings = 9, kSegments = 28;
    constexpr float kRadius = 300;
    // r from 0 (the summit) to 1 (the sea bed): a rounded hill, then a shore shelving
    // steadily down; land out to about 130 m, a keel touches at about 150 m.
    auto height = [](float r) {
        constexpr float kBrow = 0.35f, kBrowHeight = 8;
        if (r <= kBrow) return 20 - (20 - kBrowHeight) * (r / kBrow) * (r / kBrow);
        return kBrowHeight + (kSeaBedDepth - kBrowHeight) * (r - kBrow) / (1 - kBrow);
    };
    models::Rng rng(7);
    std::vector<Vec3> vertices{{0, height(0), 0}};
    for (int ring = 1; ring <= kRings; ++ring) {
        const float r = static_cast<float>(ring) / kRings;
        for (int s = 0; s < kSegments; ++s) {
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            const float wobble = ring == kRings ? 1.f : rng.Range(0.85f, 1.15f);
            const float reach = kRadius * r * wobble;
            vertices.push_back({std::sin(a) * reach, height(r) + (ring < kRings ? rng.Range(-1.5f, 1.5f) : 0),
                                std::cos(a) * reach * 0.8f});
        }
    }
    std::vector<std::uint32_t> indices;
    auto at = [](int ring, int s) {
        return static_cast<std::uint32_t>(1 + (ring - 1) * kSegments + (s % kSegments));
    };
    for (int s = 0; s < kSegments; ++s) indices.insert(indices.end(), {0, at(1, s), at(1, s + 1)});
    for (int ring = 1; ring < kRings; ++ring) {
        for (int s = 0; s < kSegments; ++s) {
            indices.insert(indices.end(), {at(ring, s), at(ring + 1, s), at(ring + 1, s + 1)});
            indices.insert(indices.end(), {at(ring, s), at(ring + 1, s + 1), at(ring, s + 1)});
        }
    }
    FlatMesh under, shore, grass;
    const std::array<float, 2> levels{-1.f, 3.f};
    const std::array<FlatMesh*, 3> bands{&under, &shore, &grass};
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        // Wound to face up and out.
        models::SplitByHeight(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]],
                              levels, bands);
    }
    models::MeshObject(world, island, "Seabed", under, models::LitMaterial("Shoal", {0.42f, 0.40f, 0.30f}));
    models::MeshObject(world, island, "Shore", shore, models::LitMaterial("Sand", {0.86f, 0.78f, 0.56f}));
    models::MeshObject(world, island, "Grass", grass, models::LitMaterial("Grass", {0.30f, 0.45f, 0.22f}));
    island.AddComponent<MeshCollider>(std::move(vertices), std::move(indices));
    return island;
}

void BuildSeaBed(World& world) {
    GameObject& bed = world.CreateObject("SeaBed");
    bed.tag = "Terrain";
    bed.AddComponent<BoxCollider>(Vec3{20000, 10, 20000}, Vec3{0, kSeaBedDepth - 5, 0});
}

// The tugs answer the display's controls and the level builder's side; the triggers call them.
void WireTugs(World& world, ObjContainer& registry, GameDisp& display, IslandsGen& builder,
              const Gate& gate) {
    Tug3D& blue = *gate.tugBlue;
    Tug3D& yellow = *gate.tugYellow;
    WireTugHud(BuildTugHud(world, display, *registry.canvas), blue, yellow);
    // One engine note for both, pitched to the busier tug.
    AudioSource& engine = panel::Sound(world.CreateObject("TugSounds"), "tug_engine", true);
    for (Tug3D* tug : {&blue, &yellow}) {
        tug->gameDisp = &display;
        tug->islandsGen = &builder;
        tug->tugEngine = &engine;
    }
    display.tugBlue = &blue.gameObject();
    display.tugYellow = &yellow.gameObject();
    display.tugStartTrigger = &gate.triggers.front()->gameObject();
    for (TugTrigger* trigger : gate.triggers) {
        trigger->tugBlue = &blue;
        trigger->tugYellow = &yellow;
        trigger->gameDisp = &display;
    }
    display.tugControlOff = [master = Ref<Tug3D>(&blue)] {
        if (Tug3D* t = master.get()) t->ControlOff();
    };
}

}  // namespace

IslandsGen& BuildLevelScene(World& world, bool withOceanPanel) {
    ObjContainer& registry = AddRegistry(world);
    const OpenSea sea = BuildOpenSea(world, registry);
    GameDisp& display = BuildConsole(world, registry);
    const GameManager* gm = GameManager::instance();
    CameraRigOptions rig;
    rig.engineRoom = BuildEngineRoom(world, gm ? gm->shipInd : 0);
    CamMgr& camera = BuildCameraRig(world, registry, rig);


    const Gate gate = BuildGate(world);
    Transform& circle = BuildTargetCircle(world, display);
    Transform& line = BuildDepartureLine(world);
    BuildSeaBed(world);
    GameObject& start = world.CreateObject("ShipStart");
    start.transform().SetPosition(kShipStart);

    display.gateBase = gate.gate;
    if (Indicator* indicator = world.FindObjectOfType<Indicator>(true)) {
        indicator->target = &circle;
        indicator->targetGate = &gate.gate->transform();
        indicator->departureExit = &line;
        // The sea calms near the goal as the ship's wind does: both read the indicator.
        if (sea.waves) {
            sea.waves->waveFactor = [ind = Ref<Indicator>(indicator)] {
                return ind ? ind->k_wave : 1.f;
            };
        }
    }

    IslandsGen& builder = world.CreateObject("IslandsGen").AddComponent<IslandsGen>();
    builder.target = &circle;
    builder.targetGate = gate.gate;
    builder.targetFrame = gate.berth;
    builder.gateMesh = gate.drawn;
    builder.departureExit = &line;
    builder.shipStart = &start.transform();
    builder.fixedLevelsPref = LevelPieces();
    builder.boxTemplate = SandBlockTemplate();
    builder.islandTemplate = IslandTemplate();
    builder.icebergTemplate = IcebergTemplate();
    builder.icebergs.resize(kIcebergCapacity);
    builder.buildingsDensity = kBuildingsDensity;
    for (Transform* tug : gate.tugs) builder.tugs.emplace_back(tug);
    WireTugs(world, registry, display, builder, gate);
    BuildProcHarbour(world, *gate.gate, builder);
    Ref<GerstnerSurface> ocean;
    if (withOceanPanel && registry.canvas) {
        ocean = BuildOceanPanel(world, sea, *registry.canvas).ocean->GetComponent<GerstnerSurface>();
    }
    builder.shipHandOver = [sea, cameraRig = Ref<CamMgr>(&camera), ocean](ShipNew& ship) {
        sea.HandOver(ship);
        if (CamMgr* c = cameraRig.get()) HandShipToCamera(*c, ship);
        if (GerstnerSurface* surface = ocean.get()) surface->follow = &ship.transform();
    };
    return builder;
}

void BuildSeaLevel(World& world) {
    World::CreationBatch batch(world);
    IslandsGen& builder = BuildLevelScene(world, true);
    builder.firstLevelsScenery.emplace_back(&BuildIsland(world));
}

}  // namespace dm::content
