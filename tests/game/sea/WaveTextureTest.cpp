// Building the wave texture: sizes by detail level, the folded noise lattice, and the
// material and plane settings that go with each size.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SeaScene.h"
#include "math/Noise.h"
#include "render/Texture.h"

namespace dm {
namespace {

TEST(WaveTexture, DetailStepsChooseTheSizeAndStopAtBothEnds) {
    struct Case {
        int detail, step;
        int size, detailAfter;
        float f;
    };
    const Case cases[] = {
        {0, -1, 512, 0, 0.5f},  // already the smallest
        {0, 0, 512, 0, 0.5f},  {0, 1, 1024, 1, 1},  {1, -1, 512, 0, 0.5f}, {1, 0, 1024, 1, 1},
        {1, 1, 2048, 2, 2},    {2, -1, 1024, 1, 1}, {2, 1, 2048, 2, 2},  // already the largest
        {1, -7, 512, 0, 0.5f}, {0, 5, 2048, 2, 2},  // a wild step still lands in range
    };
    for (const Case& c : cases) {
        test::SeaScene s;
        WaveGenerator& w = s.Build();
        s.h.Frames(1);
        w.detailLevel = c.detail;
        w.TextureSet(c.step);

        const std::string at = std::to_string(c.detail) + " " + std::to_string(c.step);
        EXPECT_EQ(w.textureSize, c.size) << at;
        EXPECT_EQ(w.detailLevel, c.detailAfter) << at;
        ASSERT_TRUE(w.waveTexture) << at;
        EXPECT_EQ(w.waveTexture->width(), c.size) << at;
        EXPECT_EQ(w.waveTexture->height(), c.size) << at;
        EXPECT_EQ(w.waveTexture->wrapMode, TextureWrapMode::Repeat) << at;
        EXPECT_EQ(w.waveTexture->format(), TextureFormat::RGBA8) << at;

        const float planeSize = 3.f * c.size;
        EXPECT_EQ(w.wavePlaneSize, planeSize) << at;
        EXPECT_FLOAT_EQ(w.kTexPlane, 1.f / 3) << at;
        EXPECT_EQ(w.transform().localScale, Vec3(planeSize, 20, planeSize)) << at;
        EXPECT_EQ(s.far->transform().localScale, Vec3(c.f)) << at;

        EXPECT_EQ(s.waveMaterial->GetTexture("_MainTex1"), w.waveTexture) << at;
        EXPECT_EQ(s.waveMaterial->GetTextureScale("_MainTex"), Vec2(5 * c.f)) << at;
        EXPECT_EQ(s.waveMaterial->GetTextureScale("_BumpMap"), Vec2(10 * c.f)) << at;
        EXPECT_EQ(s.calmMaterial->GetTextureScale("_MainTex"), Vec2(20 * c.f, 10 * c.f)) << at;
        EXPECT_EQ(s.calmMaterial->GetTextureScale("_BumpMap"), Vec2(20 * c.f, 10 * c.f)) << at;
    }
}

TEST(WaveTexture, IsNoiseOnALatticeFoldedAtTheMiddle) {
    test::SeaScene s;
    WaveGenerator& w = s.Build(false, [](WaveGenerator& g) {
        g.k_Perlin = 13.7f;
        g.scale = {1.25f, 2.5f};
    });
    s.h.Frames(1);
    ASSERT_EQ(w.textureSize, 512);
    const Texture& t = *w.waveTexture;
    const int n = 512;
    const auto fold = [n](int i) { return i < n / 2 ? i : n - 1 - i; };

    double sum = 0, sumSq = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const Color c = t.GetPixel(i, j);
            const float noise = math::PerlinNoise(static_cast<float>(fold(i)) / 13.7f,
                                                  static_cast<float>(fold(j)) / 13.7f);
            // Stored to the nearest 1/255.
            ASSERT_LE(std::abs(c.r - noise), 0.5f / 255 + 1e-6f) << i << "," << j;
            ASSERT_EQ(c.g, 0);
            ASSERT_EQ(c.b, 0);
            ASSERT_EQ(c.a, 1);
            sum += c.r;
            sumSq += c.r * c.r;
        }
    }
    // Mirror images about both centre lines, so the edges meet without a seam.
    for (int i : {0, 1, 100, 255}) {
        for (int j : {0, 3, 200, 255}) {
            const float r = t.GetPixel(i, j).r;
            EXPECT_EQ(t.GetPixel(n - 1 - i, j).r, r);
            EXPECT_EQ(t.GetPixel(i, n - 1 - j).r, r);
            EXPECT_EQ(t.GetPixel(n - 1 - i, n - 1 - j).r, r);
        }
    }
    // A real relief, not a flat sheet.
    const double mean = sum / (n * n);
    EXPECT_GT(sumSq / (n * n) - mean * mean, 0.003);
    EXPECT_EQ(s.waveMaterial->GetFloat("_Scale1"), 1.25f);
    EXPECT_EQ(s.waveMaterial->GetFloat("_Scale2"), 2.5f);
}

TEST(WaveTexture, AZeroFeatureSizeGivesACalmTextureInsteadOfGarbage) {
    test::SeaScene s;
    WaveGenerator& w = s.Build(false, [](WaveGenerator& g) { g.k_Perlin = 0; });
    s.h.Frames(1);
    const Texture& t = *w.waveTexture;
    // Whole-number lattice points only: the noise is 0.5 there, stored as 128.
    for (int i : {0, 7, 300, 511})
        EXPECT_EQ(t.GetPixel(i, 511 - i).r, 128.f / 255) << i;
}

}  // namespace
// Every level's sea makes the same texture; the game state keeps the last one, so the next sea
// takes it, and a sea that asks for another size or feature makes its own.
TEST(WaveTexture, TheNextSeaTakesTheTextureTheLastMadeWhenItAsksForTheSame) {
    struct Case {
        float feature;
        bool taken;  // the texture the sea before it made
    };
    const Case cases[] = {{32, false}, {32, true}, {13.7f, false}, {32, false}};
    test::SeaScene s;
    std::shared_ptr<Texture> last;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feature);
        WaveGenerator& w = s.Build(false, [&c](WaveGenerator& g) { g.k_Perlin = c.feature; });
        s.h.Frames(1);
        ASSERT_TRUE(w.waveTexture);
        EXPECT_EQ(w.waveTexture == last, c.taken);
        EXPECT_EQ(s.waveMaterial->GetTexture("_MainTex1"), w.waveTexture);
        const float noise = math::PerlinNoise(37 / c.feature, 5 / c.feature);
        EXPECT_LE(std::abs(w.waveTexture->GetPixel(37, 5).r - noise), 0.5f / 255 + 1e-6f);
        last = w.waveTexture;
        s.h.world.Destroy(w.gameObject());
        s.h.Frames(1);
    }
}

}  // namespace dm
