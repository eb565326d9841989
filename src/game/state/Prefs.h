#pragma once
// The game's window on the stored-settings store that the program provides to the world.
// Without one (a bare test world) reads give their defaults and writes are dropped.

#include <cstdint>
#include <string>
#include <string_view>

namespace dm {

class SettingsStore;

class Prefs {
public:
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static SettingsStore* Store();  // the live world's store, or nullptr
};

}  // namespace dm
