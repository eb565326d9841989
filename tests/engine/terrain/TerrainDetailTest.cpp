// The drawn terrain's level of detail: finer near the camera, coarser for a larger allowed
// pixel error, coarsest past the base-map distance, and no cracks where steps meet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "TerrainFixture.h"
#include "physics/MeshCollider.h"
#include "render/Camera.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"

namespace dm {
namespace {

constexpr float kFov = 60;
constexpr float kScreen = 1080;
constexpr int kCoarsest = TerrainPatches::kPatchCells;

// 257 samples, 8 m apart: 8 × 8 patches of 256 m over 2 km of hills up to about 200 m.
class Detail : public test::TerrainTest {
protected:
    void SetUp() override {
        land = &Land(test::HillData(257, 2048, 200));
        land->basemapDistance = 1e5f;
    }
    // A camera standing 2 m over the ground at (x, z).
    Vec3 Eye(float x, float z) const { return {x, land->SampleHeight({x, 0, z}) + 2, z}; }
    int Steps(int px, int pz) const { return land->PatchStep(px, pz); }
    Terrain* land = nullptr;
};

TEST_F(Detail, NearPatchesAreFinerThanFarOnes) {
    ASSERT_EQ(land->patches().perSide(), 8);
    ASSERT_TRUE(land->UpdateDetail(Eye(100, 100), kFov, kScreen));
    EXPECT_EQ(Steps(0, 0), 1);  // the camera stands in it
    // Down the diagonal the step never gets finer as the distance grows, and ends coarse.
    for (int k = 1; k < 8; ++k)
        EXPECT_GE(Steps(k, k), Steps(k - 1, k - 1)) << k;
    EXPECT_GE(Steps(7, 7), 8);
}

TEST_F(Detail, ALargerPixelErrorDrawsFewerTriangles) {
    std::vector<std::size_t> triangles;
    for (const float pixels : {0.5f, 2.f, 8.f, 32.f, 128.f}) {
        land->heightmapPixelError = pixels;
        land->UpdateDetail(Eye(1000, 700), kFov, kScreen);
        triangles.push_back(land->mesh()->triangleCount());
    }
    for (std::size_t k = 1; k < triangles.size(); ++k) {
        EXPECT_LT(triangles[k], triangles[k - 1]) << "pixel error step " << k;
    }
}

TEST_F(Detail, BeyondTheBasemapDistanceEveryPatchIsCoarsest) {
    land->basemapDistance = 300;
    land->UpdateDetail(Eye(1024, 1024), kFov, kScreen);
    int coarse = 0;
    for (int pz = 0; pz < 8; ++pz) {
        for (int px = 0; px < 8; ++px) {
            const TerrainPatch& p = land->patches().at(px, pz);
            const Vec3 eye = Eye(1024, 1024);
            const float d = glm::length(eye - glm::clamp(eye, p.boundsMin, p.boundsMax));
            if (d > 300) {
                EXPECT_EQ(Steps(px, pz), kCoarsest) << px << "," << pz;
                ++coarse;
            }
        }
    }
    EXPECT_GT(coarse, 30);
    EXPECT_LT(Steps(4, 4), kCoarsest);  // near the camera the base map does not apply

    land->basemapDistance = 1;
    land->UpdateDetail(Eye(1024, 1024) + Vec3(0, 3000, 0), kFov, kScreen);
    for (int pz = 0; pz < 8; ++pz) {
        for (int px = 0; px < 8; ++px)
            EXPECT_EQ(Steps(px, pz), kCoarsest);
    }
    // Two triangles a patch, and a skirt of two on either side of each of the 112 inner edges.
    EXPECT_EQ(land->mesh()->triangleCount(), 64u * 2 + 112u * 2 * 2);
}

TEST_F(Detail, LevelsAreChosenAgainOnlyAfterAMoveOrANewSetting) {
    EXPECT_TRUE(land->UpdateDetail(Eye(100, 100), kFov, kScreen));
    EXPECT_FALSE(land->UpdateDetail(Eye(100, 100) + Vec3(0.5f, 0, 0), kFov, kScreen));
    land->heightmapPixelError = 50;
    EXPECT_TRUE(land->UpdateDetail(Eye(100, 100), kFov, kScreen));
    EXPECT_TRUE(land->UpdateDetail(Eye(1900, 1900), kFov, kScreen));
}

TEST_F(Detail, FollowsTheMainCameraAndStaysCoarsestWithoutOne) {
    h.Frames(2);
    EXPECT_EQ(Steps(0, 0), kCoarsest);  // headless, no camera: the cheapest mesh

    GameObject& eye = h.world.CreateObject("camera");
    eye.tag = Camera::kMainCameraTag;
    eye.AddComponent<Camera>();
    eye.transform().localPosition = Eye(100, 100);
    h.Frames(1);
    EXPECT_EQ(Steps(0, 0), 1);
    eye.transform().localPosition = Eye(1950, 1950);
    h.Frames(1);
    EXPECT_EQ(Steps(7, 7), 1);
    EXPECT_GT(Steps(0, 0), 1);
}

TEST_F(Detail, IsDrawnLitAndColouredByHeight) {
    const MeshRenderer* renderer = land->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->sharedMaterial());
    EXPECT_EQ(renderer->sharedMaterial()->shader(), "Standard");
    EXPECT_EQ(land->mesh()->colors().size(), land->mesh()->vertexCount());
    EXPECT_EQ(land->mesh()->normals().size(), land->mesh()->vertexCount());

    const TerrainColors c;  // water line at 0
    struct Band {
        float height, normalY;
        Color expected;
    };
    for (const Band b : {Band{-20, 1, c.deep}, Band{0, 1, c.sand}, Band{20, 1, c.grass},
                         Band{20, 0.3f, c.rock}, Band{-20, 0.3f, c.deep}, Band{200, 1, c.rock}}) {
        EXPECT_EQ(c.At(b.height, b.normalY), b.expected) << b.height << " " << b.normalY;
    }
}

// Where a fine patch meets a coarse one, a crack would open between their edges. A short
// horizontal ray across the border, between the two edge heights, finds the skirt closing it.
TEST_F(Detail, PatchesOfDifferentStepsLeaveNoGap) {
    land->heightmapPixelError = 2;
    land->UpdateDetail(Eye(300, 420), kFov, kScreen);

    constexpr int kDrawnLayer = 5;
    GameObject& drawn = h.world.CreateObject("drawn");
    drawn.layer = kDrawnLayer;
    const Mesh& mesh = *land->mesh();
    drawn.AddComponent<MeshCollider>(
        mesh.vertices(),
        std::vector<std::uint32_t>(mesh.triangles().begin(), mesh.triangles().end()));
    const LayerMask mask = LayerMask{1} << kDrawnLayer;
    const auto groundAt = [&](float x, float z) {
        const auto hit = physics.Raycast({x, 1000, z}, {0, -1, 0}, kInfiniteDistance, mask);
        EXPECT_TRUE(hit) << x << "," << z;
        return hit ? hit->point.y : 0.f;
    };

    constexpr float kPatch = 256, kNudge = 0.05f;
    int cracks = 0;
    for (int pz = 0; pz < 8; ++pz) {
        for (int px = 0; px < 8; ++px) {
            // The border with the next patch along x, then along z.
            for (const bool alongX : {true, false}) {
                const int qx = px + (alongX ? 1 : 0), qz = pz + (alongX ? 0 : 1);
                if (qx > 7 || qz > 7 || Steps(px, pz) == Steps(qx, qz)) continue;
                const Vec3 across = alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
                const Vec3 along = alongX ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
                const Vec3 start =
                    alongX ? Vec3(kPatch * qx, 0, kPatch * pz) : Vec3(kPatch * px, 0, kPatch * qz);
                for (float t = 1.3f; t < kPatch; t += 2.9f) {
                    const Vec3 p = start + along * t;
                    const Vec3 a = p - across * kNudge, b = p + across * kNudge;
                    const float ha = groundAt(a.x, a.z), hb = groundAt(b.x, b.z);
                    if (std::abs(ha - hb) < 0.05f) continue;
                    ++cracks;
                    const Vec3 mid = p + Vec3(0, (ha + hb) / 2, 0);
                    for (const float dir : {1.f, -1.f}) {
                        const auto hit = physics.Raycast(mid - across * (2 * kNudge * dir),
                                                         across * dir, 4 * kNudge, mask);
                        EXPECT_TRUE(hit)
                            << "gap at " << p.x << "," << p.z << " between " << ha << " and " << hb;
                    }
                }
            }
        }
    }
    EXPECT_GT(cracks, 50);  // the view must leave plenty of borders to close
}

}  // namespace
}  // namespace dm
