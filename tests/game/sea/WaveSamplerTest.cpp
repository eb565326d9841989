// The height sampler the ships float on: exact texel reads, halves to even at texel
// boundaries, wrap-around however far out, and no allocation per query.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "AllocationCount.h"
#include "SeaScene.h"
#include "render/Texture.h"

namespace dm {
namespace {

constexpr int kN = 8;  // h = 4: a point under the object samples column and row 4
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A wave generator over a hand-made 8 × 8 texture whose red names its texel: (col + 8 row)
// / 255, so texel (0, 0) reads 0.
struct Sampler : ::testing::Test {
    test::SeaScene s;
    WaveGenerator* w = nullptr;

    void SetUp() override {
        w = &s.Build();
        s.h.Frames(1);
        auto t = std::make_shared<Texture>(kN, kN, TextureFormat::RGBA8);
        for (int row = 0; row < kN; ++row) {
            for (int col = 0; col < kN; ++col) {
                t->data()[static_cast<std::size_t>((row * kN + col) * 4)] =
                    static_cast<std::uint8_t>(col + kN * row);
            }
        }
        w->waveTexture = t;
        w->textureSize = kN;
        w->kTexPlane = 1.f / 3;
        w->waveHeight = 1;
        w->offset = Vec4(0);
        w->transform().localPosition = Vec3(0);
    }

    // Which texel a reading came from, given the other sampling reads texel (0, 0).
    static int Texel(float height) { return static_cast<int>(std::lround(height * 255)); }
    static int Texel(int col, int row) { return col + kN * row; }
};

TEST_F(Sampler, FirstSamplingReadsTheTexelUnderThePoint) {
    w->scale = {1, 0};  // the second sampling stays on texel (0, 0)
    struct Case {
        float px, pz;  // world point, object at the origin
        float ox, oy;  // offset, texture widths (× 8 texels)
        int col, row;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 4, 4},
        {3, -3, 0, 0, 5, 3},               // one texel is three world units
        {1.4f, 1.6f, 0, 0, 4, 5},          // 4.47 -> 4, 4.53 -> 5
        {1.5f, 4.5f, 0, 0, 4, 6},          // 4.5 -> 4 and 5.5 -> 6: halves go to even
        {0, 0, 0.0625f, 0.1875f, 4, 6},    // the same halves reached through the offset
        {0, 0, -0.5625f, -0.6875f, 0, 6},  // -0.5 -> 0, -1.5 -> -2 -> wraps to 6
        {12, -12, 0, 0, 0, 0},             // 8 and 0
        {-15, 15, 0, 0, 7, 1},             // -1 wraps to 7, 9 wraps to 1
        {-3000, 3000 + 6, 0, 0, 4, 6},     // a thousand texels out either way
        {0, 0, 12.5f, -3.25f, 0, 2},       // offsets of many texture widths
    };
    for (const Case& c : cases) {
        w->offset = Vec4(c.ox, c.oy, 0, 0);
        EXPECT_EQ(Texel(w->WaveHeight({c.px, 123, c.pz})), Texel(c.col, c.row))
            << c.px << "," << c.pz << " offset " << c.ox << "," << c.oy;
    }
}

TEST_F(Sampler, SecondSamplingHasItsOwnScaleAndOffset) {
    w->scale = {0, 2};  // now the first sampling stays on texel (0, 0)
    struct Case {
        float px, pz, oz, ow;
        int col, row;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},              // 2 × 4 = 8 wraps to 0
        {3, 6, 0, 0, 2, 4},              // 2 × 5, 2 × 6
        {2.25f, -2.25f, 0, 0, 2, 6},     // 2 × 4.75 = 9.5 -> 10, 2 × 3.25 = 6.5 -> 6
        {0, 0, 0.3125f, 0.4375f, 2, 4},  // 10.5 -> 10, 11.5 -> 12
        {0, 0, 0.1875f, 0.3125f, 2, 2},  // 9.5 -> 10, 10.5 -> 10
    };
    for (const Case& c : cases) {
        w->offset = Vec4(0, 0, c.oz, c.ow);
        EXPECT_EQ(Texel(w->WaveHeight({c.px, 0, c.pz})), Texel(c.col, c.row))
            << c.px << "," << c.pz << " offset " << c.oz << "," << c.ow;
    }
}

TEST_F(Sampler, HugeAndNonFiniteCoordinatesStillLandInTheTexture) {
    w->scale = {1, 0};
    // Past 2^24 a float holds no fraction, so the half texel and the 4 of h are lost in the
    // sum exactly as 32-bit arithmetic loses them; what matters is a texel, never a wild read.
    struct Case {
        float px, pz;
        int col, row;
    };
    const Case cases[] = {
        {3.f * 1048576, -3.f * 1048576, 4, 4},  // 2^20 + 4 and 4 - 2^20: exact, both ≡ 4
        {3.f * 536870912, 0, 0, 4},             // 2^29 + 4 rounds to 2^29
        {3.f * 2147483648.f, 0, 0, 4},          // 2^31: beyond an int
        {-3.e30f, 3.e30f, 0, 0},
        {kInf, -kInf, 0, 0},
        {kNaN, 0, 0, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Texel(w->WaveHeight({c.px, 0, c.pz})), Texel(c.col, c.row))
            << c.px << "," << c.pz;
    }
}

TEST_F(Sampler, IsMeasuredFromTheObjectAndScaledByTheWaveHeight) {
    w->scale = {1, 1};
    w->offset = Vec4(0, 0, 0.125f, 0);  // the second sampling one texel to the right
    w->transform().localPosition = {300, -7, -600};
    w->waveHeight = 2.5f;
    const float r1 = static_cast<float>(Texel(5, 3)) / 255;
    const float r2 = static_cast<float>(Texel(6, 3)) / 255;
    EXPECT_FLOAT_EQ(w->WaveHeight({303, 1e6f, -603}), 2.5f * (r1 + r2));
    EXPECT_FLOAT_EQ(w->WaveHeight({303, -1e6f, -603}), 2.5f * (r1 + r2));  // height asked at any y
}

TEST_F(Sampler, WrapsByTheTextureItHolds) {
    // A size field out of step with the texture may shift the sampling, never read outside.
    w->textureSize = 2048;
    w->scale = {1, 1};
    for (float x : {-5000.f, -1.f, 0.f, 7.f, 4100.f}) {
        const float v = w->WaveHeight({x, 0, -x});
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 2.f * (kN * kN - 1) / 255);
    }
}

TEST_F(Sampler, AnswersWithoutAllocating) {
    w->scale = {1, 3};
    float sink = 0;
    const long before = test::AllocationCount();
    for (int i = 0; i < 1000; ++i)
        sink += w->WaveHeight({i * 1.7f, 0, i * -2.9f});
    EXPECT_EQ(test::AllocationCount(), before);
    EXPECT_GT(sink, 0);
}

TEST(WaveHeight, IsZeroBeforeAnyTextureExists) {
    test::SeaScene s;
    WaveGenerator& w = s.Build();  // not yet started: no texture
    EXPECT_EQ(w.WaveHeight({10, 0, 10}), 0);
}

TEST(WaveHeight, SurfaceStaysWithinTheAmplitudeOfSeaLevel) {
    test::SeaScene s(2, 0.6f);
    WaveGenerator& w = s.Build();
    s.ship->transform().localPosition = {1234, 0, -777};
    s.h.Frames(3);
    const float amp = w.waveHeight;
    ASSERT_GT(amp, 25);
    const float base = w.transform().position().y;
    EXPECT_EQ(base, -amp);
    float lo = 1e9f, hi = -1e9f;
    for (int i = -200; i <= 200; ++i) {
        for (int j = -200; j <= 200; j += 7) {
            const float surface = base + w.WaveHeight({1234 + i * 4.1f, 0, -777 + j * 3.3f});
            lo = std::min(lo, surface);
            hi = std::max(hi, surface);
        }
    }
    EXPECT_GE(lo, -amp);
    EXPECT_LE(hi, amp);
    EXPECT_GT(hi - lo, 0.2f * amp);  // the sea has waves
}

}  // namespace
}  // namespace dm
