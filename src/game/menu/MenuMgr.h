#pragma once
// The main menu (scene 0): pick a ship and see whether it is open, pick arrival or departure
// levels and one of 60 levels, change the settings, answer the advert-consent question, open
// the privacy page, enter the sandbox editor or quit. It also keeps the menu's small live
// scene: the chosen ship floating on the menu sea, the windsock, the sun on the day slider and
// the decoration icebergs. Every setting goes to the store the moment it changes.
//
// The definitions are split by concern: MenuMgr.cpp (start, ships, levels, navigation,
// consent) and MenuSettings.cpp (quality, sky, day, storm, the other sliders, icebergs).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "core/Template.h"
#include "math/Curve.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class AudioSource;
class GameObject;
class Light;
class ParticleSystem;
class ShipNew;
class WaveGenerator;
namespace ui {
class Image;
class Rect;
class Slider;
class Text;
}  // namespace ui

class MenuMgr : public Component {
public:
    static constexpr const char* kObjectName = "MenuManager";
    static constexpr int kLevelPages = 3;
    static constexpr int kButtonsPerPage = 20;
    static constexpr int kLevelButtons = kLevelPages * kButtonsPerPage;
    static constexpr int kIcebergs = 20;
    static constexpr int kQualityLevels = 3;
    static constexpr int kSkies = 2;
    static constexpr float kNightThreshold = 0.1f;  // sun value that divides day from night

    static MenuMgr* instance();  // through Singleton; nullptr (and a log line) when absent

    // ----- set on the scene object
    Template buttonTemplate;
    Ref<GameObject> typePanel;
    Ref<GameObject> loadingPanel;
    Ref<GameObject> shipPanel;
    Ref<GameObject> camBase;
    Ref<GameObject> mainPanel;
    Ref<GameObject> lockPanel;
    Ref<GameObject> arrivalText, depText;
    Ref<GameObject> rewardedButton;
    Ref<GameObject> ship;  // the ship shown, made by the menu
    Ref<GameObject> settingsPanel;
    Template icebergTemplate;
    Ref<GameObject> adsPanel;
    std::array<Ref<GameObject>, kLevelButtons> button;
    std::array<Ref<GameObject>, kIcebergs> icebergs;
    std::array<Ref<GameObject>, kLevelPages> levelPanels;
    Color grayColor{0.5f, 0.5f, 0.5f, 1};
    Color greenColor{0.3f, 0.85f, 0.4f, 1};
    Color sunColor{1, 0.85f, 0.45f, 1};
    Ref<ui::Slider> volumeSlider, daySlider, stormSlider, icebergsSlider, trafficSlider,
        bombSlider;
    std::vector<std::string> shipText;
    std::array<std::string, kQualityLevels> qualityText{"LOW", "MEDIUM", "HIGH"};
    Ref<ui::Text> shipTextField, lockText, qualityTextField;
    std::int32_t x = 0, y = 0;
    Ref<ui::Image> image;
    std::array<std::string, kSkies> sprites{"sky_clear", "sky_overcast"};
    Ref<AudioSource> clickAudio;
    Ref<ui::Rect> windSock;
    float sunIntensity = 1;
    float minIntensity = 0.1f;
    float ambientK = 1;
    Ref<Light> sun;
    Curve sunCurve;
    bool isDay = true;
    Ref<ParticleSystem> stars;  // shown and hidden with its object
    std::array<MaterialRef, kSkies> skyBoxes;
    std::int32_t levelCount = 0;
    Notification<bool> daySwitch;  // isDay, to the shown ship's lights
    MaterialRef britannicIllum;    // the lit windows the shown ship wears at night

    // The passed-level count for the player, filled at start; none when unset.
    Ref<ui::Text> progressText;
    // The menu sea; its storm follows the storm slider on phones.
    Ref<WaveGenerator> waveGenerator;
    // Opens a web address in the system's browser; the platform's by default.
    std::function<bool(const std::string&)> openUrl;

    // ----- the controls
    void ShipSelection(std::int32_t step);
    void ShipPlay();
    void Return2Ship();
    void ButtonNext(std::int32_t page);
    void ButtonPrev(std::int32_t page);
    void ButtonBack();
    void ArrivalDeparture(bool change);
    void QualityChange(std::int32_t step);
    void SkySet(std::int32_t step);
    void DaySlider();
    void WindSliderChange();
    void IcebergSliderChange();
    void TrafficSliderChange();
    void BombSliderChange();
    void VolumeChange();
    void SmokeForceSet();
    void Settings();
    void Settings2Main();
    void SandBoxMode();
    void ExitGame();
    void Policy();
    void ShowRewarded();
    void AdsAccept();
    void NoAdsAccept();
    void AdsPanelOn();

    void ButtonUpdate();
    void PlayClick();
    // The reward button follows the game state's rewarded advert while a closed ship shows.
    void RewardedButtonUpdate();

    // Only http and https addresses of plain printable characters are handed to a browser.
    static bool IsWebAddress(const std::string& url);

    void Awake() override;
    void Start() override;
    // Escape steps back from the level pages and the settings, as their BACK buttons do; the
    // advert question waits for its answer.
    void Update() override;

private:
    Routine IcebergsSet();
    Routine ShowcaseLights(Ref<ShipNew> shown);
    void BindSliders();
    bool PlaceIceberg(int i);  // true when it found a free spot
    void SetStars(bool shown);
    void SetSlider(ui::Slider* slider, float value, void (MenuMgr::*apply)());
    float SliderValue(const ui::Slider* slider) const;
    std::vector<Ref<ParticleSystem>> ShipSmoke() const;

    Color daySunColor_{1, 1, 1, 1};  // the sun's own colour, back with sky 0
    bool sunColorTaken_ = false;
};

}  // namespace dm
