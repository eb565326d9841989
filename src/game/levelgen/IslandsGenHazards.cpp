// The hazards and the scenery a level gets once it is laid out: icebergs that drift before the
// level's wind, buildings on the flat quay land of harbour levels, and sea mines round the ship.
// Every random draw is made in a fixed order, so a seed always gives the same level.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Transform.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/levelgen/IslandsGen.h"
#include "game/state/GameManager.h"
#include "math/Angles.h"
#include "math/MathUtil.h"
#include "physics/ConstantForce.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "render/MeshRenderer.h"

namespace dm {

namespace {

const Vec3 kDown{0, -1, 0};
const Quat kUnrotated{1, 0, 0, 0};

// Icebergs wait out of sight, 2 km apart, until each has found its spot.
constexpr Vec3 kIcebergPark{-10000, 0, -5000};
constexpr float kIcebergParkStep = 2000;
constexpr float kIcebergMassMin = 75, kIcebergMassMax = 250;
constexpr float kIcebergScaleMin = 0.75f, kIcebergScaleMax = 1.25f;  // times the mass
constexpr float kIcebergProbeHeight = 2000;
constexpr float kIcebergSink = 0.5f;  // of its height above its origin
constexpr int kIcebergTries = 100;
constexpr int kIcebergMaxOverlaps = 1;  // the spot may touch one collider, not two
// Open sea: anywhere on a 6 km square round the origin, on whole metres.
constexpr int kOpenSeaHalfSpan = 3000;
// Harbour levels: out at sea, either in the approach south of the coast or on a far ring.
constexpr int kApproachMin = 100, kApproachMax = 5000;
constexpr float kApproachZ = -4000;
constexpr float kRingMin = 7000, kRingMax = 9000;
constexpr float kDriftRMin = 1, kDriftRMax = 1.5f;
constexpr float kCalmDrift = 0.1f;  // added to the storm strength: even calm water drifts ice
constexpr int kDriftSpread = 30;    // degrees either side of the wind, [-30, 30)

constexpr std::int32_t kFirstHarbourLevel = 26;
constexpr std::int32_t kLastOpenSeaLevel = kFirstHarbourLevel - 1;
// The building grid starts further north as the harbours grow.
constexpr float kBuildingRowFirst = -1400, kBuildingRowRise = 600;
constexpr float kBuildingRowLevels = 33;
constexpr std::int32_t kBuildingCell = IslandsGen::kBuildingCell;
constexpr float kCellHalf = 0.5f * kBuildingCell;
constexpr float kGroundProbeHeight = 500;
constexpr float kGroundMin = 8, kGroundMax = 10;  // the quay land, not the hills or the water
// The physics library places a ray's hit on a box a tenth of a millimetre or so either side of
// the face; land standing exactly at a bound must not fall out of the band by that.
constexpr float kGroundSlack = 0.001f;
constexpr int kBuildingTurns = 4;  // quarter turns
constexpr float kQuarterTurn = 90;

constexpr int kMineDistMin = 200, kMineDistMax = 5000;
constexpr float kMineProbeDepth = -5;
constexpr float kMineProbeRadius = 3;

PhysicsWorld* PhysicsOf(const World& world) {
    return PhysicsWorld::Of(world);
}

}  // namespace

Routine IslandsGen::IcebergsSet() {
    GameManager* gm = GameManager::instance();
    const std::int32_t level = gm ? gm->levelDiff : 0;
    const bool sandbox = gm && gm->isSandBox;
    const std::size_t count = icebergTemplate ? static_cast<std::size_t>(std::max(iceNum, 0)) : 0;
    if (icebergs.size() < count) icebergs.resize(count);

    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 park = kIcebergPark + Vec3{0, 0, kIcebergParkStep * static_cast<float>(i)};
        GameObject& berg = world().Instantiate(icebergTemplate, park, Random::rotationUniform());
        icebergs[i] = &berg;
        const float m = Random::Range(kIcebergMassMin, kIcebergMassMax);
        if (Rigidbody* body = berg.GetComponent<Rigidbody>()) body->SetMass(m);
        const float sx = m * Random::Range(kIcebergScaleMin, kIcebergScaleMax);
        const float sy = m * Random::Range(kIcebergScaleMin, kIcebergScaleMax);
        const float sz = m * Random::Range(kIcebergScaleMin, kIcebergScaleMax);
        berg.transform().localScale = {sx, sy, sz};
    }

    co_await next_frame();

    // Buildings stand on harbour land only; a sandbox chart has none, whatever level the menu
    // last held.
    if (!isTerrainLevel && !sandbox && level > kLastOpenSeaLevel) BuildingsSet();

    const bool openSea = level < kFirstHarbourLevel || sandbox || isTerrainLevel;
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* berg = icebergs[i].get();
        if (!berg) continue;
        Transform& t = berg->transform();
        for (MeshRenderer* r : berg->GetComponentsInChildren<MeshRenderer>(true))
            r->SetEnabled(true);

        // Half its height goes under water.
        float top = 0;
        if (PhysicsWorld* physics = PhysicsOf(world())) {
            const Vec3 probe = t.position() + Vec3{0, kIcebergProbeHeight, 0};
            if (const auto hit = physics->Raycast(probe, kDown)) top = hit->point.y;
        }
        t.SetPosition(t.position() + Vec3{0, -kIcebergSink * top, 0});

        const Transform& footprint = t.childCount() > 0 ? *t.GetChild(0) : t;
        bool placed = false;
        for (int attempt = 0; attempt < kIcebergTries && !placed; ++attempt) {
            const float y = footprint.position().y;
            Vec3 p{0, y, 0};
            if (openSea) {
                const int x = Random::Range(-kOpenSeaHalfSpan, kOpenSeaHalfSpan);
                const int z = Random::Range(-kOpenSeaHalfSpan, kOpenSeaHalfSpan);
                p = {static_cast<float>(x), y, static_cast<float>(z)};
            } else {
                // All five draws every time, whichever way the berg goes.
                const int reach = Random::Range(kApproachMin, kApproachMax);
                const float r = Random::Range(kRingMin, kRingMax);
                const float alpha = Random::Range(-kPi / 2, kPi / 2);
                const bool inApproach = Random::value() > 0.5f;
                const float half = static_cast<float>(reach) / 2;
                const float across = Random::Range(-half, half);
                p = inApproach ? Vec3{across, y, kApproachZ - static_cast<float>(reach)}
                               : Vec3{r * std::sin(alpha), y, -r * std::cos(alpha)};
            }
            icebergPos = p;
            PhysicsWorld* physics = PhysicsOf(world());
            const int overlaps = physics
                                     ? physics->OverlapBoxCount(p, 0.5f * footprint.lossyScale(),
                                                                footprint.rotation())
                                     : 0;
            if (overlaps <= kIcebergMaxOverlaps) {
                t.SetPosition({p.x, t.position().y, p.z});
                placed = true;
            }
        }
        if (!placed) continue;  // parked, in sight, without drift

        const Ref<GameObject> placedBerg = berg;
        co_await next_frame();
        GameObject* drifting = placedBerg.get();
        if (!drifting) continue;
        const Rigidbody* body = drifting->GetComponent<Rigidbody>();
        ConstantForce* drift = drifting->GetComponent<ConstantForce>();
        const float m = body ? body->mass() : 0.f;
        const float R = Random::Range(kDriftRMin, kDriftRMax);
        const GameDisp* display = GameDisp::instance();
        const float wind = display ? display->realWindDirStart : 0.f;
        const float theta =
            (wind + static_cast<float>(Random::Range(-kDriftSpread, kDriftSpread))) * kDeg2Rad;
        const GameManager* state = GameManager::instance();
        const float storm = state ? state->stormForce : 0.f;
        if (drift) {
            drift->force =
                R * m * (storm + kCalmDrift) * Vec3{-std::sin(theta), 0, -std::cos(theta)};
        }
    }

    BombSet();
}

void IslandsGen::BuildingsSet() {
    if (GameObject* old = buildT.get()) world().Destroy(*old);
    GameObject& parent = world().CreateObject("Buildings");
    buildT = &parent;

    const GameManager* gm = GameManager::instance();
    const std::int32_t level = gm ? gm->levelDiff : 0;
    const float rise =
        std::clamp(static_cast<float>(level - kFirstHarbourLevel) / kBuildingRowLevels, 0.f, 1.f);
    minZ = math::nearest(kBuildingRowFirst + kBuildingRowRise * rise);

    PhysicsWorld* physics = PhysicsOf(world());
    if (!gm || !physics) return;
    const std::vector<Template>& groups = gm->buildingTemplates;

    // A group's alternatives are the children of its template: each group picked is built once,
    // asleep and out of the scene, and its children copied from there.
    std::vector<GameObject*> built(groups.size(), nullptr);
    auto groupObject = [&](std::size_t g) -> GameObject* {
        if (!built[g] && groups[g]) {
            World::CreationBatch batch(world());
            GameObject& o = world().Instantiate(groups[g]);
            o.SetActive(false);
            built[g] = &o;
        }
        return built[g];
    };

    // Neighbouring cells share their corners, and a building stands well inside its own cell
    // (under half a cell from its middle, whichever way it is turned), so none ever comes
    // between a corner and the ground: each corner's ground is probed once and kept for the
    // cells round it. A ray through the quay land meets dozens of its long triangles.
    std::map<std::pair<float, float>, std::optional<float>> groundAt;
    auto ground = [&](float px, float pz) {
        const auto [at, fresh] = groundAt.try_emplace({px, pz});
        if (fresh) {
            if (const auto hit = physics->Raycast({px, kGroundProbeHeight, pz}, kDown))
                at->second = hit->point.y;
        }
        return at->second;
    };

    for (std::int32_t x = minX; x <= maxX; x += kBuildingCell) {
        for (std::int32_t z = minZ; z <= maxZ; z += kBuildingCell) {
            bool flat = true;
            float h = 0;
            for (std::size_t k = 0; k < xInd.size() && flat; ++k) {
                const std::optional<float> y =
                    ground(static_cast<float>(x) + kCellHalf * static_cast<float>(xInd[k]),
                           static_cast<float>(z) + kCellHalf * static_cast<float>(zInd[k]));
                flat = y && *y <= kGroundMax + kGroundSlack && *y >= kGroundMin - kGroundSlack;
                if (flat) h = *y;
            }
            if (!flat || groups.empty() || !(Random::value() < buildingsDensity)) continue;

            const auto g =
                static_cast<std::size_t>(Random::Range(0, static_cast<int>(groups.size())));
            const GameObject* group = groupObject(g);
            const auto alternatives = group ? static_cast<int>(group->transform().childCount()) : 0;
            const auto pick = static_cast<std::size_t>(Random::Range(0, alternatives));
            const float turn = kQuarterTurn * static_cast<float>(Random::Range(0, kBuildingTurns));
            if (alternatives == 0) continue;
            const float lift =
                g < gm->buildingsH.size() ? static_cast<float>(gm->buildingsH[g]) : 0.f;
            GameObject& building =
                world().Instantiate(group->transform().GetChild(pick)->gameObject());
            building.SetActive(true);
            building.transform().SetPositionAndRotation(
                {static_cast<float>(x), h + lift, static_cast<float>(z)},
                math::FromEuler(0, turn, 0));
            building.transform().SetParent(&parent.transform(), true);
        }
    }
    for (GameObject* o : built) {
        if (o) world().Destroy(*o);
    }
}

void IslandsGen::BombSet() {
    const GameManager* gm = GameManager::instance();
    PhysicsWorld* physics = PhysicsOf(world());
    if (!gm || !gm->bomb || !physics) return;
    // Without a ship (never so in play) the mines lie round the origin.
    const Vec3 s = ship ? ship->position() : Vec3{0, 0, 0};
    for (std::int32_t n = 0; n < gm->bombNum; ++n) {
        const auto d = static_cast<float>(Random::Range(kMineDistMin, kMineDistMax));
        const float beta = Random::Range(0.f, 2 * kPi);
        const Vec3 p{s.x + std::sin(beta) * d, 0, s.z + std::cos(beta) * d};
        // A mine never goes where something already lies; it is dropped, not moved.
        if (physics->OverlapSphereCount({p.x, kMineProbeDepth, p.z}, kMineProbeRadius) > 0)
            continue;
        world().Instantiate(gm->bomb, p, kUnrotated);
    }
}

}  // namespace dm
