#pragma once
// A traffic ship: a copy of an ordinary ship template, steered by this component instead of the
// player. The level builders mark it (ShipNew::isActive, and the kind below) before its first
// frame; it then plans a route on the navigation mesh and follows it mark by mark, keeps clear
// of what lies ahead with three rays, backs off once when it is stuck, stops at its berth,
// sounds its horn at the player's ship and floats only while it is near enough to be seen.
//
// The definitions are split by concern: ActiveShip.cpp (set-up, the physics step, the distance
// watch, smoke and foam), ActiveShipRoute.cpp (the route follower, routes, the stuck watch)
// and ActiveShipRays.cpp (the obstacle rays and the force and torque commands).

#include <array>
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "math/Types.h"
#include "nav/NavMeshPath.h"

namespace dm {

class GameDisp;
class HarbourRoutes;
class LineRenderer;
class ObjContainer;
class Rigidbody;
class ShipNew;

class ActiveShip : public Component {
public:
    enum class ShipType : std::int32_t { Enter = 0, Exit = 1, FreeSail = 2 };
    // What the ship is doing, as the dump reports it: going down; stopped at its berth; held
    // (aground or jammed: the engine pushes for well over the stuck speed, the ship makes
    // less); backing off astern; sliding flat far from the player; or sailing.
    enum class State { Sailing, Stuck, Reversing, Berthed, Frozen, Sinking };

    // ----- the route and the commands, in the order the route follower uses them
    ShipType shipType = ShipType::FreeSail;  // set by the level builder before the first frame
    float maxForce = 40;  // full propulsion force; collision damage lowers it, down to 0.1
    float force = 0;      // propulsion command
    float torque = 0;     // turning command about the world vertical
    float dist2 = 0;      // squared distance to the player's ship, m²
    float freeDistSet = kFreeSailReach;  // squared radius at which a mark counts as reached
    float angle = 0;  // degrees from the heading (astern when reversing) to the mark, + starboard
    float freeDist2 = 0;                       // squared distance to the mark, m²
    float dAngle = 0;                          // avoidance turn added to `angle`, degrees
    float forceTorque = 1;                     // force factor while turning, 0.5 to 1
    float baseForce = 0;                       // force the obstacle rays allow
    float bowRayPoint = 0, sternRayPoint = 0;  // bow ahead of / stern behind the origin, +2 m
    float nearSqrDist = 0;  // full physics within this squared distance of the player's ship
    std::int32_t markInd = 0;
    std::int32_t k_Ahead = 1;       // 1 sailing ahead, -1 astern
    std::int32_t setInd = 0;        // berth slot of an Enter ship
    std::array<Vec3, 3> lineDir{};  // ray directions in the ship's frame: port, ahead, starboard
    std::vector<Vec3> navPath;      // the route: corners in world space
    bool isNear = true;             // full physics (buoyancy, free motion)
    bool canStopCheck = false;      // the stuck watch may start a reversal
    RoutineHandle freeSail, stopCheck;
    NavMeshPath navMeshPath;
    std::array<Ref<LineRenderer>, 4> lineRenderers;  // the three rays and the route
    Vec3 aheadPoint{0, 0, 0};                        // far destination of a FreeSail ship
    Vec3 nextMarkCoord{0, 0, 0};                     // the mark steered for
    std::array<float, 3> hitDist{};  // per ray: distance to the first hit, or kNoHit
    bool hornNear = false;           // the horn has sounded for this approach
    Ref<ShipNew> shipNew;
    Ref<Rigidbody> rig;

    // ----- template values: what the force and torque commands mean for this hull
    float serviceSpeed = 3;  // m/s the ship settles at under maxForce (as set on the template)
    float fullTurnRate = 2;  // degrees per second it turns under the full torque command

    // ----- the rules' numbers
    static constexpr float kEnterExitReach = 100 * 100;
    static constexpr float kFreeSailReach = 50 * 50;
    static constexpr float kRayLength = 100;
    static constexpr float kNoHit = 210;
    static constexpr float kMaxTorque = 800;
    static constexpr float kTorquePerDegree = 40;
    static constexpr float kMaxAvoidance = 25;  // degrees
    static constexpr float kStuckSpeedSqr = 0.5f;
    static constexpr float kHornDistSqr = 100000;  // about 316 m

    // What the three rays allow: the force and the avoidance turn, from the hit distances of
    // the port, ahead and starboard rays.
    struct RayCommand {
        float baseForce = 0;
        float dAngle = 0;
    };
    static RayCommand FromRays(const std::array<float, 3>& hits, float maxForce);
    static float TurnTorque(float angle, float dAngle);
    static float ForceTorqueFactor(float torque);

    // The route follower: plans (at the start) or takes its route, then steers for it.
    Routine FreeSail(bool isStart);
    // The obstacle rays and the force and torque commands; once a second on the route.
    void ForceTorqueCalc();
    Routine StopCheck();
    Routine Reversal();
    // A new route: astern, away from what stopped the ship (fromAhead), or ahead again.
    void RePath(bool fromAhead);
    void PathCopy(const std::vector<Vec3>& sourcePath);
    Routine DistCheck();
    Routine FoamBowUpdate();
    Routine AddSmoke();

    State state() const;
    static const char* StateName(State s);
    static const char* TypeName(ShipType t);

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void MeasureHull();
    void TakeUpBody();
    void MakeLines();
    void DrawRay(int i, const Vec3& from, const Vec3& dir);
    void DrawRoute();
    void PlanPath(const Vec3& from, const Vec3& to, int areaMask);
    Routine BerthStop();
    void GoFar();   // flat and frozen, far from the player
    void GoNear();  // floating and free
    void SetWakeFoam(bool on);
    void Lost();
    float SpeedSqr() const;
    // Pushing for well over the stuck speed and making less: aground or jammed.
    bool Held() const;
    Vec3 Forward() const;  // the ship's forward, level
    ShipNew* PlayerShip() const;

    Ref<ObjContainer> registry_;
    Ref<GameDisp> display_;
    Ref<HarbourRoutes> routes_;
    float fullForce_ = 0;       // maxForce as the template set it
    float thrustPerForce_ = 0;  // newtons-like units of thrust per unit of `force`
    float torquePerUnit_ = 0;   // units of torque per unit of `torque`
    float screwFoamRate_ = 0;   // the wash of the screws while near, particles a second
    bool isBerthed_ = false;
    bool hasReversed_ = false;  // the one reversal is spent
    bool isLost_ = false;       // foundered or capsized: the engine stopped for good
};

}  // namespace dm
