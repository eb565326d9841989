/*
 * Puts together the main menu's world round one MenuMgr and returns it. The manager is made first
 * because each later step stores its results on it: the camera's base, the sun and skies, the sea,
 * the iceberg template and the ship names. The canvas and its panels come last and are bound to
 * the same manager.
 */
#include "content/menu/MenuScene.h"

#include <cctype>
#include <string>

#include "content/HazardTemplates.h"
#include "content/menu/MenuPanels.h"
#include "content/models/Palette.h"
#include "content/panels/PanelKit.h"
#include "content/sea/OpenSea.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/menu/MenuMgr.h"
#include "game/menu/ShowcaseCamera.h"
#include "game/sea/WaveGenerator.h"
#include "game/sky/SkyCurves.h"
#include "game/state/GameManager.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/ParticleSystem.h"
#include "render/RenderSettings.h"
#include "ui/Canvas.h"

namespace dm::content {

namespace {

constexpr float kFieldOfView = 40;
constexpr float kNearClip = 1;
constexpr float kFarClip = 12000;
// The first view is from off the starboard bow; a drag turns it round the ship.
constexpr Vec3 kFirstView{0, 215, 0};
// The sun climbs out of the east-north-east: its pitch is the day slider's turn.
constexpr float kSunBearing = 30;
constexpr Color kSunlight{1, 0.96f, 0.88f, 1};

std::string Shouted(std::string_view name) {
    std::string s(name);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void BuildCamera(World& world, MenuMgr& menu) {
    GameObject& base = world.CreateObject("CamBase");
    // The view is set on the base, not on the camera, which is its child, so turning the base
    // carries the camera round with it.
    base.transform().SetLocalEulerAngles(kFirstView);
    GameObject& eye = world.CreateObject("Main Camera", &base.transform());
    eye.tag = Camera::kMainCameraTag;
    Camera& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = kFieldOfView;
    camera.nearClipPlane = kNearClip;
    camera.farClipPlane = kFarClip;
    eye.AddComponent<ShowcaseCamera>();
    menu.camBase = &base;
}

void BuildSky(World& world, MenuMgr& menu) {
    // The bearing sits on a parent so that the sun's own pitch can change without disturbing its
    // compass direction.
    GameObject& bearing = world.CreateObject("SunBearing");
    bearing.transform().SetLocalEulerAngles({0, kSunBearing, 0});
    GameObject& sunObject = world.CreateObject("Sun", &bearing.transform());
    Light& sun = sunObject.AddComponent<Light>();
    sun.color = kSunlight;
    menu.sun = &sun;
    menu.sunCurve = DefaultSunCurve();

    const auto [clear, overcast] = SkyMaterials();
    menu.skyBoxes = {clear, overcast};
    // Render settings are optional: without them the sun, skies and stars are still built for the
    // menu.
    if (RenderSettings* rs = world.Service<RenderSettings>()) {
        rs->skybox = clear;
        rs->sun = &sun;
        rs->fog = false;
        const GameManager* gm = GameManager::instance();
        // With no game manager, quality 0 is assumed.
        rs->antiAliasing = SamplesForQuality(gm ? gm->quality : 0);
    }
    menu.stars = &BuildStars(world, nullptr);
    menu.britannicIllum = models::IlluminatedWindowMaterial();
}

}  // namespace

MenuMgr& BuildMenuScene(World& world) {
    GameObject& managerObject = world.CreateObject(MenuMgr::kObjectName);
    MenuMgr& menu = managerObject.AddComponent<MenuMgr>();

    BuildCamera(world, menu);
    BuildSky(world, menu);
    menu.waveGenerator = &BuildMenuSea(world);
    menu.icebergTemplate = IcebergTemplate();
    menu.clickAudio = &panel::Sound(managerObject, "click", false);
    // Names are added in catalogue order, so an index into this list is also the ship's index in
    // the catalogue.
    for (const ShipParticulars& ship : ShipCatalog()) menu.shipText.push_back(Shouted(ship.name));

    ui::Canvas& canvas = ui::CreateCanvas(world, "MenuCanvas");
    BuildMenuPanels(world, menu, *canvas.rect());
    return menu;
}

}  // namespace dm::content
