#pragma once
// The game-state object: created with the first scene, it survives every scene change and
// holds what the menu chose, what the player has achieved, and the templates several scenes
// need. Every other component reads it through GameManager::instance().

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "core/Template.h"
#include "game/state/Save.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class AdvertLoader;
class AdvertService;
class LoadedAdvert;
class Texture;
class Z_Parent;  // per-ship deformation depth tables

class GameManager : public Component {
public:
    static constexpr int kLevelsPerShip = 60;

    GameManager();
    ~GameManager() override;
    // Level numbers played in terrain scene A (scene 3) and terrain scene B (scene 4).
    static constexpr int kTerrainLevelsA[] = {8, 15, 21, 28, 33, 39, 44};
    static constexpr int kTerrainLevelsB[] = {7, 17, 36, 46};

    // The one live game-state object; nullptr before the first scene wakes.
    static GameManager* instance() { return instance_.get(); }
    static GameManager* Instance() { return instance(); }

    // ----- templates and tuning, set on the object
    std::vector<Template> shipTemplates;  // menu order; its length is the ship count
    Template bomb, bombExplosion;
    std::vector<Template> buildingTemplates;  // each holds alternative buildings as children
    std::vector<std::int32_t> buildingsH;     // one height offset per building group
    std::vector<MaterialRef> buildingsMaterial, skyscrapperMat;
    Color black{0, 0, 0, 1}, bronze{0.55f, 0.38f, 0.2f, 1};
    Z_Parent* z_Parent = nullptr;
    // The wave texture the last sea made, by its size and noise feature: every level's sea
    // asks for the same one, so the next takes it instead of making it again.
    struct WaveTexture {
        std::int32_t size = 0;
        float feature = 0;
        std::shared_ptr<Texture> texture;
    };
    WaveTexture keptWaveTexture;

    // ----- what the menu chose
    std::int32_t shipInd = 0;
    std::int32_t levelDiff = 0;
    bool departure = false;
    std::int32_t quality = 2;
    float stormForce = 0;
    float timeOfDay = 0.15f;  // mid-morning: a first start sees the harbour by day
    std::int32_t skyInd = 0;
    std::int32_t iceNum = 0;
    std::int32_t activeShipNum = 2;
    std::int32_t bombNum = 0;

    // ----- variant switches
    std::int32_t windForce = 1;  // non-zero: wind sound, tug smoke and the lighting minimum
    bool isPC = false;           // false: the wave-generator sea every platform can run
    bool isNight = true;         // night illumination of traffic ships, the spotlight button;
                                 // a play scene's day cycle keeps it to the level's hour
    bool ads = false;            // adverts are off on the desktop

    // ----- adverts and consent
    std::int32_t npa = -1;  // -1 not asked, 1 given, 0 refused
    bool isConsent = false;
    bool isBannerShow = false;
    std::vector<std::int32_t> shipsforads;  // 1: opened for this run by a rewarded advert
    std::unique_ptr<AdvertLoader> rewardedAdLoader;
    std::unique_ptr<LoadedAdvert> rewardedAd;  // absent until one is loaded
    // Raised whenever a rewarded advert arrives or goes; the menu's reward button follows
    // HasRewardedAd().
    Notification<> rewardedAdChanged;

    // ----- sandbox and self-play
    bool isSandBox = false;
    bool isSandPort = false;
    bool isFirstSave = false;
    bool isRobot = false;
    bool isDeformRobot = false;
    std::int32_t robotNum = 0;

    std::vector<std::int32_t> terrainLevels;
    std::vector<std::int32_t> terrainLevels1;

    Save sv;     // arrival levels, key "Save"
    Save svDep;  // departure levels, key "SaveDep"

    int ShipCount() const { return static_cast<int>(shipTemplates.size()); }

    // Loads one record from the store into `save`, grown to ship count × 60; writes nothing.
    void PrefUpdate(std::string_view prefKey, Save& save);

    // Keeps `eff` for the current ship and level when it beats the stored one, and writes the
    // whole record at once. Sandbox levels never save. True when something was written.
    bool SaveResult(std::int32_t eff);

    // The play scene of a level: 3 or 4 for the terrain levels, otherwise 1.
    int SceneForLevel(std::int32_t level) const;
    void LoadGameScene();

    // Robot mode after a completed level: the next level of a random ship and sea.
    void RobotNextLevel();

    // Adverts and consent. The banner is created at start and shown by the level start;
    // a rewarded advert is asked for at start and again after each one is done with.
    void RequestBanner();
    void SetupLoader();
    void RequestRewardedAd();
    void HandleAdLoaded(std::unique_ptr<LoadedAdvert> advert);
    void HandleAdDismissed();
    void HandleAdFailedToShow();
    void DestroyRewardedAd();
    bool HasRewardedAd() const { return rewardedAd != nullptr; }
    // The menu's reward button: shows the loaded advert and opens the selected ship for this
    // run at once, watched to the end or not. False, changing nothing, when none is loaded.
    bool ShowRewardedAd();
    void BannerHide();
    int GetScreenWidthDp() const;
    // Consent given or withdrawn for this run only; the menu stores the answer.
    void SetConsent();
    void NoSetConsent();
    AdvertService& adverts() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline Ref<GameManager> instance_;
    std::unique_ptr<AdvertService> silentAdverts_;
};

}  // namespace dm
