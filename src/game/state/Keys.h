#pragma once
// Every key the game keeps in the stored-settings store. Each writer stores its key at the
// moment the value changes; nothing is written at exit.

#include <string>
#include <string_view>

namespace dm::keys {

inline constexpr std::string_view kSave = "Save";          // JSON of Save, arrival levels
inline constexpr std::string_view kSaveDep = "SaveDep";    // JSON of Save, departure levels
inline constexpr std::string_view kNpa = "npa";            // int: 1 consent, 0 refused
inline constexpr std::string_view kQuality = "Quality";    // int 0..2
inline constexpr std::string_view kStorm = "Storm";        // float 0..1
inline constexpr std::string_view kVolume = "Volume";      // float 0..1
inline constexpr std::string_view kTraffic = "Traffic";    // int
inline constexpr std::string_view kBomb = "Bomb";          // int
inline constexpr std::string_view kIceberg = "Iceberg";    // int 0..20
inline constexpr std::string_view kSandSide = "SandSide";  // int: 1 port side, 0 starboard
inline constexpr std::string_view kTmp = "Tmp";            // JSON of SaveSand, working layout

// Named sandbox layouts live under "0" to "99".
inline constexpr int kSandSlots = 100;
inline std::string SandSlot(int slot) { return std::to_string(slot); }

// Defaults when a key is absent.
inline constexpr int kNpaUnasked = -1;
inline constexpr int kQualityDefault = 2;
inline constexpr float kStormDefault = 0;
inline constexpr float kVolumeDefault = 1;
inline constexpr int kTrafficDefault = 2;
inline constexpr int kBombDefault = 0;
inline constexpr int kIcebergDefault = 0;

}  // namespace dm::keys
