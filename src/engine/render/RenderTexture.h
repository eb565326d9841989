#pragma once
// A picture a camera draws into instead of the window (the harbour map). Data only: the
// renderer gives it a colour texture and a depth buffer of this size, made on first use and
// made again when the size changes; the widget painter shows it through the renderer's
// Renderer::NativeTexture. Headless runs keep only the size.

#include <algorithm>
#include <cstdint>
#include <string>

namespace dm {

class RenderTexture {
public:
    // Sizes below 1 are taken as 1.
    RenderTexture(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

    std::string name = "RenderTexture";

    int width() const { return width_; }
    int height() const { return height_; }
    void Resize(int width, int height) {
        width_ = std::max(width, 1);
        height_ = std::max(height, 1);
        ++version_;
    }

    // Bumped by every resize: the renderer makes its buffers again.
    std::uint64_t version() const { return version_; }

private:
    int width_;
    int height_;
    std::uint64_t version_ = 0;
};

}  // namespace dm
