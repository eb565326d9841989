#pragma once
// The engine's log. Lines go to standard error and are kept by the live world so tests
// can read what was written.

#include <string_view>

namespace dm {

class Log {
public:
    static void Error(std::string_view message);
    static void Info(std::string_view message);
};

}  // namespace dm
