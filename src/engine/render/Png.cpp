#include "render/Png.h"

#include <stb_image_write.h>

namespace dm {

bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace dm
