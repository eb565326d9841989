#pragma once
// The game's window on the stored-settings store that the program provides to the world.
// Without one (a bare test world) reads give their defaults and writes are dropped.
//
// Nothing here ends the game: a read the file refuses gives the default, and a write it
// refuses (another program holds it, the disk is full) is kept in memory by the store, read
// back as if stored, and written when the file takes it again (see StoreNotice).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/state/Keys.h"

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
    // NaN and the infinities are never stored: no setting holds one.
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // A setting read within its range; anything else is its default.
    static std::int32_t Get(const keys::IntSetting& setting);
    static float Get(const keys::FloatSetting& setting);

    // Runs `write` inside one transaction of the store, so that what it reads (another copy
    // of the game may have written meanwhile) stays true until its writes land; `shown` is
    // what the key reads while the write waits in memory. False when it waits.
    static bool Update(std::string_view key, std::string shown,
                       std::function<void(SettingsStore&)> write);

    static SettingsStore* Store();  // the live world's store, or nullptr
};

}  // namespace dm
