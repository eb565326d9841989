#include "game/levelgen/IslandsGen.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/level/TargetGate.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "math/Angles.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Rigidbody.h"
#include "render/MeshRenderer.h"

namespace dm {

namespace {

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
    // The sandbox chart and the terrain channels lay out the open sea until they arrive.
    OrdinarySeaLayout();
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

    // Levels 4 to 25 each place a level piece; until the pieces are built, the scene's own
    // gate stands in, on a side drawn as for the first levels.
    isFixedLevels = false;
    deltaLevel = level < kSpiralLevel ? kFirstPieceLevel : kSpiralLevel;
    isPort = Random::value() > 0.5f ? -1 : 1;
    if (isPort == -1) {
        if (!isFixedLevels) SetGateYaw(-180);
        if (!departure) TugFlip();
    }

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

    angleNext = Random::Range(3.f, 9.f);
    kDiff = std::max(std::min(290.f - 5.f * static_cast<float>(level), 200.f), 150.f);
    targetFi = Random::Range(0.6f, 0.9f) * static_cast<float>(level + 5);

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

    if (departure && level > 1 && level <= kLastOpenSeaLevel) DepartureLevelSet();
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
        } else if (level >= kFirstPieceLevel && level <= kLastOpenSeaLevel) {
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
    if (gm && !gm->departure && s && berth) {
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
