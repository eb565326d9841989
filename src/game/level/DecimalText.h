#pragma once
// Numbers as the display prints them: the shortest decimal text that reads back as the same
// float — 2.3, 0.16, -2.5, 2.

#include <string>

#include "platform/Compat.h"  // <charconv>, floating point too

namespace dm {

inline std::string ShortestDecimal(float value) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}

}  // namespace dm
