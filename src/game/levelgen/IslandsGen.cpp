#include "game/levelgen/IslandsGen.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/level/TargetGate.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/traffic/ActiveShip.h"
#include "math/Angles.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Rigidbody.h"
#include "render/MeshRenderer.h"

namespace dm {

namespace {

constexpr std::int32_t kLastCircleLevel = 1;    // levels 0 and 1 end in the target circle
constexpr std::int32_t kFirstPieceLevel = 4;   // levels 4 to 25 each place a level piece
constexpr std::int32_t kSpiralLevel = 19;      // from here the pieces stand on the spiral
constexpr std::int32_t kLastOpenSeaLevel = 25;  // beyond: harbour levels

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

IslandsGen* IslandsGen::instance() {
    return Singleton<IslandsGen>::instance();
}

void IslandsGen::Start() {
    GameManager* gm = GameManager::instance();
    const bool departure = gm && gm->departure;
    if (!departure && departureExit) departureExit->gameObject().SetActive(false);
    buildingsDensity *= (gm ? static_cast<float>(gm->quality) : 0.f) * 0.5f;
    if (gm && gm->isRobot) StartRoutine(RobotShipSet());
    if (gm && gm->isDeformRobot) StartRoutine(DeformRobotSet());
    const std::int32_t asked = gm ? gm->iceNum : 0;
    iceNum = asked == 0 ? 0 : asked + Random::Range(0, 3);

    ShipNew* created = CreateShip();
    if (!created) return;
    if (gm && gm->isSandBox) {
        SandboxLayout();
    } else if (isTerrainLevel) {
        TerrainLayout();
    } else {
        OrdinarySeaLayout();
    }
    if (shipHandOver) shipHandOver(*created);
    StartRoutine(IcebergsSet());
}

ShipNew* IslandsGen::CreateShip() {
    GameManager* gm = GameManager::instance();
    if (!gm || gm->shipTemplates.empty()) {
        Log::Error("IslandsGen: no ship templates to build the player's ship from");
        return nullptr;
    }
    const auto count = static_cast<std::int32_t>(gm->shipTemplates.size());
    const std::int32_t index = gm->shipInd >= 0 && gm->shipInd < count ? gm->shipInd : 0;
    GameObject& hull = world().Instantiate(gm->shipTemplates[static_cast<std::size_t>(index)]);
    if (const Transform* start = shipStart.get()) {
        hull.transform().SetPositionAndRotation(start->position(), start->rotation());
    }
    ShipNew* s = hull.GetComponent<ShipNew>();
    if (!s) {
        Log::Error("IslandsGen: the ship template has no ShipNew");
        return nullptr;
    }
    s->templateInd = index;
    ship = &hull.transform();
    if (TargetGate* gate = world().FindObjectOfType<TargetGate>()) {
        gate->ship = ship;
        const Ref<ShipNew> damaged = s;
        gate->newCollision = [damaged](const Collision& c, float strength, bool isTarget) {
            if (ShipNew* hit = damaged.get()) hit->StartRoutine(hit->NewCollision(c, strength, isTarget));
        };
    }
    if (GameDisp* display = world().FindObjectOfType<GameDisp>()) display->ship = s;
    return s;
}

void IslandsGen::OrdinarySeaLayout() {
    GameManager* gm = GameManager::instance();
    const std::int32_t level = gm ? gm->levelDiff : 0;
    const bool departure = gm && gm->departure;
    Transform* gate = targetGate ? &targetGate->transform() : nullptr;

    // 1-2: levels 4 to 25 place a level piece, which fixes the berthing side.
    deltaLevel = level < kSpiralLevel ? kFirstPieceLevel : kSpiralLevel;
    const std::int32_t piece = level - deltaLevel;
    isFixedLevels = level >= kFirstPieceLevel && level <= kLastOpenSeaLevel;
    if (isFixedLevels && (piece >= static_cast<std::int32_t>(fixedLevelsPref.size()) ||
                          piece >= static_cast<std::int32_t>(kFixedPort.size()))) {
        // A scene without this piece plays the level on the scene's own gate.
        isFixedLevels = false;
    }
    if (isFixedLevels) {
        fixedLevel = &world().Instantiate(fixedLevelsPref[static_cast<std::size_t>(piece)]);
        isPort = kFixedPort[static_cast<std::size_t>(piece)];
    } else {
        isPort = Random::value() > 0.5f ? -1 : 1;
    }
    // 3
    if (isPort == -1) {
        if (!isFixedLevels) SetGateYaw(-180);
        if (!departure) TugFlip();
    }
    // 4: harbour levels may turn the gate across the channel.
    isTurn = false;
    if (level > kLastOpenSeaLevel) {
        isTurn = Random::value() > 0.5f;
        if (isTurn && gate) {
            if (!departure) {
                for (const Ref<Transform>& tug : tugs) {
                    if (Transform* t = tug.get()) t->SetParent(nullptr, true);
                }
            }
            SetGateYaw(-90);
            for (const Ref<Transform>& tug : tugs) {
                if (Transform* t = tug.get()) t->SetParent(gate, true);
            }
        }
    }
    // 5
    angleNext = Random::Range(3.f, 9.f);
    kDiff = std::max(std::min(290.f - 5.f * static_cast<float>(level), 200.f), 150.f);
    targetFi = Random::Range(0.6f, 0.9f) * static_cast<float>(level + 5);
    // 6-9
    if (level > kLastOpenSeaLevel) {
        if (Transform* s = ship.get()) s->SetPosition(kHarbourShip);
        if (gate) gate->SetPosition(kHarbourGate);
        Show(procHarbour, true);
    }
    if (level == 1) {
        if (Transform* t = target.get()) t->SetPosition(kLevel1Target);
        if (departure && departureExit) departureExit->SetPosition(kLevel1Target);
    }
    if (level <= 1 && departure && departureExit) departureExit->Rotate({0, 180, 0});
    if (gate && level == 2) gate->SetPosition({0, 0, 0});
    if (gate && level == 3) gate->SetPosition(kLevel3Gate);
    // The open water of the first levels gives way to a level piece or a harbour.
    if (isFixedLevels || level > kLastOpenSeaLevel) {
        for (const Ref<GameObject>& o : firstLevelsScenery) Show(o, false);
    }
    // 10-13
    if (isFixedLevels && level < kSpiralLevel) FixedLevelSet(false, true, {0, 0, 0});
    const bool spiral = level >= kSpiralLevel && level <= kLastOpenSeaLevel;
    if (spiral) SpiralLayout(level);
    // The spiral's islands raise their land in their own set-up, after this one: their
    // water is charted once they stand.
    if (spiral) {
        StartRoutine(BuildStaticMesh());
    } else if (level <= kLastOpenSeaLevel) {
        RebuildNavMesh();
    }
    if (departure && level > 1 && level <= kLastOpenSeaLevel) DepartureLevelSet();
}

// Islands and traffic on a spiral round the origin, the level piece beyond `targetFi`.
void IslandsGen::SpiralLayout(std::int32_t level) {
    const GameManager* gm = GameManager::instance();
    freeShipNum = gm ? gm->activeShipNum : 0;
    const float end = static_cast<float>(level + 5);
    for (int step = 0;; ++step) {
        const float a = 0.01f * static_cast<float>(step);
        if (a >= end) break;
        if (a <= angleNext) continue;
        const float r = a * spiralPitch;
        const Vec3 at{std::cos(a) * r - 128, 0, std::sin(a) * r - 128};
        // A piece whose land would come down on the ship's start waits for a step further out.
        if (a > targetFi && !targetSet && PieceLeavesStartOpen(at)) {
            targetSet = true;
            if (isFixedLevels) FixedLevelSet(true, false, at);
        } else if (Random::value() < 0.2f && shipN < freeShipNum) {
            if (ShipNew* traffic = ActiveShipSet(at.x, at.z)) {
                spiralPlacements_.emplace_back(&traffic->gameObject());
            }
            ++shipN;
        } else if (IslandLeavesStartOpen(at)) {
            islandPos = {at.x, -1, at.z};
            if (islandTemplate) {
                GameObject& island = world().Instantiate(islandTemplate);
                island.transform().SetPosition(islandPos);
                spiralPlacements_.emplace_back(&island);
            }
        }
        dl = Random::Range(kDiff + 256, 2048 + 3 * kDiff);
        angleNext += dl / r;
    }
    // No step beyond targetFi took the piece: it keeps its own place, and the gate its berth.
    if (isFixedLevels && !targetSet) FixedLevelSet(false, false, {0, 0, 0});
    ClearHarbour();
}

std::pair<Vec2, Vec2> IslandsGen::PieceFootprint() const {
    Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    const GameObject* piece = fixedLevel.get();
    if (!piece) return {low, high};
    for (const BoxCollider* box : piece->GetComponentsInChildren<BoxCollider>(true)) {
        const Vec3 c = box->transform().TransformPoint(box->center());
        const Vec3 size = box->size() * box->transform().lossyScale();
        const float reach = 0.5f * std::max(size.x, size.z);
        low = glm::min(low, Vec2{c.x - reach, c.z - reach});
        high = glm::max(high, Vec2{c.x + reach, c.z + reach});
    }
    return {low, high};
}

bool IslandsGen::IslandLeavesStartOpen(const Vec3& at) const {
    const Transform* start = ship.get();
    if (!start) return true;
    const Vec2 s{start->position().x, start->position().z};
    return glm::distance(Vec2{at.x, at.z}, s) >= kIslandReach + kStartClearance;
}

bool IslandsGen::PieceLeavesStartOpen(const Vec3& at) const {
    const GameObject* piece = isFixedLevels ? fixedLevel.get() : nullptr;
    const Transform* start = ship.get();
    if (!piece || !start) return true;
    const Vec3 shift = at - piece->transform().position();
    const auto [low, high] = PieceFootprint();
    const Vec2 s{start->position().x - shift.x, start->position().z - shift.z};
    return s.x < low.x - kStartClearance || s.x > high.x + kStartClearance ||
           s.y < low.y - kStartClearance || s.y > high.y + kStartClearance;
}

// The spiral spaces its islands and ships for the open sea; one that came down on the
// harbour would block it or stand on its land, so the harbour keeps its water and it goes.
void IslandsGen::ClearHarbour() {
    if (!fixedLevel.get()) return;
    const auto [low, high] = PieceFootprint();
    for (const Ref<GameObject>& placed : spiralPlacements_) {
        GameObject* o = placed.get();
        if (!o) continue;
        const Vec3 p = o->transform().position();
        if (p.x > low.x - kIslandReach && p.x < high.x + kIslandReach &&
            p.z > low.y - kIslandReach && p.z < high.y + kIslandReach) {
            world().Destroy(*o);
        }
    }
    spiralPlacements_.clear();
}

void IslandsGen::FixedLevelSet(bool isMove, bool withActive, const Vec3& targetPos) {
    const GameManager* gm = GameManager::instance();
    const std::int32_t level = gm ? gm->levelDiff : 0;
    if (withActive) {
        // Scattered over a disc, apart from each other and from the origin, and clear of the
        // piece's own corridor. Unfilled entries stay at the origin, so they keep ships off it.
        freeShipNum = gm ? gm->activeShipNum : 0;
        std::vector<Vec2> placed(static_cast<std::size_t>(std::max(freeShipNum, 0)), Vec2{0, 0});
        const float zMax = level == 18 ? 3000.f : 2000.f;
        // A bound on the draws: a crowd the disc cannot hold gets as many ships as fit.
        const int draws = kTrafficDrawsPerShip * std::max(freeShipNum, 1);
        for (int i = 0; i < draws && shipN < freeShipNum; ++i) {
            const Vec2 p = Random::insideUnitCircle() * kTrafficDisc;
            bool usable = true;
            for (const Vec2& other : placed) {
                if (glm::distance(p, other) < kTrafficSpacing) usable = false;
            }
            const bool inCorridor = p.x > -2000 && p.x < 2000 && p.y > -1000 && p.y < zMax;
            if (!usable || inCorridor) continue;
            ActiveShipSet(p.x, p.y);
            placed[static_cast<std::size_t>(shipN)] = p;
            ++shipN;
        }
    }
    GameObject* piece = fixedLevel.get();
    if (!piece) return;
    if (isMove) piece->transform().SetPosition(targetPos);
    Transform* base = piece->transform().Find("BaseLevel");
    if (!base) {
        Log::Error("IslandsGen: the level piece has no BaseLevel berth");
        return;
    }
    if (targetGate) {
        targetGate->transform().SetPosition(base->position());
        targetGate->transform().SetEulerAngles(base->eulerAngles());
    }
    base->gameObject().SetActive(false);
    Show(gateMesh, false);
    const Transform* distPoint = piece->transform().Find("DistPoint");
    const Vec3 d = (distPoint ? distPoint : base)->position();
    const Vec3 f = targetFrame ? targetFrame->position() : Vec3{0, 0, 0};
    if (Indicator* indicator = world().FindObjectOfType<Indicator>()) {
        indicator->startDistance = (glm::length(f - d) + glm::length(d)) / Indicator::kMile;
    }
}

ShipNew& IslandsGen::CreateShipCopy(std::int32_t type, const Vec3& position, float yaw) {
    GameManager* gm = GameManager::instance();
    GameObject& hull = world().Instantiate(gm->shipTemplates[static_cast<std::size_t>(type)],
                                           position, math::FromEuler(0, yaw, 0));
    ShipNew* s = hull.GetComponent<ShipNew>();
    s->templateInd = type;
    return *s;
}

ShipNew* IslandsGen::ActiveShipSet(float shipPositionX, float shipPositionZ) {
    GameManager* gm = GameManager::instance();
    if (!gm || gm->shipTemplates.empty()) return nullptr;
    const std::int32_t type = Random::Range(0, static_cast<std::int32_t>(gm->shipTemplates.size()));
    // Bow toward the origin, then turned a little either way.
    const float toOrigin = glm::degrees(std::atan2(-shipPositionX, -shipPositionZ));
    const float yaw = toOrigin + static_cast<float>(Random::Range(-30, 30));
    ShipNew& traffic = CreateShipCopy(type, {shipPositionX, 0, shipPositionZ}, yaw);
    SailFree(traffic);
    return &traffic;
}

void IslandsGen::SailFree(ShipNew& ship) {
    ship.isActive = true;
    if (ActiveShip* controller = ship.activeShip.get()) {
        controller->shipType = ActiveShip::ShipType::FreeSail;
    }
}

void IslandsGen::SetGateYaw(float yaw) {
    if (targetGate) targetGate->transform().SetEulerAngles({0, yaw, 0});
}

void IslandsGen::TugFlip() {
    for (const Ref<Transform>& tug : tugs) {
        if (Transform* t = tug.get()) t->localPosition.z = -t->localPosition.z;
    }
}

float IslandsGen::ShipWidth() const {
    const Transform* s = ship.get();
    if (!s) return 0;
    float width = 0;
    if (const BoxCollider* box = s->gameObject().GetComponentInChildren<BoxCollider>(true)) {
        width = box->size().x;
    }
    for (const CapsuleCollider* capsule :
         s->gameObject().GetComponentsInChildren<CapsuleCollider>(true)) {
        width = std::max(width, 2 * capsule->radius());
    }
    return width;
}

void IslandsGen::DepartureLevelSet() {
    Transform* s = ship.get();
    const Transform* berth = targetFrame.get();
    if (!s || !berth) return;
    const Vec3 at = berth->position();
    s->SetPosition({at.x, 0, at.z});
    s->SetEulerAngles({0, berth->eulerAngles().y + (isPort == 1 ? 180.f : 0.f), 0});
    shipWidthReal = ShipWidth();
    const float sideways = kBerthOffset - 0.5f * shipWidthReal;
    s->SetPosition(s->position() + s->right() * (isPort == 1 ? -sideways : sideways));
    // The berth's outline goes: the ship lies in it.
    if (const MeshRenderer* outline = berth->gameObject().GetComponentInChildren<MeshRenderer>(true)) {
        for (const MaterialRef& m : outline->materials) {
            if (m) m->SetColor(Color{0, 0, 0, 0});
        }
    }

    const GameManager* gm = GameManager::instance();
    const std::int32_t level = gm ? gm->levelDiff : 0;
    if (Transform* line = departureExit.get()) {
        if (level == 2) {
            line->SetPosition({0, 1.5f, -300});
        } else if (level == 3) {
            line->SetPosition({0, 1.5f, -600});
            line->SetEulerAngles({0, 20, 0});
        } else if (level >= kFirstPieceLevel && level <= kLastOpenSeaLevel && !isTerrainLevel) {
            // A terrain level's line already lies at its channel's start.
            line->SetPosition({0, 1.5f, 0});
        }
    }
    if (isPort == 1) TugFlip();
    isPort = -isPort;
    for (const Ref<Transform>& tug : tugs) {
        if (Transform* t = tug.get()) t->SetPosition(t->position() + t->forward() * kTugsLeadOut);
    }
}

Routine IslandsGen::RobotShipSet() {
    co_await seconds(kRobotWait);
    const GameManager* gm = GameManager::instance();
    Transform* s = ship.get();
    const Transform* berth = targetFrame.get();
    const Transform* circle = target.get();
    const bool circleLevel = gm && gm->levelDiff <= kLastCircleLevel && !gm->isSandBox && !isTerrainLevel;
    if (gm && !gm->departure && s && circleLevel && circle) {
        // The first two levels have no berth to lie at: the goal is the circle.
        const Vec3 at = circle->position();
        s->SetPosition({at.x, 0, at.z});
        if (Rigidbody* body = s->gameObject().GetComponent<Rigidbody>()) {
            body->SetVelocity({0, 0, 0});
            body->SetAngularVelocity({0, 0, 0});
        }
    } else if (gm && !gm->departure && s && berth) {
        const Vec3 at = berth->position();
        s->SetPosition({at.x, 0, at.z});
        s->SetEulerAngles({0, berth->eulerAngles().y + (isPort == -1 ? 180.f : 0.f), 0});
        // Laid alongside the quay, touching the gate, as a player would moor it: in the
        // frame's middle a narrow ship would float clear of the gate and never moor.
        if (targetGate) {
            const float gap = kBerthOffset - 0.5f * ShipWidth() + kRobotFenderSquash;
            s->SetPosition(s->position() + targetGate->transform().right() * gap);
        }
        if (Rigidbody* body = s->gameObject().GetComponent<Rigidbody>()) {
            body->SetVelocity({0, 0, 0});
            body->SetAngularVelocity({0, 0, 0});
        }
    }
    Time::SetTimeScale(kRobotTimeScale);
    // A departure is the master tug's to start; with no tug to wait for (a ship with its own
    // thrusters, or the first levels, which have none) the robot starts it here, or it would
    // lie in the berth for good.
    if (gm && gm->departure) {
        const ShipNew* player = s ? s->gameObject().GetComponent<ShipNew>() : nullptr;
        const bool noTugs = (player && player->thruster) || gm->levelDiff <= 1;
        // Tugs that cannot reach their stations (a berth boxed in by the harbour) would hold
        // the chain for good: after a while the robot goes without them.
        co_await seconds((noTugs ? kRobotNoTugSeconds : kRobotTugsTimeout) - kRobotWait);
        if (!robotDeparting) co_await RobotDeparture();
    }
}

Routine IslandsGen::RobotDeparture() {
    Transform* s = ship.get();
    const Transform* exit = departureExit.get();
    if (!s || !exit || robotDeparting) co_return;
    robotDeparting = true;
    Vec3 out = exit->forward();
    out.y = 0;
    Vec3 at = exit->position() + out * kRobotExitLead;
    at.y = 0;  // afloat, where the line's buoys ride
    s->SetPositionAndRotation(at, math::LookRotation(-out));
    Rigidbody* body = s->gameObject().GetComponent<Rigidbody>();
    if (body) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    for (;;) {
        co_await next_physics_step();
        if (Transform* t = ship.get(); t && body) body->AddForce(t->forward() * kRobotExitPush);
    }
}

Routine IslandsGen::DeformRobotSet() {
    co_await next_frame();
    GameDisp* display = GameDisp::instance();
    for (int i = 0; i < 3 && display; ++i) display->TimeScale();
    for (;;) {
        co_await next_physics_step();
        Transform* s = ship.get();
        if (!s) continue;
        if (Rigidbody* body = s->gameObject().GetComponent<Rigidbody>()) {
            body->AddForce(-s->forward() * kDeformPush);
        }
    }
}

}  // namespace dm
