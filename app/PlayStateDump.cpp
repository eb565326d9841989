#include "PlayStateDump.h"

#include <cmath>

#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/sky/DayCycleManager.h"
#include "game/state/GameManager.h"
#include "physics/Rigidbody.h"
#include "store/Json.h"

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

// The player's ship: where it is, its heading in degrees and its speed in knots.
struct ShipLine {
    bool present = false;
    float x = 0, y = 0, z = 0, heading = 0, knots = 0;
};

template <class V, class R>
    requires std::same_as<std::remove_const_t<R>, ShipLine>
void Visit(V& v, R& r) {
    v("present", r.present);
    v("x", r.x);
    v("y", r.y);
    v("z", r.z);
    v("heading", r.heading);
    v("knots", r.knots);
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

struct DumpLine {
    float time = 0;
    std::int32_t frame = 0;
    std::int32_t scene = -1;
    std::string sceneName;
    StateLine state;
    ShipLine ship;
    SkyLine sky;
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
    v("sky", r.sky);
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
    line.heading = ship->transform().eulerAngles().y;
    if (const Rigidbody* body = ship->shipRigid.get()) {
        line.knots = glm::length(body->velocity()) * kKnotsPerMetrePerSecond;
    }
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

}  // namespace

std::unique_ptr<PlayStateDump> PlayStateDump::Open(const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot write the dump file " + path;
        return nullptr;
    }
    return std::unique_ptr<PlayStateDump>(new PlayStateDump(std::move(out)));
}

void PlayStateDump::AfterFrame(const World& world) {
    const long long second = static_cast<long long>(std::floor(world.clock().gameTime + 1e-9));
    if (second > lastSecond_) {
        lastSecond_ = second;
        Write(world);
    }
}

void PlayStateDump::Finish(const World& world) {
    if (lastFrameWritten_ != world.clock().frameCount) Write(world);
    out_.flush();
}

void PlayStateDump::Write(const World& world) {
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
    line.sky = Sky(world);
    out_ << ToJson(line) << '\n';
    lastFrameWritten_ = world.clock().frameCount;
}

}  // namespace dm::app
