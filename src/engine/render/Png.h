#pragma once
// PNG files from RGBA pixels (stb_image_write).

#include <cstdint>
#include <span>
#include <string>

namespace dm {

// `rgba`: width × height pixels of 4 bytes, top row first. False with `error` set on failure.
bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
              std::string& error);

}  // namespace dm
