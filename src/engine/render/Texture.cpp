/*
 * Allocates a texture's texels as one zero-filled byte block and converts colours to and from the
 * bytes of its format. SetPixel and GetPixel pass their coordinates through WrapCoord before Index
 * turns them into a byte offset, so any pair of integers lands on an existing texel. Neither moves
 * the version counter; a writer calls Apply() when its changes are complete.
 */
#include "render/Texture.h"

#include <algorithm>

#include "math/MathUtil.h"

namespace dm {

namespace {

std::size_t BytesPerTexel(TextureFormat format) {
    switch (format) {
        case TextureFormat::R8:
            return 1;
        case TextureFormat::RGBA8:
            return 4;
        case TextureFormat::RGBAFloat:
            return 4 * sizeof(float);
    }
    return 4;
}

}  // namespace

// The size of data_ is computed from the clamped members, not the arguments, so width_, height_
// and bytesPerTexel_ must stay declared before data_ in the class.
Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      bytesPerTexel_(BytesPerTexel(format)),
      data_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * bytesPerTexel_) {
}

int Texture::WrapCoord(int c, int size) const {
    if (c >= 0 && c < size) return c;
    if (wrapMode == TextureWrapMode::Clamp) return std::clamp(c, 0, size - 1);
    const int r = c % size;
    // The remainder takes the sign of c, so negatives need lifting: with size 4, c = -1 gives r =
    // -1 and then 3, while c = -4 gives 0.
    return r < 0 ? r + size : r;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    std::uint8_t* texel = &data_[Index(WrapCoord(x, width_), WrapCoord(y, height_))];
    switch (format_) {
        case TextureFormat::R8:
            texel[0] = ToByte(c.r);
            break;
        case TextureFormat::RGBA8:
            texel[0] = ToByte(c.r);
            texel[1] = ToByte(c.g);
            texel[2] = ToByte(c.b);
            texel[3] = ToByte(c.a);
            break;
        case TextureFormat::RGBAFloat: {
            const float v[4] = {c.r, c.g, c.b, c.a};
            std::memcpy(texel, v, sizeof v);
            break;
        }
    }
}

Color Texture::GetPixel(int x, int y) const {
    const std::uint8_t* texel = &data_[Index(WrapCoord(x, width_), WrapCoord(y, height_))];
    switch (format_) {
        case TextureFormat::R8:
            return {static_cast<float>(texel[0]) / 255.f, 0, 0, 1};
        case TextureFormat::RGBA8:
            return {static_cast<float>(texel[0]) / 255.f, static_cast<float>(texel[1]) / 255.f,
                    static_cast<float>(texel[2]) / 255.f, static_cast<float>(texel[3]) / 255.f};
        case TextureFormat::RGBAFloat: {
            float v[4];
            std::memcpy(v, texel, sizeof v);
            return {v[0], v[1], v[2], v[3]};
        }
    }
    return {};
}

}  // namespace dm
