// The wake laid on the sea: the screws' wash astern and the bow wave's shoulders, a trail
// that widens and fades behind a ship under way, a square of sea that moves on with the ship
// without bringing old foam back, and the water material told where to find it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/ship/ShipNew.h"
#include "game/ship/WakeFoam.h"
#include "render/Material.h"
#include "render/Texture.h"
#include "support/HeadlessWorld.h"

namespace dm::test {
namespace {

constexpr float kFrame = 1.f / 20;

struct WakeScene {
    HeadlessWorld h;
    ShipNew* ship = nullptr;
    WakeFoam* wake = nullptr;
    MaterialRef water = std::make_shared<Material>("Waves", "Water/Waves");

    WakeScene() {
        GameObject& hull = h.world.CreateObject("Ship");
        ship = &hull.AddComponent<ShipNew>();  // no body: only what the wake reads
        ship->targetLenght = 100;
        wake = &h.world.CreateObject("WakeFoam").AddComponent<WakeFoam>();
        wake->water = water;
        wake->ships = {ship};
    }

    // Seconds with the screws at `rpm` and the way `speed` (m/s), the ship moved on by it.
    void Run(float seconds, float rpm, float speed) {
        for (float t = 0; t < seconds; t += kFrame) {
            ship->rpm = {rpm};
            ship->screwRelativeDepth = {1};
            ship->velocityLocal = {0, 0, speed};
            Transform& at = ship->transform();
            at.SetPosition(at.position() + at.forward() * (speed * kFrame));
            h.Frames(1, kFrame);
        }
    }
    float At(float x, float z) const { return wake->FoamAt({x, 0, z}); }
};

TEST(WakeFoam, ScrewsTurningLayTheirWashAsternAndNothingAhead) {
    WakeScene s;
    s.Run(2, 100, 0);
    EXPECT_GT(s.At(0, -45), 0.5f);  // under the screws
    EXPECT_EQ(s.At(0, 45), 0);      // no bow wave without way
    EXPECT_EQ(s.At(0, 200), 0);
    // Stopped, it fades away.
    s.Run(150, 0, 0);
    EXPECT_EQ(s.At(0, -45), 0);
}

TEST(WakeFoam, AShipUnderWayLeavesATrailThatWidensAndFadesBehindHer) {
    WakeScene s;
    s.Run(30, 100, 6);  // 180 m run
    const float z = s.ship->transform().position().z;
    ASSERT_NEAR(z, 180, 1);
    // Along the track astern, thinning with age; nothing off to the side of it.
    const float young = s.At(0, z - 70), old = s.At(0, z - 160);
    EXPECT_GT(young, 0.3f);
    EXPECT_GT(old, 0);
    EXPECT_LT(old, young);
    EXPECT_EQ(s.At(150, z - 100), 0);
    // The bow wave's shoulders either side of the fore body, and where they passed.
    EXPECT_GT(s.At(8, z + 40), 0);
    EXPECT_GT(s.At(-8, z + 40), 0);
    // Older foam has spread: across the track it falls off less steeply than the fresh wash.
    const float youngSpread = s.At(12, z - 50) / s.At(0, z - 50);
    const float oldSpread = s.At(12, z - 140) / s.At(0, z - 140);
    EXPECT_GT(oldSpread, 1.5f * youngSpread);
}

TEST(WakeFoam, BelowAWalkTheBowPushesNoWave) {
    WakeScene s;
    s.Run(3, 0, 1.5f);
    EXPECT_EQ(s.At(8, 45), 0);
    EXPECT_EQ(s.At(-8, 45), 0);
}

TEST(WakeFoam, TheSquareMovesOnWithTheShipAndBringsNoOldFoamBack) {
    WakeScene s;
    s.Run(2, 100, 0);
    ASSERT_GT(s.At(0, -45), 0);
    // Carried far off: where she was is outside the square, and the cells taken up ahead
    // hold nothing of what lay there.
    s.ship->transform().SetPosition({600, 0, 0});
    s.Run(0.05f, 0, 0);
    EXPECT_EQ(s.At(0, -45), 0);
    for (float x = 0; x < 1024; x += 16) {
        ASSERT_EQ(s.At(600 + x - 512, -45), 0) << x;
    }
    // Half a square on: what lies in both keeps its foam.
    s.Run(2, 100, 0);
    const float before = s.At(600, -45);
    s.ship->transform().SetPosition({600, 0, 300});
    s.Run(0.05f, 0, 0);
    EXPECT_GT(s.At(600, -45), 0.5f * before);
}

TEST(WakeFoam, TrafficUnderWayInTheSquareLaysItsWakeToo) {
    WakeScene s;
    ShipNew& traffic = s.h.world.CreateObject("Traffic").AddComponent<ShipNew>();
    traffic.isActive = true;
    traffic.targetLenght = 60;
    traffic.transform().SetPosition({200, 0, 100});
    for (int i = 0; i < 40; ++i) {
        traffic.rpm = {80};
        traffic.screwRelativeDepth = {1};
        s.Run(kFrame, 0, 0);
    }
    EXPECT_GT(s.At(200, 100 - 27), 0.3f);
    EXPECT_EQ(s.At(0, -45), 0);  // the player's ship, stopped, lays none
}

TEST(WakeFoam, TheWaterIsToldWhereTheSquareLies) {
    WakeScene s;
    s.ship->transform().SetPosition({120, 0, -40});
    s.Run(0.1f, 50, 0);
    EXPECT_EQ(s.water->GetTexture("_WakeTex"), s.wake->texture());
    const Vec4 rect = s.water->GetVector("_WakeRect");
    EXPECT_FLOAT_EQ(rect.x, 120);
    EXPECT_FLOAT_EQ(rect.y, -40);
    EXPECT_FLOAT_EQ(rect.z, 1.f / (WakeFoam::kCells * s.wake->cellMetres));
    EXPECT_FLOAT_EQ(rect.w, 0.5f * WakeFoam::kCells * s.wake->cellMetres);
    // Once it has all faded the water is told there is none to look for.
    s.Run(150, 0, 0);
    EXPECT_EQ(s.water->GetVector("_WakeRect").z, 0);
}

// The square is worked in blocks, and calm ones are passed over; foam must still drift from a
// block into its calm neighbour, and a block that has gone calm must be shown calm.
TEST(WakeFoam, FoamDriftsIntoCalmWaterBeyondWhereItWasLaid) {
    WakeScene s;
    s.ship->targetLenght = 20;  // a small wash: its stamp ends short of the next block
    const float edge = WakeFoam::kTile * s.wake->cellMetres;  // where a block ends, in x
    const float astern = -0.45f * 20;                         // under her screws
    s.ship->transform().SetPosition({edge - 3, 0, 0});
    s.Run(0.2f, 100, 0);  // laid, not yet spread
    ASSERT_GT(s.At(edge - 2, astern), 0.2f);
    ASSERT_EQ(s.At(edge + 2, astern), 0);
    s.Run(0.5f, 100, 0);
    EXPECT_GT(s.At(edge + 2, astern), 0);
    // The texel there shows it, and once all is calm again it fades from both.
    const auto wrap = [](float metres, float cell) {
        const int c = static_cast<int>(std::floor(metres / cell)) % WakeFoam::kCells;
        return static_cast<std::size_t>(c < 0 ? c + WakeFoam::kCells : c);
    };
    const std::size_t texel =
        wrap(astern, s.wake->cellMetres) * WakeFoam::kCells + wrap(edge + 2, s.wake->cellMetres);
    EXPECT_GT(s.wake->texture()->data()[texel], 0);
    s.Run(200, 0, 0);
    EXPECT_EQ(s.At(edge + 2, astern), 0);
    EXPECT_EQ(s.wake->texture()->data()[texel], 0);
}

TEST(WakeFoam, OnceAllHasFadedEveryTexelReadsCalm) {
    WakeScene s;
    s.Run(20, 100, 6);
    const auto texels = s.wake->texture()->data();
    ASSERT_GT(std::count_if(texels.begin(), texels.end(), [](auto b) { return b != 0; }), 100);
    s.Run(200, 0, 0);
    EXPECT_EQ(std::count_if(texels.begin(), texels.end(), [](auto b) { return b != 0; }), 0);
}

}  // namespace
}  // namespace dm::test
