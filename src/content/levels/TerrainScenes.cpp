#include "content/levels/TerrainScenes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "content/SeaLevel.h"
#include "content/models/Palette.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/levelgen/IslandsGen.h"
#include "game/state/ObjContainer.h"
#include "math/Angles.h"
#include "math/Noise.h"
#include "render/LineRenderer.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainData.h"

namespace dm::content {

namespace {

// The landscape: 6 km square round the origin, from the channel's floor to the hill tops.
constexpr float kHalfSize = 3000;
constexpr int kResolution = 257;
constexpr float kFloor = -45;    // the channel's and the sea's depth, below the far water planes
constexpr float kBottom = -55;   // the field's zero
constexpr float kTop = 80;       // the field's full height above its zero
constexpr float kHalfWidth = 200;  // of the channel
constexpr float kShelf = 40;     // metres from the water's edge down to the floor
constexpr float kBankRise = 90;  // metres inland to the top of the bank

struct Segment {
    Vec2 a, b;
};

// A sea bounded by a straight coast: the water lies where (p - point) · inward > 0.
struct Sea {
    Vec2 point, inward;
};

struct Landscape {
    std::vector<Segment> channel;
    std::vector<Sea> seas;
};

// A gate along the channel: where the ship lies, heading along it, the quay on its right.
struct GatePlace {
    Vec2 at;
    float yaw;
};

float DistanceToSegment(Vec2 p, const Segment& s) {
    const Vec2 ab = s.b - s.a;
    const float t = std::clamp(glm::dot(p - s.a, ab) / glm::dot(ab, ab), 0.f, 1.f);
    return glm::length(p - (s.a + t * ab));
}

// Metres from the water's edge, negative afloat.
float BeyondTheWater(const Landscape& l, Vec2 p) {
    float beyond = std::numeric_limits<float>::max();
    for (const Segment& s : l.channel) beyond = std::min(beyond, DistanceToSegment(p, s) - kHalfWidth);
    for (const Sea& sea : l.seas) beyond = std::min(beyond, -glm::dot(p - sea.point, sea.inward));
    return beyond;
}

float HeightAt(const Landscape& l, Vec2 p) {
    const float beyond = BeyondTheWater(l, p);
    if (beyond < -kShelf) return kFloor;
    if (beyond < 0) return kFloor * (-beyond / kShelf);
    const float bank = 22 * std::min(beyond / kBankRise, 1.f);
    const float hills = 35 * math::PerlinNoise(p.x / 900 + 11, p.y / 900 + 7) *
                        std::min(beyond / (3 * kBankRise), 1.f);
    return bank + hills;
}

GameObject& BuildLandscape(World& world, const Landscape& l) {
    auto data = std::make_shared<TerrainData>(kResolution, Vec2{2 * kHalfSize, 2 * kHalfSize},
                                              kTop - kBottom);
    data->SetHeights([&l](float x, float z) {
        return (HeightAt(l, {x - kHalfSize, z - kHalfSize}) - kBottom) / (kTop - kBottom);
    });
    GameObject& land = world.CreateObject("Landscape");
    land.tag = "Terrain";
    land.transform().SetPosition({-kHalfSize, kBottom, -kHalfSize});
    land.AddComponent<Terrain>(std::move(data));
    return land;
}

// The quay of a gate lies on the right-hand bank: the gate stands that far in from it.
GatePlace AlongBank(const Segment& s, float share, bool reversed = false) {
    const Vec2 along = glm::normalize(reversed ? s.a - s.b : s.b - s.a);
    const Vec2 right{along.y, -along.x};
    const Vec2 centre = s.a + share * (s.b - s.a);
    return {centre + right * (kHalfWidth - 60), glm::degrees(std::atan2(along.x, along.y))};
}

void BuildTerrainScene(World& world, const Landscape& l, std::span<const GatePlace> gates,
                       bool isNew) {
    World::CreationBatch batch(world);
    IslandsGen& builder = BuildLevelScene(world);
    builder.isTerrainLevel = true;
    builder.isTerrainLevelNew = isNew;
    builder.terrain = BuildLandscape(world, l).GetComponent<Terrain>();

    ObjContainer* registry = world.FindObjectOfType<ObjContainer>(true);
    for (std::size_t i = 0; i < gates.size(); ++i) {
        GameObject& gate = world.CreateObject("TerrainGate" + std::to_string(i));
        gate.transform().SetPositionAndRotation({gates[i].at.x, 0, gates[i].at.y},
                                                math::FromEuler(0, gates[i].yaw, 0));
        if (registry) registry->terrainGate.emplace_back(&gate);
    }

    // The way the channel runs, drawn as the level's course line.
    GameObject& course = world.CreateObject("CourseLine");
    LineRenderer& line = course.AddComponent<LineRenderer>();
    line.startWidth = line.endWidth = 4;
    line.startColor = line.endColor = Color{1, 0.85f, 0.2f, 0.6f};
    line.material = models::UnlitMaterial("CourseLine", {1, 0.85f, 0.2f, 0.6f});
    builder.lineRenderer = &line;
}

}  // namespace

void BuildTerrainSceneA(World& world) {
    Landscape l;
    l.channel = {{{-600, 0}, {300, 150}},   {{300, 150}, {900, -150}},
                 {{900, -150}, {1500, 100}}, {{1500, 100}, {2200, 0}},
                 {{1200, -40}, {1250, 800}}, {{1250, 800}, {1250, 1500}}};
    l.seas = {{{-400, 0}, {-1, 0}}, {{0, 1400}, {0, 1}}};
    const std::vector<GatePlace> gates{
        AlongBank(l.channel[0], 0.55f),        AlongBank(l.channel[4], 0.8f, true),
        AlongBank(l.channel[1], 0.6f),         AlongBank(l.channel[0], 0.9f),
        AlongBank(l.channel[3], 0.7f),         AlongBank(l.channel[2], 0.7f),
        AlongBank(l.channel[3], 0.3f),
    };
    BuildTerrainScene(world, l, gates, false);
}

void BuildTerrainSceneB(World& world) {
    Landscape l;
    l.channel = {{{-600, 0}, {400, -300}},   {{400, -300}, {1100, 100}},
                 {{1100, 100}, {1700, -200}}, {{1100, 100}, {1300, 900}}};
    l.seas = {{{-400, 0}, {-1, 0}}};
    const std::vector<GatePlace> gates{
        AlongBank(l.channel[0], 0.75f), AlongBank(l.channel[1], 0.6f),
        AlongBank(l.channel[2], 0.75f), AlongBank(l.channel[3], 0.8f),
    };
    BuildTerrainScene(world, l, gates, true);
}

}  // namespace dm::content
