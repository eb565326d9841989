#include "SeaTrial.h"

#include <cmath>
#include <iomanip>
#include <ostream>

#include "content/SeaScene.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/bridge/Azipod.h"
#include "game/bridge/DoubleTelegr.h"
#include "game/bridge/Rudder.h"
#include "game/bridge/TitanicTelegraph.h"
#include "game/ship/ShipNew.h"
#include "math/Angles.h"
#include "physics/Rigidbody.h"
#include "ui/EventSystem.h"
#include "ui/Rect.h"

namespace dm::app {

namespace {

constexpr float kFrame = 0.02f;             // one physics step a frame
constexpr float kLongestRun = 3600;         // seconds of game time for any one manoeuvre
constexpr float kSteadyWindow = 20;         // speed steady over this many seconds...
constexpr float kSteadyChange = 0.002f;     // ...within this share
constexpr float kPodHardOver = 35;          // degrees off neutral
constexpr float kSettleSeconds = 2;

constexpr int kFullAhead = 8, kStop = 4, kFullAstern = 0;

// The order every control of the ship knows: a telegraph position.
void Order(ShipNew& ship, int position) {
    switch (ship.shipType) {
        case ShipNew::ShipType::FixPod:
            if (DoubleTelegr* t = ship.doubleTelegr.get()) {
                for (int i = 0; i < t->propNum; ++i) {
                    t->modeID[static_cast<std::size_t>(i)] = position;
                    t->ModeChange(i);
                }
            }
            break;
        case ShipNew::ShipType::Titanic:
            if (TitanicTelegraph* t = ship.titanicTelegraph.get()) {
                for (int i = 0; i < 2; ++i) {
                    t->modeID[static_cast<std::size_t>(i)] = position;
                    t->ModeChange(i);
                }
                t->Off();  // brings the turbine in at the top orders
            }
            break;
        case ShipNew::ShipType::AziPod:
            if (Azipod* pods = ship.azipod.get()) {
                const int power = position == kFullAhead ? 100 : position == kFullAstern ? -100 : 0;
                for (int i = 0; i < 2; ++i) {
                    pods->azipodPitch[static_cast<std::size_t>(i)] = power;
                    pods->PitchText(i);
                }
            }
            break;
    }
}

// Full helm to port, as a finger would put it: at the steering panel's left edge, or both pod
// dials turned off their neutral.
void HardToPort(World& world, ShipNew& ship) {
    auto* events = world.Service<ui::EventSystem>();
    if (ship.shipType == ShipNew::ShipType::AziPod) {
        Azipod* pods = ship.azipod.get();
        if (!pods) return;
        const float angle = (pods->NeutralAngle() + kPodHardOver) * kDeg2Rad;
        for (int i = 0; i < 2; ++i) {
            ui::Rect* dial = pods->azipodPan[static_cast<std::size_t>(i)].get();
            if (!dial) continue;
            // The dial aims at the finger: angle = -atan2(x, y).
            const float r = dial->size().y / 3;
            pods->AzipodSet(i, dial->LocalToScreenPoint({-std::sin(angle) * r, std::cos(angle) * r}));
        }
        return;
    }
    Rudder* helm = world.FindObjectOfType<Rudder>();
    if (!helm || !helm->steeringPan || !events) return;
    ui::Rect& pan = *helm->steeringPan;
    const Vec2 portEdge = pan.LocalToScreenPoint({-pan.size().x / 2 + 1, 0});
    events->PointerDown(0, portEdge);
    events->PointerUp(0, portEdge);
}

float ForwardSpeed(ShipNew& ship) {
    return glm::dot(ship.shipRigid->velocity(), ship.transform().forward());
}

struct Trial {
    World world;
    content::SeaScene scene;
    ShipNew* ship = nullptr;
    float time = 0;

    explicit Trial(int shipIndex) : scene(world, shipIndex) {
        ship = scene.ship;
        // Let the ship set itself up, link its controls and settle on the water.
        while (time < kSettleSeconds) Step();
        time = 0;
    }

    void Step() {
        world.Step(kFrame);
        time += kFrame;
    }

    // Full ahead from rest until the speed holds; returns the seconds to 95 % of it.
    float RunUpToSpeed(float& steadySpeed) {
        Order(*ship, kFullAhead);
        std::vector<float> history;
        const int window = static_cast<int>(kSteadyWindow / kFrame);
        while (time < kLongestRun) {
            Step();
            history.push_back(ForwardSpeed(*ship));
            const int n = static_cast<int>(history.size());
            if (n > window && history[n - 1] > 0.1f &&
                std::abs(history[n - 1] - history[n - 1 - window]) < kSteadyChange * history[n - 1]) {
                break;
            }
        }
        steadySpeed = history.empty() ? 0 : history.back();
        for (std::size_t i = 0; i < history.size(); ++i) {
            if (history[i] >= 0.95f * steadySpeed) return static_cast<float>(i + 1) * kFrame;
        }
        return time;
    }
};

}  // namespace

TrialResult RunSeaTrial(int shipIndex) {
    TrialResult result;
    const float length = content::ShipCatalog()[static_cast<std::size_t>(shipIndex)].length;
    {
        Trial trial(shipIndex);
        float speed = 0;
        result.speedSeconds = trial.RunUpToSpeed(speed);
        result.knots = 2 * speed;

        // Turning circle: heading change counted through every turn of the compass.
        ShipNew& ship = *trial.ship;
        const Vec3 start = ship.transform().position();
        const Vec3 ahead = ship.transform().forward();
        const Vec3 abeam = ship.transform().right();
        float lastHeading = ship.transform().eulerAngles().y, turned = 0;
        const float begin = trial.time;
        HardToPort(trial.world, ship);
        while (trial.time - begin < kLongestRun) {
            trial.Step();
            const float heading = ship.transform().eulerAngles().y;
            turned += math::DeltaAngle(lastHeading, heading);
            lastHeading = heading;
            const Vec3 run = ship.transform().position() - start;
            if (result.advance == 0 && std::abs(turned) >= 90) {
                result.advance = glm::dot(run, ahead) / length;
            }
            if (std::abs(turned) >= 180) {
                result.tactical = std::abs(glm::dot(run, abeam)) / length;
                result.turnSeconds = trial.time - begin;
                result.turned = true;
                break;
            }
        }
    }
    {
        Trial trial(shipIndex);
        float speed = 0;
        trial.RunUpToSpeed(speed);
        ShipNew& ship = *trial.ship;
        // The track run, not the reach along the first heading: a single screw walks the
        // stern aside as it backs, and the ship swings while it stops.
        Vec3 last = ship.transform().position();
        float track = 0;
        const float begin = trial.time;
        Order(ship, kFullAstern);
        while (trial.time - begin < kLongestRun) {
            trial.Step();
            const Vec3 now = ship.transform().position();
            track += glm::length(Vec3{now.x - last.x, 0, now.z - last.z});
            last = now;
            if (ForwardSpeed(ship) <= 0) {
                result.stopping = track / length;
                result.stopSeconds = trial.time - begin;
                result.stopped = true;
                break;
            }
        }
        Order(ship, kStop);
    }
    return result;
}

int RunSeaTrials(std::optional<int> onlyShip, std::ostream& out, std::ostream& err) {
    const int count = static_cast<int>(content::ShipCatalog().size());
    if (onlyShip && (*onlyShip < 0 || *onlyShip >= count)) {
        err << "dockmaster: --ship must be below " << count << '\n';
        return 2;
    }
    out << std::left << std::setw(4) << "#" << std::setw(11) << "ship" << std::right
        << std::setw(8) << "knots" << std::setw(8) << "t(s)" << std::setw(9) << "advance"
        << std::setw(10) << "tactical" << std::setw(8) << "t(s)" << std::setw(9) << "stop"
        << std::setw(8) << "t(s)" << "  verdict\n";
    bool allPass = true;
    for (int i = 0; i < count; ++i) {
        if (onlyShip && *onlyShip != i) continue;
        const TrialResult r = RunSeaTrial(i);
        allPass &= r.Passes();
        out << std::left << std::setw(4) << i << std::setw(11) << content::ShipCatalog()[i].name
            << std::right << std::fixed << std::setprecision(1) << std::setw(8) << r.knots
            << std::setw(8) << r.speedSeconds << std::setw(9) << r.advance << std::setw(10)
            << r.tactical << std::setw(8) << r.turnSeconds << std::setw(9) << r.stopping
            << std::setw(8) << r.stopSeconds << "  " << (r.Passes() ? "pass" : "FAIL") << '\n';
    }
    return allPass ? 0 : 1;
}

}  // namespace dm::app
