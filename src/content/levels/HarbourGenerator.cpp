#include "content/levels/HarbourGenerator.h"

#include <array>
#include <string>
#include <vector>

#include "content/levels/HarbourKit.h"
#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Parts.h"
#include "content/models/Scenery.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/levelgen/IslandsGen.h"
#include "game/levelgen/ProcHarbour.h"
#include "nav/NavMeshObstacle.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

namespace dm::content {

namespace {

using models::FlatMesh;

constexpr const char* kTerrainTag = "Terrain";

constexpr std::array<models::LandPaint, ProcHarbour::kMaterialChoices> kLand{{
    {"HarbourGrass", {0.33f, 0.46f, 0.24f}},
    {"HarbourMeadow", {0.50f, 0.52f, 0.30f}},
    {"HarbourHeath", {0.47f, 0.42f, 0.31f}},
}};

constexpr float kMarkHeight = 5;
// Stretched pieces are built along z from -1 to 1 and 1 across: the stretch scales them ten
// times across and to their length along.
constexpr float kRubbleTop = 0.25f, kRubbleFoot = -0.95f;  // 2.5 m over, 9.5 m under water
constexpr float kRubbleCrown = 0.4f;                       // the crown's share of the foot
constexpr Color kRubble{0.47f, 0.46f, 0.44f};
constexpr float kLaneRadius = 20;  // a keep-out sphere, before the ships' own radius

// The quay along the basin's northern rim and the ships that lie at it.
constexpr float kNorthQuayHalf = 800;
constexpr float kNorthQuayDepth = 30;
constexpr float kMooringStep = 550;  // room for the longest ships end to end
constexpr float kMooredToFace = 20;

Template Mark(const char* name, models::MarkSide side) {
    return Template(name, [name, side](World& w) -> GameObject& {
        GameObject& mark = w.CreateObject(name);
        models::BuildBuoyModel(w, mark, side, kMarkHeight);
        return mark;
    });
}

// A rock revetment the stretch lays between two points: it grounds a ship as the land does.
Template Rubble(const char* name) {
    return Template(name, [name](World& w) -> GameObject& {
        GameObject& piece = w.CreateObject(name);
        piece.tag = kTerrainTag;
        piece.AddComponent<CapsuleCollider>(1.f, 2.f, CapsuleCollider::Direction::Z);
        FlatMesh body;
        const float half = 0.5f * (kRubbleTop - kRubbleFoot);
        models::TaperedBox(body, {0, kRubbleFoot + half, 0}, {1, half, 1}, {0, 0},
                           {kRubbleCrown, 1});
        models::MeshObject(w, piece, "Rubble", body,
                           models::LitMaterial("Revetment", kRubble, 0.05f));
        return piece;
    });
}

Template LaneSphere() {
    return Template("NoEnter", [](World& w) -> GameObject& {
        GameObject& sphere = w.CreateObject("NoEnter");
        sphere.AddComponent<NavMeshObstacle>(kLaneRadius);
        return sphere;
    });
}

void NorthQuay(World& world, GameObject& root) {
    harbour::Kit kit{world, root};
    harbour::Block(kit, harbour::Wall::Quay, {0, -kNorthQuayDepth / 2},
                   {2 * kNorthQuayHalf, kNorthQuayDepth});
    // Heading west, starboard side to the quay.
    for (float x = -kMooringStep; x <= kMooringStep; x += kMooringStep) {
        harbour::MooredShip(kit, {x, -kNorthQuayDepth - kMooredToFace}, -90, kMooredToFace, true);
    }
}

}  // namespace

GameObject& BuildProcHarbour(World& world, GameObject& gate, IslandsGen& builder) {
    GameObject& root = world.CreateObject("ProcHarbour");
    root.tag = kTerrainTag;
    root.AddComponent<MeshFilter>();
    root.AddComponent<MeshRenderer>();
    root.AddComponent<MeshCollider>();
    ProcHarbour& harbour = root.AddComponent<ProcHarbour>();
    harbour.materials = models::DayAndNightLand(kLand);
    harbour.leftTemplate = Mark("ChannelMarkPort", models::MarkSide::Port);
    harbour.rightTemplate = Mark("ChannelMarkStarboard", models::MarkSide::Starboard);
    harbour.borderTemplateL = Rubble("ChannelBorderL");
    harbour.borderTemplateR = Rubble("ChannelBorderR");
    harbour.capsuleTemplate = Rubble("CoastSegment");
    harbour.noEnterSphere = LaneSphere();
    harbour.gateBase = &gate;
    harbour.islandsGen = &builder;
    harbour.noEnterRight = &world.CreateObject("NoEnterRight", &root.transform());
    harbour.noEnterLeft = &world.CreateObject("NoEnterLeft", &root.transform());
    NorthQuay(world, root);
    root.SetActive(false);
    builder.procHarbour = &root;
    return root;
}

}  // namespace dm::content
