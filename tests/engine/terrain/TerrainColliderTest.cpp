// The terrain's collider: rays and falling bodies stop on the sampled ground.

#include <gtest/gtest.h>

#include <cmath>

#include "TerrainFixture.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace dm {
namespace {

using test::TerrainTest;

constexpr Vec3 kCorner{100, -30, 50};  // where the field's origin corner sits in the world

struct GroundCase {
    const char* what;
    int colliderStep;
    Vec2 at;  // in samples from the corner; whole numbers are samples, fractions between them
};
class Ground : public TerrainTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(Ground, StopsADownwardRayAtTheSampledHeight) {
    const GroundCase c = GetParam();
    auto data = test::HillData(65, 256, 60);  // 4 m cells
    Terrain& land = Land(data, kCorner);
    land.colliderStep = c.colliderStep;
    land.Rebuild();

    const Vec2 local = c.at * data->cellSize();
    const Vec3 above = kCorner + Vec3(local.x, 500, local.y);
    const auto hit = physics.Raycast(above, {0, -1, 0});
    ASSERT_TRUE(hit) << c.what;
    EXPECT_TRUE(hit->collider->CompareTag("Terrain")) << c.what;
    EXPECT_EQ(hit->collider, land.collider()) << c.what;
    // The collider is the grid of every s-th sample, so it follows the bilinear surface over
    // its own coarse cells, parting from it by at most a quarter of the cell's twist inside
    // and not at all on a sample it keeps.
    const int s = c.colliderStep;
    const Vec2 cell = c.at / static_cast<float>(s);
    const int i = static_cast<int>(cell.x) * s, j = static_cast<int>(cell.y) * s;
    const float u = cell.x - std::floor(cell.x), v = cell.y - std::floor(cell.y);
    const float h00 = data->SampleHeight(i, j), h10 = data->SampleHeight(i + s, j);
    const float h01 = data->SampleHeight(i, j + s), h11 = data->SampleHeight(i + s, j + s);
    const float bilinear = (h00 * (1 - u) + h10 * u) * (1 - v) + (h01 * (1 - u) + h11 * u) * v;
    const float tolerance = 2e-3f + std::abs(h00 + h11 - h10 - h01) / 4;
    EXPECT_NEAR(hit->point.y, kCorner.y + bilinear, tolerance) << c.what;
    if (u == 0 && v == 0) {
        EXPECT_NEAR(hit->point.y, land.SampleHeight(above), 2e-3f) << c.what;
    }
    EXPECT_NEAR(land.SampleHeight(above), kCorner.y + data->HeightAt(local.x, local.y), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Hills, Ground,
                         ::testing::Values(GroundCase{"sample", 1, {17, 40}},
                                           GroundCase{"sample by the far corner", 1, {63, 63}},
                                           GroundCase{"between samples", 1, {17.3f, 40.8f}},
                                           GroundCase{"cell middle", 1, {30.5f, 9.5f}},
                                           GroundCase{
                                               "coarse collider, sample it keeps", 4, {16, 40}},
                                           GroundCase{"coarse collider, between", 4, {18.5f, 41}}));

// The ground a body meets is the grid's own triangles, each cell split from its first sample
// to the opposite one, the same split the navigation and the drawn mesh take: a ray finds the
// flat triangle's height on either side of the split, however twisted the cell.
TEST_F(TerrainTest, RaysMeetTheGridsOwnTrianglesOnBothSidesOfEachCellsSplit) {
    auto data = test::HillData(65, 256, 60);
    Terrain& land = Land(data, kCorner);
    int checked = 0;
    for (int k = 0; k < 200; ++k) {
        const int i = (k * 7) % 63, j = (k * 13) % 63;
        const float u = 0.05f + 0.9f * static_cast<float>((k * 37) % 100) / 100;
        const float v = 0.05f + 0.9f * static_cast<float>((k * 61) % 100) / 100;
        const float h00 = data->SampleHeight(i, j), h10 = data->SampleHeight(i + 1, j);
        const float h01 = data->SampleHeight(i, j + 1), h11 = data->SampleHeight(i + 1, j + 1);
        const float flat = u >= v ? h00 + u * (h10 - h00) + v * (h11 - h10)
                                  : h00 + v * (h01 - h00) + u * (h11 - h01);
        const Vec2 local =
            (Vec2(static_cast<float>(i), static_cast<float>(j)) + Vec2(u, v)) * data->cellSize();
        const auto hit = physics.Raycast(kCorner + Vec3(local.x, 500, local.y), {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, land.collider());
        EXPECT_NEAR(hit->point.y, kCorner.y + flat, 2e-3f)
            << i << ", " << j << " at " << u << ", " << v;
        checked += std::abs(h00 + h11 - h10 - h01) > 0.05f;  // a twist the split shows in
    }
    EXPECT_GT(checked, 20);
}

TEST_F(TerrainTest, AFallingBallComesToRestOnTheGround) {
    auto data = std::make_shared<TerrainData>(33, Vec2{64, 64}, 40);
    data->SetHeights([](float, float) { return 0.25f; });  // flat, 10 m over the corner
    Land(data, kCorner);
    GameObject& ball = h.world.CreateObject("ball");
    ball.transform().localPosition = kCorner + Vec3(30, 40, 30);
    ball.AddComponent<SphereCollider>(0.5f);
    ball.AddComponent<Rigidbody>().SetMass(1);

    h.Seconds(4, 0.02f);
    EXPECT_NEAR(ball.transform().position().y, kCorner.y + 10 + 0.5f, 0.05f);
}

}  // namespace
}  // namespace dm
