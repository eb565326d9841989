// The route follower of a traffic ship: its route from the navigation mesh or the harbour, the
// marks steered for once a second, the stop at a berth, and the stuck watch that backs a held
// ship off once.

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "game/traffic/ActiveShip.h"
#include "game/traffic/HarbourRoutes.h"
#include "math/Angles.h"
#include "math/MathUtil.h"
#include "nav/NavMeshSurface.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "render/LineRenderer.h"
#include "render/ParticleSystem.h"

namespace dm {

namespace {
constexpr float kMarkSeconds = 1;
constexpr float kSandboxStartDelay = 1;  // the chart's ships wait for the player to look
constexpr float kAheadReach = 6000;      // a free ship heads this far out
constexpr float kPlanAhead = 100;        // routes start clear of the ship's own bow or stern
constexpr float kBackOffTo = 300;
constexpr float kHullProbe = 150;  // at least; longer hulls are probed from beyond the bow
constexpr float kHullProbeMargin = 20;
constexpr float kRayPointBeyondHull = 2;
constexpr float kStuckWatchSeconds = 5;
constexpr float kStuckCheckSeconds = 1;
constexpr float kBerthStopStep = 0.02f;  // of the force, each second
constexpr float kBerthStopped = 0.01f;
// An Enter ship comes in off the first corner, and lies in the slot of its setInd.
constexpr float kEnterLeadX = -50, kEnterLeadZ = -100;
constexpr float kBerthSlotX = -100, kBerthSlotWidth = 50;
constexpr float kExitOffing = 500;
constexpr float kExitPassed = 50;

Vec3 Level(const Vec3& v) {
    return {v.x, 0, v.z};
}
}  // namespace

Vec3 ActiveShip::Forward() const {
    const Vec3 f = Level(transform().forward());
    const float n = glm::length(f);
    return n > 1e-6f ? f / n : Vec3{0, 0, 1};
}

void ActiveShip::MeasureHull() {
    const float length = shipNew ? shipNew->targetLenght : 0.f;
    const float probe = std::max(kHullProbe, length + kHullProbeMargin);
    const float unmeasured = probe + kRayPointBeyondHull;
    bowRayPoint = unmeasured;
    sternRayPoint = -unmeasured;
    PhysicsWorld* physics = PhysicsWorld::Of(world());
    if (!physics) return;
    const auto mask = static_cast<LayerMask>(registry_ ? registry_->activeShipMask : ~0);
    const Vec3 origin = transform().position();
    const Vec3 fwd = transform().forward();
    // Something else may lie within the probe: only the ship's own hull counts.
    auto ownHit = [&](const Vec3& from, const Vec3& dir) -> float {
        for (const RaycastHit& hit : physics->RaycastAll(from, dir, probe, mask, false)) {
            if (hit.rigidbody == rig.get()) return hit.distance;
        }
        return -1;
    };
    if (const float d = ownHit(origin + fwd * probe, -fwd); d >= 0) bowRayPoint = unmeasured - d;
    if (const float d = ownHit(origin - fwd * probe, fwd); d >= 0) sternRayPoint = d - unmeasured;
}

void ActiveShip::PlanPath(const Vec3& from, const Vec3& to, int areaMask) {
    navMeshPath.Clear();
    NavMeshSurface* surface = NavMeshSurface::Of(world());
    if (!surface) {
        Log::Error("ActiveShip: the scene has no navigation surface to plan on");
        return;
    }
    surface->CalculatePath(from, to, areaMask, navMeshPath);
}

Routine ActiveShip::FreeSail(bool isStart) {
    // 1-2
    co_await next_physics_step();
    TakeUpBody();
    MeasureHull();
    markInd = 0;
    // 3
    if (isStart) {
        const HarbourRoutes* routes = routes_.get();
        switch (shipType) {
            case ShipType::FreeSail: {
                const GameManager* gm = GameManager::instance();
                if (gm && gm->isSandBox) co_await seconds(kSandboxStartDelay);
                const Vec3 at = Level(transform().position());
                aheadPoint = at + Forward() * kAheadReach;
                const int areas = registry_ ? registry_->leftActiveMask : kNavAllAreas;
                PlanPath(at + Forward() * kPlanAhead, aheadPoint, areas);
                PathCopy(navMeshPath.corners);
                StopRoutine(stopCheck);
                stopCheck = StartRoutine(StopCheck());
                break;
            }
            case ShipType::Exit:
            case ShipType::Enter:
                if (!routes) {
                    Log::Error("ActiveShip: a harbour ship finds no HarbourRoutes in the scene");
                    PathCopy({});
                    break;
                }
                PathCopy(shipType == ShipType::Exit ? routes->shipPathExit : routes->shipPathEnter);
                break;
        }
    }
    // 4
    co_await seconds(Random::Range(0.f, kMarkSeconds));
    // 5
    while (markInd >= 0 && static_cast<std::size_t>(markInd) < navPath.size()) {
        nextMarkCoord = navPath[static_cast<std::size_t>(markInd)];
        const Vec3 heading = Forward() * static_cast<float>(k_Ahead);
        angle =
            math::SignedAngle(heading, Level(nextMarkCoord - transform().position()), {0, 1, 0});
        ForceTorqueCalc();
        const Vec3 d = nextMarkCoord - transform().position();
        freeDist2 = glm::dot(d, d);
        if (freeDist2 < freeDistSet) ++markInd;
        co_await seconds(kMarkSeconds);
    }
    // 6
    if (shipType == ShipType::Enter) {
        // Without a route there is no way in to slow down along: the ship lies where it is.
        if (navPath.empty()) {
            force = 0;
            torque = 0;
            isBerthed_ = true;
            co_return;
        }
        co_await BerthStop();
        co_return;
    }
    // A free ship that has not backed off yet keeps its watch: running on past its route it
    // may still come up against land, and it backs off once all the same.
    if (shipType != ShipType::FreeSail || hasReversed_) StopRoutine(stopCheck);
    torque = 0;
    if (k_Ahead == -1) {
        freeSail = {};  // this routine ends here; RePath starts the next
        RePath(false);
    }
}

Routine ActiveShip::BerthStop() {
    angle = 0;
    float k = 1;
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        p->emissionRate = 0;
    while (k > kBerthStopped) {
        k = math::MoveTowards(k, 0, kBerthStopStep);
        ForceTorqueCalc();
        force *= k;
        co_await seconds(kMarkSeconds);
    }
    force = 0;
    torque = 0;
    isBerthed_ = true;
}

void ActiveShip::PathCopy(const std::vector<Vec3>& sourcePath) {
    navPath = sourcePath;
    const std::size_t n = navPath.size();
    // An empty route has no ends to adjust: the ship's sailing simply ends.
    if (n > 0) {
        if (shipType == ShipType::Enter) {
            const Vec3 first = navPath.front(), last = navPath.back();
            navPath.front() = {first.x + kEnterLeadX, 0, first.z + kEnterLeadZ};
            navPath.back() = {last.x + kBerthSlotX + kBerthSlotWidth * static_cast<float>(setInd),
                              0, last.z};
        } else if (shipType == ShipType::Exit) {
            Vec3& last = navPath.back();
            last = {(last.x + Random::value() > 0.5f) ? kExitOffing : -kExitOffing, 0, last.z};
            // Marks the ship has already left behind it are passed over, up to the route's end.
            const float shipZ = transform().position().z;
            while (markInd >= 0 && static_cast<std::size_t>(markInd) < n &&
                   !(shipZ - kExitPassed > navPath[static_cast<std::size_t>(markInd)].z)) {
                ++markInd;
            }
        }
    }
    DrawRoute();
}

void ActiveShip::DrawRoute() {
    if (LineRenderer* route = lineRenderers[3].get()) route->positions = navPath;
}

Routine ActiveShip::StopCheck() {
    canStopCheck = true;
    co_await seconds(kStuckWatchSeconds);
    for (;;) {
        if (SpeedSqr() < kStuckSpeedSqr && canStopCheck) StartRoutine(Reversal());
        co_await seconds(kStuckCheckSeconds);
    }
}

Routine ActiveShip::Reversal() {
    canStopCheck = false;
    co_await seconds(kStuckWatchSeconds);
    if (isLost_) co_return;
    if (SpeedSqr() < kStuckSpeedSqr) {
        hasReversed_ = true;
        RePath(k_Ahead == 1);
    } else {
        canStopCheck = true;
    }
}

void ActiveShip::RePath(bool fromAhead) {
    StopRoutine(freeSail);
    const Vec3 at = Level(transform().position());
    if (fromAhead) {
        PlanPath(at - Forward() * kPlanAhead, at - Forward() * kBackOffTo, kNavAllAreas);
    } else {
        PlanPath(at + Forward() * kPlanAhead, aheadPoint, kNavAllAreas);
    }
    PathCopy(navMeshPath.corners);
    k_Ahead = -k_Ahead;
    freeSail = StartRoutine(FreeSail(false));
}

}  // namespace dm
