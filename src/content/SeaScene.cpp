/*
 * Assembles a playable sea scene in a fixed sequence: engine services, game state, registry,
 * console, then the ship. Later steps read what earlier ones left: the registry picks up the
 * navigation surface, the console writes its pans into the registry, and the ship is chosen from
 * the game state's templates. The services are owned by the object that made them, while the
 * scene's objects are created in the world and are not deleted here.
 */
#include "content/SeaScene.h"

#include "audio/AudioListener.h"
#include "content/EngineRoom.h"
#include "content/HudPanels.h"
#include "content/LevelPanels.h"
#include "content/TrafficPieces.h"
#include "content/camera/CameraRig.h"
#include "content/panels/BridgePanels.h"
#include "content/sea/OpenSea.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/camera/CamMgr.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "nav/NavMeshSurface.h"
#include "physics/PhysicsWorld.h"
#include "render/RenderSettings.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Rect.h"
#include "ui/Slider.h"

namespace dm::content {

// A member stays null where the world already had that service, so on a world that has them all
// this makes nothing and takes nothing down when it goes. The world is kept by reference and must
// outlive this object.
WorldServices::WorldServices(World& world) : world_(world) {
    if (!PhysicsWorld::Of(world)) physics_ = std::make_unique<PhysicsWorld>(world);
    if (!NavMeshSurface::Of(world)) navigation_ = std::make_unique<NavMeshSurface>(world);
    if (!world.Service<ui::EventSystem>()) events_ = std::make_unique<ui::EventSystem>(world);
    if (!world.Service<AudioListener>()) listener_ = std::make_unique<AudioListener>(world);
    if (!world.Service<RenderSettings>()) {
        // RenderSettings does not take the world, so it is handed over by pointer here and has to
        // be withdrawn by hand in the destructor.
        lighting_ = std::make_unique<RenderSettings>();
        world.ProvideService<RenderSettings>(lighting_.get());
    }
}

WorldServices::~WorldServices() {
    // Withdrawn before the members are destroyed, or the world would keep a dangling pointer. The
    // comparison leaves alone settings that were provided by someone else since.
    if (lighting_ && world_.Service<RenderSettings>() == lighting_.get()) {
        world_.ProvideService<RenderSettings>(nullptr);
    }
}

ObjContainer& AddRegistry(World& world) {
    ObjContainer& registry = world.CreateObject("ObjContainer").AddComponent<ObjContainer>();
    registry.outside_Cam_Frame = &world.CreateObject("OutsideCamFrame");
    registry.navMeshSurface = NavMeshSurface::Of(world);
    return registry;
}

ShipNew& PlacePlayerShip(World& world, int shipIndex) {
    const GameManager* gm = GameManager::instance();
    std::vector<Template> catalogue;
    if (!gm || gm->shipTemplates.empty()) catalogue = ShipTemplates();
    const std::vector<Template>& ships = catalogue.empty() ? gm->shipTemplates : catalogue;
    // A negative index turns into a huge unsigned value, so it fails the range test like one past
    // the end, and both give ship 0: with 16 templates, -1 and 16 pick the first.
    const auto index = static_cast<std::size_t>(shipIndex) < ships.size()
                           ? static_cast<std::size_t>(shipIndex)
                           : 0;
    GameObject& hull = world.Instantiate(ships.at(index), Vec3{0, 0, 0}, Quat{1, 0, 0, 0});
    return *hull.GetComponent<ShipNew>();
}

GameDisp& BuildConsole(World& world, ObjContainer& registry) {
    ui::Canvas& canvas = ui::CreateCanvas(world);
    ui::Rect& root = *canvas.GetComponent<ui::Rect>();
    registry.canvas = &root;

    GameObject& director = world.CreateObject("GameDisp");
    GameDisp& display = director.AddComponent<GameDisp>();
    world.CreateObject("Indicator").AddComponent<Indicator>();

    GameObject& helm = BuildRudderPanel(world, root);
    display.rudderPan = helm.GetComponent<ui::Rect>();
    registry.telegraphPan = BuildTelegraphPans(world, root);
    registry.titanicTelegraphPan = &BuildTitanicTelegraphPan(world, root);
    registry.azipodPan = &BuildAzipodPan(world, root, false);
    registry.pushAzipodPan = &BuildAzipodPan(world, root, true);

    BuildHudPanels(world, display, root);
    BuildLevelPanels(world, display, root);
    WireTraffic(world, registry, root);
    return display;
}

SeaScene::SeaScene(World& world, int shipIndex)
    : services_(std::make_unique<WorldServices>(world)) {
    World::CreationBatch batch(world);
    // An existing game state is left as it is, its own ship index and quality included, even when
    // they differ from this scene's.
    if (!GameManager::instance()) {
        GameObject& state = world.CreateObject("GameManager");
        GameManager& gm = state.AddComponent<GameManager>();
        gm.shipTemplates = ShipTemplates();
        gm.quality = 0;  // calm water, flat sea: the trial's sea
        gm.stormForce = 0;
        gm.shipInd = shipIndex;  // the controls' per-ship rules read it
    }
    ObjContainer& registry = AddRegistry(world);
    BuildConsole(world, registry);
    ship = &PlacePlayerShip(world, shipIndex);
}

SeaScene::~SeaScene() = default;

}  // namespace dm::content
