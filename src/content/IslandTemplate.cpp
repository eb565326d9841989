// The island: the land object carries the generator, its mesh, renderer and collider, and is
// tagged as terrain so that a ship running onto it grounds. Four cardinal marks stand off its
// shore, north, east, south and west; each has a pillar that is always there, a day body (its
// topmark and a dark lantern) and a light (the lit lantern with a lamp) that the generator
// flashes at night in the mark's own rhythm.

#include "content/IslandTemplate.h"

#include <array>
#include <string>

#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Parts.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/levelgen/ProcIsland.h"
#include "physics/MeshCollider.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

namespace dm::content {

namespace {

namespace p = models::palette;

// The land: a field of 20 cells of 20 m, about 400 m across and up to 40 m high.
constexpr int kGridCells = 20;
constexpr float kCellMetres = 20;
constexpr float kReliefHeight = 40;
constexpr float kReliefScale = 6;      // grid cells per noise unit
constexpr float kOutlineScale = 0.8f;  // noise units per radian round the shore
constexpr int kPasses = 3;             // two smoothing passes between raising and meshing
constexpr int kCoastDetail = 4;        // drawn at 5 m, so the shore curves instead of stepping

constexpr float kMarkDistance = 240;  // metres from the centre, clear of the grid's edge
constexpr float kMarkHeight = 7;
constexpr float kMarkRadius = 0.8f;
constexpr float kLampRange = 80;

constexpr std::array<models::LandPaint, ProcIsland::kMaterialChoices> kLand{{
    {"IslandGrass", {0.30f, 0.42f, 0.22f}},
    {"IslandRock", {0.45f, 0.42f, 0.38f}},
    {"IslandHeath", {0.52f, 0.45f, 0.28f}},
}};

constexpr Color kCardinalYellow{0.93f, 0.76f, 0.10f};
constexpr Color kCardinalBlack{0.06f, 0.06f, 0.06f};

// The cone pair on top of each cardinal mark, by the quarter it guards: true where a cone
// points up (upper cone first).
struct Topmark {
    const char* name;
    bool upperUp, lowerUp;
    Vec3 place;
};
// In the order of the generator's lights: continuous (north), 3 (east), 6 and long (south), 9
// (west).
constexpr std::array<Topmark, ProcIsland::kMarks> kMarks{{
    {"North", true, true, {0, 0, kMarkDistance}},
    {"East", true, false, {kMarkDistance, 0, 0}},
    {"South", false, false, {0, 0, -kMarkDistance}},
    {"West", false, true, {-kMarkDistance, 0, 0}},
}};

void Cone(models::FlatMesh& m, float y, bool up, float size) {
    const Vec3 base{0, up ? y : y + size, 0}, tip{0, up ? y + size : y, 0};
    models::Frustum(m, base, tip, 0.5f * size, 0, 8);
}

struct MarkParts {
    GameObject* dayBody = nullptr;
    GameObject* light = nullptr;
};

// A pillar mark: black and yellow bands below a lantern, the topmark above it.
MarkParts BuildCardinalMark(World& world, GameObject& mark, const Topmark& top) {
    const float h = kMarkHeight, r = kMarkRadius;
    models::FlatMesh yellow, black;
    models::Frustum(black, {0, -1, 0}, {0, 0.2f * h, 0}, 1.6f * r, 1.4f * r, 10);  // the float
    // Bands as the quarter has them: black toward where the topmark's cones point (north
    // black over yellow, east black-yellow-black, and so on).
    const bool topBlack = top.upperUp, bottomBlack = !top.lowerUp;
    const bool middleBlack = topBlack != bottomBlack ? topBlack : !topBlack;
    const std::array<bool, 3> bandBlack{bottomBlack, middleBlack, topBlack};
    for (std::size_t i = 0; i < bandBlack.size(); ++i) {
        const float y0 = (0.2f + 0.2f * static_cast<float>(i)) * h, y1 = y0 + 0.2f * h;
        const float r0 = r * (1 - 0.05f * static_cast<float>(i)), r1 = r0 - 0.05f * r;
        models::Frustum(bandBlack[i] ? black : yellow, {0, y0, 0}, {0, y1, 0}, r0, r1, 10);
    }
    models::MeshObject(world, mark, "Pillar", yellow,
                       models::LitMaterial("MarkYellow", kCardinalYellow, 0.3f));
    models::MeshObject(world, mark, "PillarBands", black,
                       models::LitMaterial("MarkBlack", kCardinalBlack, 0.3f));

    const float lanternY = 0.8f * h, lanternSize = 0.5f * r;
    models::FlatMesh lantern;
    models::Box(lantern, {0, lanternY + lanternSize, 0},
                Vec3{0.6f * lanternSize, lanternSize, 0.6f * lanternSize});

    GameObject& day = world.CreateObject("DayBody", &mark.transform());
    models::FlatMesh cones;
    const float cone = 0.6f * r, topY = lanternY + 2.4f * lanternSize;
    Cone(cones, topY, top.lowerUp, cone);
    Cone(cones, topY + 1.2f * cone, top.upperUp, cone);
    models::MeshObject(world, day, "Topmark", cones,
                       models::LitMaterial("Topmark", kCardinalBlack, 0.3f));
    models::MeshObject(world, day, "Lantern", lantern,
                       models::LitMaterial("LanternDay", p::kGlassDay, 0.6f));

    // Off until the first night: the generator flashes it.
    GameObject& flash = world.CreateObject("Flash", &mark.transform());
    models::MeshObject(world, flash, "Lantern", lantern,
                       models::UnlitMaterial("LanternLit", p::kLightWhite));
    GameObject& lamp = world.CreateObject("Lamp", &flash.transform());
    lamp.transform().localPosition = {0, lanternY + lanternSize, 0};
    Light& light = lamp.AddComponent<Light>();
    light.type = LightType::Point;
    light.color = p::kLightWhite;
    light.range = kLampRange;
    flash.SetActive(false);
    return {&day, &flash};
}

GameObject& BuildIsland(World& world) {
    GameObject& land = world.CreateObject("ProcIsland");
    land.tag = "Terrain";
    land.AddComponent<MeshFilter>();
    land.AddComponent<MeshRenderer>();
    land.AddComponent<MeshCollider>();  // the generator gives it the land's triangles
    ProcIsland& island = land.AddComponent<ProcIsland>();
    island.m_Width = island.m_Length = kCellMetres;
    island.m_SegmentCount = kGridCells;
    island.interNum = kPasses;
    island.coastDetail = kCoastDetail;
    island.m_Height = kReliefHeight;
    island.k_Perlin = kReliefScale;
    island.r_Perlin = kOutlineScale;
    island.materials = models::DayAndNightLand(kLand);

    for (std::size_t i = 0; i < kMarks.size(); ++i) {
        GameObject& mark =
            world.CreateObject(std::string("Mark") + kMarks[i].name, &land.transform());
        mark.transform().localPosition = kMarks[i].place;
        const MarkParts parts = BuildCardinalMark(world, mark, kMarks[i]);
        island.flash[i] = parts.light;
        island.markBase.emplace_back(parts.dayBody);
    }
    return land;
}

}  // namespace

Template IslandTemplate() {
    return Template("ProcIsland", [](World& world) -> GameObject& { return BuildIsland(world); });
}

}  // namespace dm::content
