/*
 * Builds the menu from the stored settings and the game state, then turns presses into panel
 * changes and writes to that state. Awake binds the sliders; Start lays out the level buttons and
 * applies the stored values; Update watches for Escape. ShipSelection replaces the shown ship and
 * chooses between the main and the lock panel. The ship index it leaves in GameManager, with the
 * direction set by ArrivalDeparture, decides what ButtonUpdate writes on the level buttons.
 */
#include "game/menu/MenuMgr.h"

#include <cctype>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Singleton.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/menu/Button.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "game/state/Prefs.h"
#include "game/state/Progress.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "render/Material.h"
#include "render/ParticleSystem.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm {

namespace {

constexpr int kButtonColumns = 5;
// Steps and origin centre the grid on its page: five columns run from -300 to 300, and four rows
// from 192 down to -192.
constexpr float kButtonColumnStep = 150, kButtonRowStep = 128;
constexpr float kButtonLeft = -300, kButtonTop = 192;
constexpr int kSandboxScene = 2;
constexpr float kSmokeRate = 20;
constexpr Color kSmokeColor{0.5f, 0.5f, 0.5f, 20.f / 255};

// An empty reference is passed over, so panels left unset on the scene object cost nothing but
// their own display.
void SetActive(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->SetActive(on);
}

bool IsShown(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->activeSelf();
}

void SetText(const Ref<ui::Text>& field, std::string text) {
    if (ui::Text* t = field.get()) t->text = std::move(text);
}

}  // namespace

MenuMgr* MenuMgr::instance() { return Singleton<MenuMgr>::instance(); }

void MenuMgr::Awake() {
    // An opener assigned before waking is kept; the platform's is just the default.
    if (!openUrl) openUrl = [](const std::string& url) { return OpenUrl(url); };
    BindSliders();
}

// The order matters: the pass count is taken before a ship is tested against it, and the buttons
// are made before ButtonUpdate fills them.
void MenuMgr::Start() {
    GameManager* gm = GameManager::instance();
    if (gm) gm->rewardedAdChanged.Subscribe(*this, [this] { RewardedButtonUpdate(); });
    // 1
    if (skyBoxes[0]) skyBoxes[0]->SetFloat("_AtmosphereThickness", 1);
    Time::SetTimeScale(1);
    // 2: a first start asks for advert consent.
    if (Prefs::Get(keys::kNpaSetting) == keys::kNpaUnasked) SetActive(adsPanel, true);
    if (gm) {
        // 3, 4
        gm->BannerHide();
        // Clears the flag that SandBoxMode raises before it loads its scene.
        gm->isSandBox = false;
        // 5, 6
        levelCount = progress::PassedLevelCount(gm->sv, gm->svDep, gm->ShipCount());
        SetText(progressText, "LEVELS PASSED: " + std::to_string(levelCount));
        gm->quality = Prefs::Get(keys::kQualitySetting);
    }
    // 7: five columns and four rows on each of the three pages.
    if (buttonTemplate) {
        // The id comes from the page number, so a missing page leaves its 20 slots empty without
        // shifting the later ones. For example, page 1 with k = 7 gives id 27 in column 2, row 1,
        // at (0, 64).
        for (int j = 0; j < kLevelPages; ++j) {
            GameObject* page = levelPanels[static_cast<std::size_t>(j)].get();
            if (!page) continue;
            x = 0;
            y = 0;
            for (int k = 0; k < kButtonsPerPage; ++k) {
                GameObject& b = world().Instantiate(buttonTemplate, &page->transform());
                const int id = kButtonsPerPage * j + k;
                button[static_cast<std::size_t>(id)] = &b;
                const Vec2 at{kButtonColumnStep * static_cast<float>(x) + kButtonLeft,
                              kButtonTop - kButtonRowStep * static_cast<float>(y)};
                if (auto* rect = b.GetComponent<ui::Rect>()) rect->SetLocalPosition(at);
                b.transform().localPosition = Vec3{at, 0};
                // The same index serves as the slot in the array, the level asked for in
                // ButtonUpdate and the value a press stores as the chosen level.
                if (auto* level = b.GetComponent<Button>()) level->buttonID = id;
                if (++x == kButtonColumns) {
                    x = 0;
                    ++y;
                }
            }
        }
    }
    // 8
    QualityChange(0);
    // 9: as if the player had moved them, even to where a slider already rests (a stored 0).
    SetSlider(stormSlider.get(), Prefs::Get(keys::kStormSetting), nullptr);
    SetSlider(volumeSlider.get(), Prefs::Get(keys::kVolumeSetting), &MenuMgr::VolumeChange);
    SetSlider(trafficSlider.get(), static_cast<float>(Prefs::Get(keys::kTrafficSetting)),
              &MenuMgr::TrafficSliderChange);
    SetSlider(bombSlider.get(), static_cast<float>(Prefs::Get(keys::kBombSetting)),
              &MenuMgr::BombSliderChange);
    if (gm) SetSlider(daySlider.get(), gm->timeOfDay, nullptr);
    // 10
    WindSliderChange();
    // Needs the buttons made above. ArrivalDeparture(false) further down leaves the direction as
    // it is and just shows the matching caption.
    ButtonUpdate();
    SkySet(0);
    ArrivalDeparture(false);
    StartRoutine(IcebergsSet());
}

// A ship shown at night is lit from the start, not from the next turn of the day slider; its
// day materials are remembered at its set-up, so this waits for that.
Routine MenuMgr::ShowcaseLights(Ref<ShipNew> shown) {
    co_await next_frame();
    ShipNew* s = shown.get();
    // During the wait the player may have moved on to another ship, or day may have come; the
    // lights are switched on only if this ship is still the one shown and it is night.
    if (s && ship.get() == &s->gameObject() && !isDay) s->ShipLights(isDay);
}

void MenuMgr::PlayClick() {
    if (AudioSource* click = clickAudio.get()) click->Play();
}

// ----- ships and levels

void MenuMgr::ShipSelection(std::int32_t step) {
    // Moves the choice by a step and rebuilds the showcase from scratch. A step of 0 rebuilds the
    // current ship without a click sound.
    GameManager* gm = GameManager::instance();
    // 1
    if (GameObject* shown = ship.get()) world().Destroy(*shown);
    ship = nullptr;
    // The subscription made below holds a plain pointer to the ship, so it is dropped together
    // with the ship before a new one subscribes.
    daySwitch.Clear();
    // Starts from the look of an open ship; the last step swaps the panels if the ship turns out
    // to be closed.
    SetActive(mainPanel, true);
    SetActive(lockPanel, false);
    SetActive(rewardedButton, false);
    if (step != 0) PlayClick();
    if (!gm || gm->ShipCount() == 0) return;
    // 2
    gm->shipInd += step;
    // Past either end the choice goes to the opposite end: with 5 ships, 4 + 1 becomes 0 and 0 - 1
    // becomes 4.
    if (gm->shipInd >= gm->ShipCount()) gm->shipInd = 0;
    if (gm->shipInd < 0) gm->shipInd = gm->ShipCount() - 1;
    const auto index = static_cast<std::size_t>(gm->shipInd);
    // 3: set up as the menu's showcase before it wakes.
    {
        // The batch ends with this block, so the menu flag and the night material have to be set
        // inside it.
        World::CreationBatch batch(world());
        GameObject& shown =
            world().Instantiate(gm->shipTemplates[index], Vec3{0, 0, 0}, Quat{1, 0, 0, 0});
        ship = &shown;
        if (ShipNew* s = shown.GetComponent<ShipNew>()) {
            s->isMenu = true;
            s->menuIllum = britannicIllum;
            daySwitch.Subscribe(*s, [s](bool day) { s->ShipLights(day); });
            StartRoutine(ShowcaseLights(s));
        }
    }
    // 4
    for (const Ref<ParticleSystem>& smoke : ShipSmoke()) {
        // The lowest quality shows the ship without smoke.
        smoke->emissionRate = gm->quality > 0 ? kSmokeRate : 0;
        smoke->startColor = kSmokeColor;
    }
    // 5
    SmokeForceSet();
    // A ship with no entry in shipText leaves the field's former text standing.
    if (index < shipText.size()) SetText(shipTextField, shipText[index]);
    // 6
    if (!progress::IsShipOpen(gm->shipInd, levelCount, gm->shipsforads)) {
        // The lock panel is shown before RewardedButtonUpdate runs, because that method reads the
        // panel's state to decide on the button.
        SetActive(mainPanel, false);
        SetActive(lockPanel, true);
        SetText(lockText, progress::LockText(gm->shipInd));
        RewardedButtonUpdate();
    }
}

// Runs both when the advert's availability changes and when a closed ship is selected, so the
// button appears whichever of the two comes last.
void MenuMgr::RewardedButtonUpdate() {
    const GameManager* gm = GameManager::instance();
    const GameObject* lock = lockPanel.get();
    SetActive(rewardedButton, gm && gm->HasRewardedAd() && lock && lock->activeSelf());
}

void MenuMgr::ShowRewarded() {
    GameManager* gm = GameManager::instance();
    // Opens the ship for the rest of the run, whether or not the advert is watched to the end.
    if (!gm || !gm->ShowRewardedAd()) return;
    // Selecting the same ship again repeats the lock test, which brings the main panel back once
    // the ship counts as open.
    ShipSelection(0);
}

// Leaves out empty references, so callers can use each entry without testing it. With no ship
// shown the list is empty.
std::vector<Ref<ParticleSystem>> MenuMgr::ShipSmoke() const {
    std::vector<Ref<ParticleSystem>> found;
    const GameObject* shown = ship.get();
    const ShipNew* s = shown ? shown->GetComponent<ShipNew>() : nullptr;
    if (!s) return found;
    for (const Ref<ParticleSystem>& smoke : s->smoke) {
        if (smoke) found.push_back(smoke);
    }
    return found;
}

// Repaints the buttons for the current ship from the record of the current direction. Changing
// ship or direction doesn't call this; ShipPlay does so when it opens the pages.
void MenuMgr::ButtonUpdate() {
    const GameManager* gm = GameManager::instance();
    if (!gm) return;
    const Save& record = gm->departure ? gm->svDep : gm->sv;
    for (int i = 0; i < kLevelButtons; ++i) {
        GameObject* object = button[static_cast<std::size_t>(i)].get();
        Button* b = object ? object->GetComponent<Button>() : nullptr;
        if (!b) continue;
        const progress::LevelButton state = progress::LevelButtonState(record, gm->shipInd, i);
        // Button tests this flag on a press, so it is set along with the lock mark to keep the
        // look and the behaviour in step.
        b->isActive = state.open;
        if (ui::Text* label = b->levelText.get()) {
            label->text = state.label;
            label->color = state.open ? greenColor : grayColor;
        }
        if (ui::Text* percent = b->percentText.get()) percent->text = state.percent;
        if (GameObject* lock = b->lockMark.get()) lock->SetActive(!state.open);
    }
}

// With change false this brings the two captions in line with the stored direction; with true it
// flips the direction first.
void MenuMgr::ArrivalDeparture(bool change) {
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    if (change) {
        PlayClick();
        gm->departure = !gm->departure;
    }
    SetActive(arrivalText, !gm->departure);
    SetActive(depText, gm->departure);
}

// ----- navigation

void MenuMgr::ShipPlay() {
    PlayClick();
    SetActive(shipPanel, false);
    SetActive(levelPanels[0], true);
    // The ship or the direction may have changed since the buttons were last filled.
    ButtonUpdate();
}

void MenuMgr::Return2Ship() {
    PlayClick();
    for (const Ref<GameObject>& page : levelPanels) SetActive(page, false);
    SetActive(shipPanel, true);
}

void MenuMgr::ButtonNext(std::int32_t page) {
    PlayClick();
    // The argument is the page being left: 0 leads to 1 and 1 to 2, while the last page, 2, stays
    // where it is after the click sound.
    if (page < 0 || page + 1 >= kLevelPages) return;
    SetActive(levelPanels[static_cast<std::size_t>(page)], false);
    SetActive(levelPanels[static_cast<std::size_t>(page + 1)], true);
}

void MenuMgr::ButtonPrev(std::int32_t page) {
    PlayClick();
    // Mirrors ButtonNext: page 0 has nothing before it, and the upper bound keeps both indices
    // inside the array.
    if (page <= 0 || page >= kLevelPages) return;
    SetActive(levelPanels[static_cast<std::size_t>(page)], false);
    SetActive(levelPanels[static_cast<std::size_t>(page - 1)], true);
}

void MenuMgr::ButtonBack() {
    PlayClick();
    for (const Ref<GameObject>& page : levelPanels) SetActive(page, false);
    SetActive(typePanel, true);
}

void MenuMgr::Update() {
    const Input* input = Input::Of(world());
    if (!input || !input->GetKeyDown(Key::Escape) || IsShown(adsPanel)) return;
    // One press takes one step back: ButtonBack hides all the pages at once, and the return keeps
    // the same press from closing the settings too.
    for (const Ref<GameObject>& page : levelPanels) {
        if (IsShown(page)) {
            ButtonBack();
            return;
        }
    }
    if (IsShown(settingsPanel)) Settings2Main();
}

void MenuMgr::Settings() {
    PlayClick();
    SetActive(shipPanel, false);
    SetActive(settingsPanel, true);
}

void MenuMgr::Settings2Main() {
    PlayClick();
    SetActive(settingsPanel, false);
    SetActive(shipPanel, true);
}

void MenuMgr::SandBoxMode() {
    PlayClick();
    // Set before the load, so the flag is already up when the new scene starts.
    if (GameManager* gm = GameManager::instance()) gm->isSandBox = true;
    world().LoadScene(kSandboxScene);
}

void MenuMgr::ExitGame() { world().RequestQuit(); }

bool MenuMgr::IsWebAddress(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    // Both schemes are measured against the longer prefix of 8 characters, so a bare prefix is
    // refused, and plain http, with 7, needs at least two characters after it.
    if (!web || url.size() <= std::string_view("https://").size()) return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u >= 0x7f) return false;  // no spaces, controls or stray bytes
    }
    return true;
}

void MenuMgr::Policy() {
    PlayClick();
    const std::string url = Prefs::GetString(keys::kPolicyUrl, keys::kPolicyUrlDefault);
    // The address comes from the store, which anything on the machine can edit: only a web
    // address reaches the browser, and always as one argument, never through a shell.
    if (!IsWebAddress(url) || !openUrl) return;
    openUrl(url);
}

// ----- advert consent

void MenuMgr::AdsAccept() {
    SetActive(adsPanel, false);
    // Stored whether or not a GameManager exists, so the answer is kept even when there is nothing
    // to pass it to.
    Prefs::SetInt(keys::kNpa, 1);
    if (GameManager* gm = GameManager::instance()) gm->SetConsent();
}

void MenuMgr::NoAdsAccept() {
    SetActive(adsPanel, false);
    if (GameManager* gm = GameManager::instance()) gm->NoSetConsent();
    Prefs::SetInt(keys::kNpa, 0);
}

// Brings the question back on request; while it is open Update ignores Escape, and either answer
// closes it.
void MenuMgr::AdsPanelOn() { SetActive(adsPanel, true); }

}  // namespace dm
