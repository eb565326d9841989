// Contacts damage ships. A contact is judged by what the ship touched, when it begins: land,
// quays and moored ships, icebergs, another ship running into this one, or a mine. A hard
// enough contact opens a flooding point (ShipFlooding.cpp takes the water in); capsizing
// loses the ship at once.

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "math/MathUtil.h"
#include "physics/Rigidbody.h"
#include "render/ParticleSystem.h"
#include "ui/Text.h"

namespace dm {

namespace {
constexpr int kMaxFloodingPoints = 15;
constexpr float kGroundingSink = 0.02f;  // flooding per m/s of speed lost against land
constexpr float kIcebergSinkMin = 0.01f, kIcebergSinkMax = 0.02f;  // per m/s of speed
constexpr float kRammedSink = 0.03f;        // per m/s, times the ramming ship's mass ratio
constexpr float kMinFloodingSink = 0.001f;  // softer contacts dent but let no water in
constexpr float kBowZ = 40;                 // points further forward move toward the centre line
constexpr float kBowHalfWidth = 3;
constexpr float kMineLift = 2000;  // per unit of mine strength
constexpr float kMineFlooding = 1;
constexpr float kMineAtContact = 0.00001f;   // closer than this, a mine has no direction
constexpr float kCollisionQuietSeconds = 1;  // game time before the next contact may damage
constexpr float kCollisionTitleSeconds = 2;  // real time the title stays after that
constexpr float kCapsizedFloatForce = 50;    // buoyancy cap per point once the ship is lost
constexpr float kCapsizedFloatFade = 0.5f;   // per second
constexpr float kTrafficGoneDepth = -150;
constexpr float kExplosionDelayMin = 4, kExplosionDelayMax = 8;
constexpr float kExplosionSpread = 4;
constexpr float kDeformRobotSeconds = 2;
constexpr const char* kCollisionTitle = "COLLISION!!!";
constexpr const char* kNoZCheck = "NO Z CHECK!!!";
const Quat kUnrotated{1, 0, 0, 0};

void StopEmitting(GameObject& effect) {
    for (ParticleSystem* p : effect.GetComponentsInChildren<ParticleSystem>(true))
        p->emissionRate = 0;
}
}  // namespace

bool ShipNew::HasFloodingPoint() const {
    return collisionCount > 0;
}

// ----- contacts

void ShipNew::OnCollisionEnter(const Collision& collision) {
    if (!shipRigid || !collision.gameObject) return;
    const GameObject& other = *collision.gameObject;
    const Vec3 velocityNow = shipRigid->velocity();
    if (other.CompareTag("Bomb")) {
        // Mines go off whatever the ship went through a moment ago; moored ships never meet one.
        if (!isStatic) MineHit(collision);
        return;
    }
    if (!collisionCheck) return;
    if (IsPlayerShip()) {
        if (other.CompareTag("Terrain") || other.CompareTag("ShipCol")) {
            const float kSink = kGroundingSink * glm::length(oldSpeed - velocityNow);
            StartRoutine(NewCollision(collision, kSink, false));
        } else if (other.CompareTag("Iceberg")) {
            const float kSink =
                glm::length(oldSpeed) * Random::Range(kIcebergSinkMin, kIcebergSinkMax);
            StartRoutine(NewCollision(collision, kSink, false));
        }
        return;
    }
    if (other.CompareTag("Ship")) {
        // The player's ship ran into this one: the heavier the rammer, the worse the hole.
        const ShipNew* rammer = other.GetComponent<ShipNew>();
        const Rigidbody* rammerBody = rammer ? rammer->shipRigid.get() : nullptr;
        if (!rammerBody) return;
        const float massRatio = rammerBody->mass() / shipRigid->mass();
        const float dP = glm::length(rammer->oldSpeed - rammerBody->velocity());
        const float dS = glm::length(oldSpeed - velocityNow);
        StartRoutine(NewCollision(collision, massRatio * std::max(dP, dS) * kRammedSink, false));
    }
}

Routine ShipNew::NewCollision(Collision collision, float kSink, bool isTargetCollision) {
    kSinkForDeformation = kSink / kGroundingSink;
    Deformation(collision, isTargetCollision);
    const GameManager* gm = GameManager::instance();
    // The player's ship is the one under test, one look at a time: a second contact, or a
    // traffic ship it rams, must not skip the next ship.
    if (gm && gm->isDeformRobot && IsPlayerShip() && !deformRobotStarted_) {
        deformRobotStarted_ = true;
        StartRoutine(DeformRobot());
    }
    if (!(kSink > kMinFloodingSink) || collisionCount >= kMaxFloodingPoints) co_return;
    // A contact reported without a point has nowhere to let the water in.
    if (collision.contacts.empty()) co_return;

    collisionCheck = false;
    Vec3 local = transform().InverseTransformPoint(collision.contacts.front().point);
    if (local.z > kBowZ) local.x = std::clamp(local.x, -kBowHalfWidth, kBowHalfWidth);
    OpenFloodingPoint(local, kSink);
    if (IsPlayerShip()) CollisionAlarm();

    co_await seconds(kCollisionQuietSeconds);
    // A ship lost meanwhile stays beyond further damage.
    if (!isLost_) collisionCheck = true;
    co_await real_seconds(kCollisionTitleSeconds);
    if (GameDisp* d = display_.get(); d && d->titleText) d->titleText->text.clear();
}

void ShipNew::OpenFloodingPoint(const Vec3& localPos, float value) {
    const auto n = static_cast<std::size_t>(collisionCount);
    if (sinkPointLocalPos.size() <= n) sinkPointLocalPos.resize(kMaxFloodingPoints, Vec3{0, 0, 0});
    if (collisionValues.size() <= n) collisionValues.resize(kMaxFloodingPoints, Vec2{0, 0});
    sinkPointLocalPos[n] = localPos;
    collisionValues[n] = {0, value};
    ++collisionCount;
    if (n == 0) collisionUpdate_ = StartRoutine(CollisionUpdate());
}

void ShipNew::CollisionAlarm() {
    GameDisp* d = display_.get();
    if (!d) return;
    const bool sounding =
        std::any_of(d->collisionSound.begin(), d->collisionSound.end(),
                    [](const Ref<AudioSource>& s) { return s && s->isPlaying(); });
    if (!sounding) {
        const int pick = Random::Range(0, static_cast<int>(d->collisionSound.size()));
        if (AudioSource* s = d->collisionSound[static_cast<std::size_t>(pick)].get()) s->Play();
    }
    if (d->titleText) d->titleText->text = kCollisionTitle;
}

void ShipNew::MineHit(const Collision& collision) {
    GameObject& mine = *collision.gameObject;
    point = mine.transform().position();
    const bool hasContact = !collision.contacts.empty();
    const Vec3 contact = hasContact ? collision.contacts.front().point : point;
    const Vec3 toHull = contact - point;
    const float distance = glm::length(toHull);
    bombDirection = distance < kMineAtContact ? Vec3{0, 0, 0} : toHull / distance;
    if (collisionMeshParts.empty() && rudderMeshParts.empty()) SelectDeformationParts();
    const bool withTable = HasDepthTable();
    if (!withTable) Log::Info("ShipInd " + std::to_string(templateInd) + " " + kNoZCheck);
    BombDeformation(collisionMeshParts, withTable);
    BombDeformation(rudderMeshParts, false);
    if (const GameManager* gm = GameManager::instance(); gm && gm->bombExplosion) {
        explosion = &world().Instantiate(gm->bombExplosion, point, kUnrotated);
    }
    shipRigid->AddForceAtPosition({0, k_Bomb * kMineLift, 0}, point);
    world().Destroy(mine);
    if (hasContact && collisionCount < kMaxFloodingPoints) {
        OpenFloodingPoint(transform().InverseTransformPoint(contact), kMineFlooding);
    }
}

// ----- capsizing, explosions, the deformation test

Routine ShipNew::Overkeel() {
    StopRoutine(collisionUpdate_);
    collisionCheck = false;
    overkillCheck = false;
    isLost_ = true;
    if (isActive) {
        StopActiveStatic();
    } else if (GameDisp* d = display_.get()) {
        d->ShipCollision();
    }
    if (!HasFloodingPoint()) maxFloatForce = kCapsizedFloatForce;
    for (;;) {
        maxFloatForce =
            math::MoveTowards(maxFloatForce, 0, kCapsizedFloatFade * Time::fixedDeltaTime());
        if (isActive && transform().position().y < kTrafficGoneDepth) {
            DestroyThis();
            co_return;
        }
        co_await next_physics_step();
    }
}

Routine ShipNew::Explosion() {
    co_await seconds(Random::Range(kExplosionDelayMin, kExplosionDelayMax));
    const ObjContainer* registry = world().FindObjectOfType<ObjContainer>(true);
    if (!registry || !registry->shipExplosion) co_return;
    const Vec3 at =
        transform().position() + transform().up() + Random::insideUnitSphere() * kExplosionSpread;
    GameObject& effect = world().Instantiate(registry->shipExplosion, at, kUnrotated, &transform());
    effect.SetActive(true);
    explosion = &effect;
    const Ref<GameObject> burst = &effect;
    co_await next_frame();
    if (burst) StopEmitting(*burst);
}

Routine ShipNew::DeformRobot() {
    if (GameDisp* d = display_.get()) d->TimeScale();
    if (!zCheck) Log::Info(kNoZCheck);
    co_await seconds(kDeformRobotSeconds);
    GameManager* gm = GameManager::instance();
    if (!gm) {
        deformRobotStarted_ = false;
        co_return;
    }
    if (++gm->shipInd >= gm->ShipCount()) {
        gm->shipInd = 0;
        gm->quality = 0;
    }
    deformRobotStarted_ = false;
    gm->LoadGameScene();
}

}  // namespace dm
