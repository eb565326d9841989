// The processor-side texture the sea is stored in: quantisation, wrapping, formats, layout.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/Texture.h"

namespace dm {
namespace {

// Checks the storage rules of Texture by writing through one route and reading through another,
// either the pixel accessors or the raw bytes, so that the two cannot drift apart. A write
// converts the colour to the texture's format, and both reads and writes send their coordinates
// through the wrap mode first. Changing texels leaves the version alone; Apply is what moves it
// on.
TEST(Texture, EightBitChannelsKeepTheNearestOf255Steps) {
    struct Case {
        float in;
        int stored;  // 0..255
    };
    // Clamping has to come before the conversion to a byte: 1.7 × 255 = 433.5 does not fit, and
    // converting NaN or infinity straight to an integer is undefined in C++.
    const Case cases[] = {
        {0, 0},
        {1, 255},
        {0.5f, 128},  // 127.5: the half goes to the even 128
        {0.2f, 51},
        {-0.3f, 0},
        {1.7f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
    };
    for (const Case& c : cases) {
        Texture t(2, 2, TextureFormat::RGBA8);
        t.SetPixel(1, 0, {c.in, c.in, c.in, c.in});
        const Color back = t.GetPixel(1, 0);
        const float want = static_cast<float>(c.stored) / 255.f;
        EXPECT_EQ(back, Color(want, want, want, want)) << c.in;
        // Texel (1, 0) is the second in its row, so its red is byte 4, after the four channels of
        // the first.
        EXPECT_EQ(t.data()[4], c.stored) << c.in;
    }
}

TEST(Texture, CoordinatesOutsideWrapOrClampByTheMode) {
    // The sides differ, so mixing up width and height shows, and neither is a power of two, so
    // wrapping by a bit mask would fail.
    constexpr int kW = 5, kH = 3;
    struct Case {
        TextureWrapMode mode;
        int x, y, wantX, wantY;
    };
    // The C++ remainder keeps the sign of the dividend: -6 % 5 is -1 and needs 5 added to give 4.
    // An exact multiple such as -15 must give 0, not 5.
    const Case cases[] = {
        {TextureWrapMode::Repeat, -1, -1, 4, 2},  {TextureWrapMode::Repeat, 5, 3, 0, 0},
        {TextureWrapMode::Repeat, -6, -4, 4, 2},  {TextureWrapMode::Repeat, 17, 11, 2, 2},
        {TextureWrapMode::Repeat, -15, -3, 0, 0}, {TextureWrapMode::Clamp, -5, -1, 0, 0},
        {TextureWrapMode::Clamp, 9, 3, 4, 2},     {TextureWrapMode::Clamp, 2, 100, 2, 2},
    };
    for (const Case& c : cases) {
        // Each texel holds its own coordinates in red and green, so a reading names the texel it
        // came from. Floats are needed, as an eight-bit format would clamp them to 1.
        Texture t(kW, kH, TextureFormat::RGBAFloat);
        t.wrapMode = c.mode;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x)
                t.SetPixel(x, y, {float(x), float(y), 0, 1});
        }
        EXPECT_EQ(t.GetPixel(c.x, c.y), Color(float(c.wantX), float(c.wantY), 0, 1))
            << c.x << "," << c.y;

        // Writes land on the same texel the read came from.
        t.SetPixel(c.x, c.y, {9, 9, 9, 9});
        EXPECT_EQ(t.GetPixel(c.wantX, c.wantY), Color(9, 9, 9, 9)) << c.x << "," << c.y;
    }
}

TEST(Texture, FormatsStoreWhatTheyCanHold) {
    const Color c{0.25f, 2.5f, -1, 0.75f};
    struct Case {
        TextureFormat format;
        std::size_t bytes;
        Color back;
    };
    const Case cases[] = {
        {TextureFormat::R8, 1, {64.f / 255, 0, 0, 1}},  // 63.75 -> 64; a shader sees red only
        {TextureFormat::RGBA8, 4, {64.f / 255, 1, 0, 191.f / 255}},  // 191.25 -> 191
        {TextureFormat::RGBAFloat, 16, c},                           // unclamped, unrounded
    };
    for (const Case& k : cases) {
        Texture t(3, 2, k.format);
        EXPECT_EQ(t.bytesPerTexel(), k.bytes);
        // Rows are packed with no padding: the three-texel rows of R8 take 3 bytes each, 6 in all.
        EXPECT_EQ(t.data().size(), 3 * 2 * k.bytes);
        t.SetPixel(2, 1, c);
        EXPECT_EQ(t.GetPixel(2, 1), k.back);
        EXPECT_EQ(t.GetRedUnchecked(2, 1), k.back.r);
        EXPECT_EQ(t.GetPixel(0, 0).r, 0);  // a new texture is zeroed
    }
}

TEST(Texture, RawTexelsRunRowAfterRow) {
    Texture t(4, 3, TextureFormat::RGBA8);
    t.SetPixel(1, 2, {1, 0, 0, 1});
    // Two full rows of four texels and one more come first, so the texel starts at byte 36 and its
    // alpha is byte 39.
    const std::size_t at = (2 * 4 + 1) * 4;
    EXPECT_EQ(t.data()[at], 255);
    EXPECT_EQ(t.data()[at + 3], 255);

    t.data()[(0 * 4 + 3) * 4] = 51;  // texel (3, 0), written raw as a generator would
    EXPECT_FLOAT_EQ(t.GetPixel(3, 0).r, 0.2f);
}

TEST(Texture, ApplyAloneMarksTheTexelsForUpload) {
    Texture t(2, 2);
    EXPECT_EQ(t.version(), 0u);
    t.SetPixel(0, 0, {1, 1, 1, 1});
    EXPECT_EQ(t.version(), 0u);  // many writes, one upload
    t.Apply();
    t.Apply();
    // The version counts calls, not changes: the second Apply had nothing new to report and still
    // raised it.
    EXPECT_EQ(t.version(), 2u);
}

TEST(Texture, ASizeBelowOneIsOneTexel) {
    Texture t(0, -3);
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.height(), 1);
    t.SetPixel(7, -2, {1, 0, 0, 1});  // any coordinate wraps onto the single texel
    EXPECT_EQ(t.GetPixel(0, 0), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace dm
