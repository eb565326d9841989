#include "content/Scenes.h"

#include <string>

#include "content/HazardTemplates.h"
#include "content/SeaLevel.h"
#include "content/SeaScene.h"
#include "content/levels/TerrainScenes.h"
#include "content/menu/MenuScene.h"
#include "content/models/Palette.h"
#include "content/panels/PanelKit.h"
#include "content/sandbox/SandboxScene.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/TurnPrompt.h"
#include "game/ship/Z_Maker.h"
#include "game/ship/Z_Parent.h"
#include "game/state/GameManager.h"
#include "game/state/InterstitialController.h"
#include "game/state/ObjContainer.h"
#include "game/state/StoreNotice.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace dm::content {

namespace {

constexpr int kNoticeSortOrder = 100;  // over every panel of every scene
constexpr Color kNoticeColor{1, 0.82f, 0.3f, 1};

// Over every panel and the advert banner, under a full-screen advert card.
constexpr int kTurnPromptSortOrder = 950;
constexpr Color kTurnCover{0.02f, 0.04f, 0.06f, 1};
constexpr Color kPhoneScreen{0.08f, 0.2f, 0.3f, 1};
constexpr Vec2 kPhoneSize{190, 340};
constexpr Vec2 kPhoneScreenSize{156, 284};
constexpr float kPhonesApart = 270;
constexpr float kPhonesY = 200;

// A strip across the top of the screen, over everything, for as long as the run lasts.
void AddStoreNotice(World& w) {
    ui::Canvas& canvas = ui::CreateCanvas(w, "StoreNotice");
    canvas.sortOrder = kNoticeSortOrder;
    StoreNotice& notice = canvas.gameObject().AddComponent<StoreNotice>();
    ui::Rect& strip =
        panel::Widget(w, "NoticePanel", *canvas.rect(), {1000, 96}, {0, -60}, {0.5f, 1}, {0.5f, 1});
    panel::Picture(strip, "", panel::kConsole, false);
    notice.message = &panel::Label(w, "NoticeText", strip, {980, 90}, {0, 0}, "", 20, kNoticeColor);
    notice.message->alignment = ui::TextAlignment::MiddleCenter;
    notice.panel = &strip.gameObject();
    strip.gameObject().SetActive(false);
}

// A phone drawn upright or lying down: its body and its screen.
void Phone(World& w, const char* name, ui::Rect& parent, Vec2 at, bool lying) {
    const auto across = [lying](Vec2 v) { return lying ? Vec2{v.y, v.x} : v; };
    ui::Rect& body = panel::Widget(w, name, parent, across(kPhoneSize), at);
    panel::Picture(body, "rounded_box", panel::kFace, false);
    ui::Rect& screen =
        panel::Widget(w, std::string(name) + "Screen", body, across(kPhoneScreenSize), {0, 0});
    panel::Picture(screen, "", kPhoneScreen, false);
}

// The request to turn an upright screen, on its own canvas over everything, for the whole run.
void AddTurnPrompt(World& w) {
    ui::Canvas& canvas = ui::CreateCanvas(w, "TurnPrompt");
    canvas.sortOrder = kTurnPromptSortOrder;
    TurnPrompt& prompt = canvas.gameObject().AddComponent<TurnPrompt>();
    ui::Rect& cover = ui::CreateWidget(w, "TurnCover", canvas.rect());
    cover.SetAnchors({0, 0}, {1, 1});
    cover.sizeDelta = {0, 0};
    panel::Picture(cover, "panel", kTurnCover);  // takes every press
    Phone(w, "PhoneUpright", cover, {-kPhonesApart, kPhonesY}, false);
    ui::Rect& arrow = panel::Widget(w, "TurnArrow", cover, {80, 120}, {0, kPhonesY});
    arrow.transform().SetLocalEulerAngles({0, 0, -90});  // from the upright to the lying one
    panel::Picture(arrow, "arrow", panel::kLockBar, false);
    Phone(w, "PhoneLying", cover, {kPhonesApart, kPhonesY}, true);
    panel::Label(w, "TurnText", cover, {1240, 100}, {0, -50}, std::string(TurnPrompt::kTurnText),
                 80);
    panel::Label(w, "TurnWhy", cover, {1240, 110}, {0, -170}, std::string(TurnPrompt::kWhyText),
                 36);
    prompt.panel = &cover.gameObject();
    cover.gameObject().SetActive(false);
}

void BuildMenu(World& w) {
    GameObject& state = w.CreateObject("GameManager");
    GameManager& gm = state.AddComponent<GameManager>();
    gm.shipTemplates = ShipTemplates();
    gm.bomb = MineTemplate();
    gm.bombExplosion = MineExplosionTemplate();
    // One glass for the low buildings and one for the towers, lit by the day cycle at dusk.
    gm.buildingsMaterial = {models::WindowDayMaterial()};
    gm.skyscrapperMat = {models::WindowDayMaterial()};
    gm.buildingTemplates = BuildingGroups(gm.buildingsMaterial[0], gm.skyscrapperMat[0]);
    gm.buildingsH = BuildingHeights();
    // The hull dents' depth tables, measured on the models the templates build.
    GameObject& tables = w.CreateObject("Z_Parent", &state.transform());
    gm.z_Parent = &tables.AddComponent<Z_Parent>();
    Z_Maker& maker = tables.AddComponent<Z_Maker>();
    maker.Z_Parent_GO = gm.z_Parent;
    maker.ZSet(gm.shipTemplates);
    // The first visit's controller stays for the whole run; later visits' copies go at once.
    w.CreateObject("InterstitialController").AddComponent<InterstitialController>();
    AddStoreNotice(w);
    AddTurnPrompt(w);
    AddRegistry(w);
    BuildMenuScene(w);
}

}  // namespace

void RegisterScenes(World& world) {
    world.RegisterScene(kMenuScene, "Menu", BuildMenu);
    world.RegisterScene(kSeaScene, "Sea", BuildSeaLevel);
    world.RegisterScene(kSandboxScene, "Sandbox", BuildSandboxScene);
    world.RegisterScene(kTerrainSceneA, "TerrainA", BuildTerrainSceneA);
    world.RegisterScene(kTerrainSceneB, "TerrainB", BuildTerrainSceneB);
}

}  // namespace dm::content
