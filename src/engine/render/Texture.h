#pragma once
// A texture held on the processor: texels the game writes and reads one by one, which a
// renderer, when there is one, uploads after Apply(). Headless runs keep only this copy, so
// everything the game derives from a texture (the sea's heights) works without a GPU.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "math/MathUtil.h"
#include "math/Types.h"

namespace dm {

enum class TextureFormat : std::uint8_t {
    R8,         // one 8-bit channel; reads back as (r, 0, 0, 1), as a shader samples it
    RGBA8,      // four 8-bit channels: the default colour format
    RGBAFloat,  // four 32-bit float channels, unquantised
};

enum class TextureWrapMode : std::uint8_t { Repeat, Clamp };
enum class FilterMode : std::uint8_t { Point, Bilinear };

class Texture {
public:
    // A width or height below 1 is taken as 1: an empty texture has no texel to wrap onto.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    std::size_t bytesPerTexel() const { return bytesPerTexel_; }

    // Coordinates outside the texture are repeated or clamped as the wrap mode says, for
    // writes as for reads. 8-bit channels store the nearest of 255 steps (halves to even)
    // of the value clamped to [0, 1].
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;

    // The red channel of a texel already inside the texture, 0..1: the single read a height
    // sampler makes many times a physics step, so it skips wrapping and the full colour.
    float GetRedUnchecked(int x, int y) const {
        const std::size_t at = Index(x, y);
        if (format_ == TextureFormat::RGBAFloat) {
            float r;
            std::memcpy(&r, &data_[at], sizeof r);
            return r;
        }
        return kByteToUnit[data_[at]];
    }

    // Raw texels, row after row from y = 0, each row x = 0 first; bytesPerTexel() apiece.
    std::span<std::uint8_t> data() { return data_; }
    std::span<const std::uint8_t> data() const { return data_; }

    // Marks the texels as changed; a renderer uploads when the version moves on.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }

    // Takes a coordinate into [0, size) by the wrap mode.
    int WrapCoord(int c, int size) const;

    // 0..1 to an 8-bit channel, as SetPixel stores it. Inline: texture fills call it for every
    // texel.
    static std::uint8_t ToByte(float v) {
        // The negated test also sends NaN to 0.
        if (!(v > 0)) return 0;
        if (v >= 1) return 255;
        return static_cast<std::uint8_t>(math::nearest(v * 255.f));
    }

private:
    // i / 255 for every byte, worked out once: a table read instead of a division, to the bit.
    static constexpr std::array<float, 256> kByteToUnit = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<float>(i) / 255.f;
        return t;
    }();

    std::size_t Index(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)) *
               bytesPerTexel_;
    }

    int width_;
    int height_;
    TextureFormat format_;
    std::size_t bytesPerTexel_;
    std::vector<std::uint8_t> data_;
    std::uint64_t version_ = 0;
};

}  // namespace dm
