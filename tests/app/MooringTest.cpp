// Ships moored in the harbours lie clear of what they are moored to: no hull reaches into a
// quay, a pier, the land or another moored ship, on the hand-made harbours and the generated
// ones alike, whatever ship the level drew for the berth.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"

namespace dm::app {
namespace {

// The box the orbit camera keeps clear of: the hull from keel to wheelhouse roof.
const BoxCollider* Envelope(const ShipNew& ship) {
    for (const BoxCollider* box : ship.gameObject().GetComponentsInChildren<BoxCollider>(true)) {
        if (box->gameObject().name == "Envelope") return box;
    }
    return nullptr;
}

// What each moored ship's envelope reaches into, as "ship: object" lines.
std::vector<std::string> MooredOverlaps(World& world, int* moored) {
    std::vector<std::string> found;
    PhysicsWorld* physics = PhysicsWorld::Of(world);
    physics->SyncTransforms();
    for (const ShipNew* ship : world.FindObjectsOfType<ShipNew>()) {
        if (!ship->isStatic) continue;
        const BoxCollider* envelope = Envelope(*ship);
        if (!envelope) {
            found.push_back(ship->gameObject().name + ": no envelope");
            continue;
        }
        ++*moored;
        const Transform& t = envelope->transform();
        const Vec3 half = 0.5f * envelope->size() * t.lossyScale();
        const Transform& root = ship->transform();
        for (const Collider* c : physics->OverlapBox(t.TransformPoint(envelope->center()), half,
                                                     t.rotation(), layers::kAll, false)) {
            if (c->transform().IsChildOf(root)) continue;
            found.push_back(ship->gameObject().name + " at (" + std::to_string(root.position().x) +
                            ", " + std::to_string(root.position().z) +
                            "): " + c->gameObject().name);
        }
    }
    return found;
}

void ExpectMooredClear(int level, std::uint32_t seed, int* moored, float afterSeconds = 0) {
    LevelOptions o;
    o.level = level;
    o.seed = seed;
    // Leaving from the berth, the player's ship is near enough for the moored ones to float.
    o.departure = afterSeconds > 0;
    SeaLevel game(o);
    if (afterSeconds > 0) game.GameSeconds(afterSeconds);
    for (const std::string& line : MooredOverlaps(game.world, moored))
        ADD_FAILURE() << "level " << level << ", seed " << seed << ", " << afterSeconds
                      << " s in: " << line;
}

TEST(Mooring, ShipsMooredInTheHandMadeHarboursLieClearOfQuaysAndPiers) {
    int moored = 0;
    for (int level = 4; level <= 18; ++level) {
        if (IsTerrainLevel(level)) continue;
        for (std::uint32_t seed : {1u, 2u, 3u})
            ExpectMooredClear(level, seed, &moored);
    }
    EXPECT_GT(moored, 20);
}

TEST(Mooring, MooredShipsAfloatBesideThePlayersBerthStayClearOfTheirQuays) {
    int moored = 0;
    for (int level : {5, 7, 10, 11, 14})
        ExpectMooredClear(level, 1, &moored, 10);
    EXPECT_GT(moored, 5);
}

TEST(Mooring, ShipsMooredAtAGeneratedHarboursQuayLieClearOfItAndOfEachOther) {
    int moored = 0;
    for (int level : {26, 33, 41, 52, 58}) {
        for (std::uint32_t seed : {1u, 2u, 3u, 4u})
            ExpectMooredClear(level, seed, &moored);
    }
    EXPECT_GT(moored, 10);
}

}  // namespace
}  // namespace dm::app
