#pragma once
// Every key the game keeps in the stored-settings store. Each writer stores its key at the
// moment the value changes; nothing is written at exit.

#include <cstdint>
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

// Advert units and the privacy-policy page: a build that serves real adverts stores its own.
inline constexpr std::string_view kPolicyUrl = "PolicyUrl";  // string, web address
inline constexpr std::string_view kBannerUnit = "AdsBannerUnit";              // string
inline constexpr std::string_view kInterstitialUnit = "AdsInterstitialUnit";  // string
inline constexpr std::string_view kRewardedUnit = "AdsRewardedUnit";          // string
// The desktop stand-in for adverts, read when it is made: 0 every advert loads and shows,
// 1 every load fails, 2 full-screen adverts load but fail to show.
inline constexpr std::string_view kAdsStandInFails = "AdsStandInFails";  // int 0..2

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
inline constexpr std::string_view kPolicyUrlDefault = "https://dockmaster.example/privacy";
inline constexpr std::string_view kBannerUnitDefault = "dockmaster-banner";
inline constexpr std::string_view kInterstitialUnitDefault = "dockmaster-interstitial";
inline constexpr std::string_view kRewardedUnitDefault = "dockmaster-rewarded";
inline constexpr int kAdsStandInFailsDefault = 0;
inline constexpr int kSandSideDefault = 0;

// What a stored setting may hold. A value outside (a file edited by hand, spoilt, or written
// by some other build) reads as the default, so that no index, count or slider downstream
// ever sees it; NaN and the infinities are outside every range.
struct IntSetting {
    std::string_view key;
    std::int32_t fallback, min, max;
    std::int32_t Valid(std::int32_t v) const { return v >= min && v <= max ? v : fallback; }
};
struct FloatSetting {
    std::string_view key;
    float fallback, min, max;
    float Valid(float v) const { return v >= min && v <= max ? v : fallback; }
};

inline constexpr IntSetting kNpaSetting{kNpa, kNpaUnasked, -1, 1};
inline constexpr IntSetting kQualitySetting{kQuality, kQualityDefault, 0, 2};
inline constexpr FloatSetting kStormSetting{kStorm, kStormDefault, 0, 1};
inline constexpr FloatSetting kVolumeSetting{kVolume, kVolumeDefault, 0, 1};
// The menu's sliders span these ranges and so store nothing else.
inline constexpr IntSetting kTrafficSetting{kTraffic, kTrafficDefault, 0, 5};
inline constexpr IntSetting kBombSetting{kBomb, kBombDefault, 0, 200};
inline constexpr IntSetting kIcebergSetting{kIceberg, kIcebergDefault, 0, 20};
inline constexpr IntSetting kSandSideSetting{kSandSide, kSandSideDefault, 0, 1};
inline constexpr IntSetting kAdsStandInFailsSetting{kAdsStandInFails, kAdsStandInFailsDefault, 0,
                                                    2};

}  // namespace dm::keys
