#include "PlayStateDump.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "content/sea/OceanPanel.h"
#include "core/World.h"
#include "game/bridge/Rudder.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/level/TurnPrompt.h"
#include "game/levelgen/ProcHarbour.h"
#include "game/sandbox/SandMgr.h"
#include "game/sea/WaveGenerator.h"
#include "game/ship/ShipNew.h"
#include "game/sky/DayCycleManager.h"
#include "game/traffic/ActiveShip.h"
#include "game/state/GameManager.h"
#include "game/state/StoreNotice.h"
#include "game/tug/Tug3D.h"
#include "nav/NavMeshSurface.h"
#include "physics/Rigidbody.h"
#include "store/Json.h"
#include "store/SettingsStore.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace dm::app {

namespace {

// The game-state selection, as the menu made it.
struct StateLine {
    std::int32_t shipInd = 0, levelDiff = 0;
    bool departure = false, isSandBox = false, isRobot = false, isDeformRobot = false;
    std::int32_t quality = 0;
    float stormForce = 0, timeOfDay = 0;
    std::int32_t skyInd = 0, iceNum = 0, activeShipNum = 0, bombNum = 0, robotNum = 0;
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, StateLine>
void Visit(V& v, R& r) {
    v("shipInd", r.shipInd);
    v("levelDiff", r.levelDiff);
    v("departure", r.departure);
    v("isSandBox", r.isSandBox);
    v("isRobot", r.isRobot);
    v("isDeformRobot", r.isDeformRobot);
    v("quality", r.quality);
    v("stormForce", r.stormForce);
    v("timeOfDay", r.timeOfDay);
    v("skyInd", r.skyInd);
    v("iceNum", r.iceNum);
    v("activeShipNum", r.activeShipNum);
    v("bombNum", r.bombNum);
    v("robotNum", r.robotNum);
}

// The player's ship: where it lies and how, how fast it goes, its engines, helm and damage.
struct ShipLine {
    bool present = false;
    float x = 0, y = 0, z = 0;
    float heading = 0, pitch = 0, roll = 0;  // degrees, each in [0, 360)
    float knots = 0;                         // over the ground, any direction
    float forwardSpeed = 0;                  // m/s through the water, ahead positive
    std::vector<float> shaftSpeeds;          // rpm of each shaft, or pod power in percent
    float helmAngle = 0;                     // degrees, + port
    float sumMass = 0;                       // the flooding of all points
    std::int32_t collisionCount = 0;         // flooding points open
    std::int32_t dentedVertices = 0;         // hull vertices moved by dents this level
    bool split = false;                      // broken in two
    std::int32_t floatPoints = 0;            // buoyancy points of the whole ship, stern section too
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, ShipLine>
void Visit(V& v, R& r) {
    v("present", r.present);
    v("x", r.x);
    v("y", r.y);
    v("z", r.z);
    v("heading", r.heading);
    v("pitch", r.pitch);
    v("roll", r.roll);
    v("knots", r.knots);
    v("forwardSpeed", r.forwardSpeed);
    v("shaftSpeeds", r.shaftSpeeds);
    v("helmAngle", r.helmAngle);
    v("sumMass", r.sumMass);
    v("collisionCount", r.collisionCount);
    v("dentedVertices", r.dentedVertices);
    v("split", r.split);
    v("floatPoints", r.floatPoints);
}

// The level in play: decided or not, the failure sequence, the result, the path sailed, the
// centre message, and the indicator's distances.
struct LevelLine {
    bool present = false;
    bool offGame = false, isEnd = false;
    std::int32_t eff = 0;
    float distSum = 0;  // metres while sailing; nautical miles once complete
    std::string title;
    float distance = 0;       // cables to the goal
    float startDistance = 0;  // nautical miles
    float k_wave = 1;
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, LevelLine>
void Visit(V& v, R& r) {
    v("present", r.present);
    v("offGame", r.offGame);
    v("isEnd", r.isEnd);
    v("eff", r.eff);
    v("distSum", r.distSum);
    v("title", r.title);
    v("distance", r.distance);
    v("startDistance", r.startDistance);
    v("k_wave", r.k_wave);
}

// The day cycle: the hour as a fraction of the day, the sun's strength, day or night.
struct SkyLine {
    bool present = false;
    float timeOfDay = 0, sun = 0;
    bool isDay = true;
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, SkyLine>
void Visit(V& v, R& r) {
    v("present", r.present);
    v("timeOfDay", r.timeOfDay);
    v("sun", r.sun);
    v("isDay", r.isDay);
}

// The generated harbour of levels 26 to 59: its difficulty, its channel and its traffic.
struct HarbourLine {
    bool present = false;
    std::int32_t count = 0, startPos = 0, turn = 0;
    float channelLength = 0;  // metres, gate to the ship's start at sea
    std::int32_t departureNumber = 0, arriveNumber = 0;
    std::int32_t exitCorners = 0, enterCorners = 0;  // corners of the two traffic routes
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, HarbourLine>
void Visit(V& v, R& r) {
    v("present", r.present);
    v("count", r.count);
    v("startPos", r.startPos);
    v("turn", r.turn);
    v("channelLength", r.channelLength);
    v("departureNumber", r.departureNumber);
    v("arriveNumber", r.arriveNumber);
    v("exitCorners", r.exitCorners);
    v("enterCorners", r.enterCorners);
}

// One traffic ship: its kind, where it is, its speed over the ground, its flooding and what
// it is doing.
struct TrafficLine {
    std::string type, state;
    float x = 0, y = 0, z = 0, heading = 0, knots = 0, sumMass = 0;
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, TrafficLine>
void Visit(V& v, R& r) {
    v("type", r.type);
    v("x", r.x);
    v("y", r.y);
    v("z", r.z);
    v("heading", r.heading);
    v("knots", r.knots);
    v("sumMass", r.sumMass);
    v("state", r.state);
}

// The sandbox editor while scene 2 is open: the stored slots, where a new name would go, and
// how many blocks and placed ships lie on the chart.
struct SandboxLine {
    bool present = false;
    std::vector<std::int32_t> slots;
    std::int32_t freeNameInd = -1, blocks = 0, ships = 0;
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, SandboxLine>
void Visit(V& v, R& r) {
    v("present", r.present);
    v("slots", r.slots);
    v("freeNameInd", r.freeNameInd);
    v("blocks", r.blocks);
    v("ships", r.ships);
}

// The wave surface: its height now (the storm's, lowered near the goal by k_wave) and the
// storm's own; whether the ocean panel is open.
struct SeaLine {
    bool present = false;
    float waveHeight = 0, waveHeightStart = 0;
    bool oceanPanel = false;
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, SeaLine>
void Visit(V& v, R& r) {
    v("present", r.present);
    v("waveHeight", r.waveHeight);
    v("waveHeightStart", r.waveHeightStart);
    v("oceanPanel", r.oceanPanel);
}

// The settings file: writes it refused and the game keeps until it takes them.
struct StoreLine {
    bool present = false;
    std::int32_t pending = 0;  // kept in memory, not yet in the file
    bool reporting = false;    // the player has been told, and it is not mended yet
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, StoreLine>
void Visit(V& v, R& r) {
    v("present", r.present);
    v("pending", r.pending);
    v("reporting", r.reporting);
}

// The screen the HUD lays out for, and the request to turn it when it stands upright.
struct ScreenLine {
    bool present = false;
    float width = 0, height = 0;  // pixels
    bool turnPrompt = false;
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, ScreenLine>
void Visit(V& v, R& r) {
    v("present", r.present);
    v("width", r.width);
    v("height", r.height);
    v("turnPrompt", r.turnPrompt);
}

// Each tug of the level that is in play (none where the ship moors with its own thrusters).
struct TugLine {
    bool isMaster = false;
    float x = 0, z = 0;
    bool isNear = false, isMoored = false, isTugOff = false;
    float slider = 0;
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, TugLine>
void Visit(V& v, R& r) {
    v("isMaster", r.isMaster);
    v("x", r.x);
    v("z", r.z);
    v("isNear", r.isNear);
    v("isMoored", r.isMoored);
    v("isTugOff", r.isTugOff);
    v("slider", r.slider);
}

// The sea's navigation mesh as last built: its size so far, how many coast tiles still wait for
// a route to look at them, how many tiles came from earlier builds, and a digest of the bytes
// of the tiles built (equal meshes, equal digests).
struct NavigationLine {
    bool present = false;
    std::int32_t tiles = 0, polygons = 0, waitingTiles = 0, reusedTiles = 0;
    std::string mesh;
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, NavigationLine>
void Visit(V& v, R& r) {
    v("present", r.present);
    v("tiles", r.tiles);
    v("polygons", r.polygons);
    v("waitingTiles", r.waitingTiles);
    v("reusedTiles", r.reusedTiles);
    v("mesh", r.mesh);
}

struct DumpLine {
    float time = 0;
    std::int32_t frame = 0;
    std::int32_t scene = -1;
    std::string sceneName;
    StateLine state;
    ShipLine ship;
    LevelLine level;
    SkyLine sky;
    HarbourLine harbour;
    std::vector<TrafficLine> traffic;
    SandboxLine sandbox;
    SeaLine sea;
    StoreLine store;
    std::vector<TugLine> tugs;
    ScreenLine screen;
    NavigationLine navigation;
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, DumpLine>
void Visit(V& v, R& r) {
    v("time", r.time);
    v("frame", r.frame);
    v("scene", r.scene);
    v("sceneName", r.sceneName);
    v("state", r.state);
    v("ship", r.ship);
    v("level", r.level);
    v("sky", r.sky);
    v("harbour", r.harbour);
    v("traffic", r.traffic);
    v("sandbox", r.sandbox);
    v("sea", r.sea);
    v("store", r.store);
    v("tugs", r.tugs);
    v("screen", r.screen);
    v("navigation", r.navigation);
}

constexpr float kKnotsPerMetrePerSecond = 1.9438445f;

ShipLine PlayerShip(const World& world) {
    ShipLine line;
    const GameDisp* display = world.FindObjectOfType<GameDisp>();
    const ShipNew* ship = display ? display->ship.get() : nullptr;
    if (!ship) return line;
    line.present = true;
    const Vec3 p = ship->transform().position();
    line.x = p.x;
    line.y = p.y;
    line.z = p.z;
    const Vec3 euler = ship->transform().eulerAngles();
    line.heading = euler.y;
    line.pitch = euler.x;
    line.roll = euler.z;
    if (const Rigidbody* body = ship->shipRigid.get()) {
        line.knots = glm::length(body->velocity()) * kKnotsPerMetrePerSecond;
    }
    line.forwardSpeed = display->v;
    line.shaftSpeeds = ship->rpm;
    if (const Rudder* helm = world.FindObjectOfType<Rudder>()) line.helmAngle = helm->rudderAngle;
    line.sumMass = ship->sumMass;
    line.collisionCount = ship->collisionCount;
    line.dentedVertices = static_cast<std::int32_t>(ship->DentedVertices());
    line.split = ship->IsSplit();
    line.floatPoints = static_cast<std::int32_t>(ship->FloatPointCount());
    return line;
}

LevelLine Level(const World& world) {
    LevelLine line;
    const GameDisp* display = world.FindObjectOfType<GameDisp>();
    if (!display || !display->isLevel) return line;
    line.present = true;
    line.offGame = display->offGame;
    line.isEnd = display->isEnd;
    line.eff = display->eff;
    line.distSum = display->distSum;
    if (const ui::Text* title = display->titleText.get()) line.title = title->text;
    if (const Indicator* indicator = world.FindObjectOfType<Indicator>()) {
        line.distance = indicator->distance;
        line.startDistance = indicator->startDistance;
        line.k_wave = indicator->k_wave;
    }
    return line;
}

SeaLine Sea(const World& world) {
    SeaLine line;
    const WaveGenerator* waves = world.FindObjectOfType<WaveGenerator>();
    if (!waves) return line;
    line.present = true;
    line.waveHeight = waves->waveHeight;
    line.waveHeightStart = waves->waveHeightStart;
    const content::OceanPanel* ocean = world.FindObjectOfType<content::OceanPanel>();
    line.oceanPanel = ocean && ocean->isOpen;
    return line;
}

StoreLine Store(const World& world) {
    StoreLine line;
    const SettingsStore* store = world.Service<SettingsStore>();
    if (!store) return line;
    line.present = true;
    line.pending = static_cast<std::int32_t>(store->pendingCount());
    const auto notices = world.FindObjectsOfType<StoreNotice>();
    line.reporting = !notices.empty() && notices.front()->isReporting();
    return line;
}

ScreenLine Screen(const World& world) {
    ScreenLine line;
    const TurnPrompt* prompt = world.FindObjectOfType<TurnPrompt>();
    const ui::Canvas* canvas = prompt ? prompt->GetComponent<ui::Canvas>() : nullptr;
    if (!canvas) return line;
    line.present = true;
    line.width = canvas->screenSize.x;
    line.height = canvas->screenSize.y;
    line.turnPrompt = prompt->isShown();
    return line;
}

SkyLine Sky(const World& world) {
    SkyLine line;
    const DayCycleManager* day = world.FindObjectOfType<DayCycleManager>();
    if (!day) return line;
    line.present = true;
    line.timeOfDay = day->timeOfDay;
    line.sun = day->sunCurveValue;
    line.isDay = day->isDay;
    return line;
}

HarbourLine Harbour(const World& world) {
    HarbourLine line;
    const ProcHarbour* h = world.FindObjectOfType<ProcHarbour>();
    if (!h) return line;
    line.present = true;
    line.count = h->count;
    line.startPos = h->startPos;
    line.turn = h->turn;
    line.channelLength = h->channelLenght;
    line.departureNumber = h->departureNumber;
    line.arriveNumber = h->arriveNumber;
    line.exitCorners = static_cast<std::int32_t>(h->shipPathExit.size());
    line.enterCorners = static_cast<std::int32_t>(h->shipPathEnter.size());
    return line;
}

std::vector<TrafficLine> Traffic(const World& world) {
    std::vector<TrafficLine> lines;
    for (const ActiveShip* a : world.FindObjectsOfType<ActiveShip>()) {
        if (!a->enabled()) continue;  // a template's controller, idle on a ship not in traffic
        TrafficLine& line = lines.emplace_back();
        line.type = ActiveShip::TypeName(a->shipType);
        line.state = ActiveShip::StateName(a->state());
        const Vec3 p = a->transform().position();
        line.x = p.x;
        line.y = p.y;
        line.z = p.z;
        line.heading = a->transform().eulerAngles().y;
        if (const Rigidbody* body = a->rig.get()) {
            line.knots = glm::length(body->velocity()) * kKnotsPerMetrePerSecond;
        }
        if (const ShipNew* ship = a->shipNew.get()) line.sumMass = ship->sumMass;
    }
    return lines;
}

std::vector<TugLine> Tugs(const World& world) {
    std::vector<TugLine> lines;
    for (const Tug3D* tug : world.FindObjectsOfType<Tug3D>()) {
        TugLine& line = lines.emplace_back();
        line.isMaster = tug->isMaster;
        const Vec3 p = tug->transform().position();
        line.x = p.x;
        line.z = p.z;
        line.isNear = tug->isNear;
        line.isMoored = tug->isMoored;
        line.isTugOff = tug->isTugOff;
        line.slider = tug->SliderValue();
    }
    return lines;
}

SandboxLine Sandbox(const World& world) {
    SandboxLine line;
    const SandMgr* editor = world.FindObjectOfType<SandMgr>();
    if (!editor) return line;
    line.present = true;
    line.slots = editor->keyList;
    line.freeNameInd = editor->freeNameInd;
    line.blocks = static_cast<std::int32_t>(editor->blockHandlers.size());
    line.ships = static_cast<std::int32_t>(editor->shipHandlers.size());
    return line;
}

NavigationLine Navigation(const World& world) {
    NavigationLine line;
    const NavMeshSurface* surface = NavMeshSurface::Of(world);
    if (!surface || !surface->hasNavMesh()) return line;
    line.present = true;
    line.tiles = surface->tileCount();
    line.polygons = surface->polygonCount();
    line.waitingTiles = surface->waitingTileCount();
    line.reusedTiles = surface->reusedTileCount();
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(surface->fingerprint()));
    line.mesh = digest;
    return line;
}

}  // namespace

std::unique_ptr<PlayStateDump> PlayStateDump::Open(const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot write the dump file " + path;
        return nullptr;
    }
    return std::unique_ptr<PlayStateDump>(new PlayStateDump(std::move(out), path));
}

void PlayStateDump::AfterFrame(const World& world) {
    const long long second = static_cast<long long>(std::floor(world.clock().gameTime + 1e-9));
    if (second > lastSecond_) {
        lastSecond_ = second;
        Write(world);
    }
}

bool PlayStateDump::Finish(const World& world, std::string& error) {
    if (lastFrameWritten_ != world.clock().frameCount) Write(world);
    out_.close();
    // A failed write leaves the stream failed from then on, so one look at the end sees all.
    if (!out_) {
        error = "cannot write the dump file " + path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string PlayStateDump::Line(const World& world) {
    DumpLine line;
    line.time = static_cast<float>(world.clock().gameTime);
    line.frame = static_cast<std::int32_t>(world.clock().frameCount);
    line.scene = world.activeScene();
    line.sceneName = world.activeSceneName();
    if (const GameManager* gm = GameManager::instance()) {
        StateLine& s = line.state;
        s.shipInd = gm->shipInd;
        s.levelDiff = gm->levelDiff;
        s.departure = gm->departure;
        s.isSandBox = gm->isSandBox;
        s.isRobot = gm->isRobot;
        s.isDeformRobot = gm->isDeformRobot;
        s.quality = gm->quality;
        s.stormForce = gm->stormForce;
        s.timeOfDay = gm->timeOfDay;
        s.skyInd = gm->skyInd;
        s.iceNum = gm->iceNum;
        s.activeShipNum = gm->activeShipNum;
        s.bombNum = gm->bombNum;
        s.robotNum = gm->robotNum;
    }
    line.ship = PlayerShip(world);
    line.level = Level(world);
    line.sky = Sky(world);
    line.harbour = Harbour(world);
    line.traffic = Traffic(world);
    line.sandbox = Sandbox(world);
    line.sea = Sea(world);
    line.store = Store(world);
    line.tugs = Tugs(world);
    line.screen = Screen(world);
    line.navigation = Navigation(world);
    return ToJson(line);
}

void PlayStateDump::Write(const World& world) {
    out_ << Line(world) << '\n';
    lastFrameWritten_ = world.clock().frameCount;
}

}  // namespace dm::app
