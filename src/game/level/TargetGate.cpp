#include "game/level/TargetGate.h"

#include <cmath>

#include "core/GameObject.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "math/Angles.h"

namespace dm {

namespace {

constexpr const char* kShipTag = "Ship";

bool IsShip(const Collision& collision) {
    return collision.gameObject && collision.gameObject->CompareTag(kShipTag);
}

}  // namespace

GameDisp* TargetGate::Display() {
    if (!gameDisp) gameDisp = GameDisp::instance();
    return gameDisp.get();
}

bool TargetGate::ShipCollisionCheck() const {
    // The director holds the player's ship; only a field of it is read here.
    const ShipNew* s = gameDisp ? gameDisp->ship.get() : nullptr;
    return s && s->collisionCheck;
}

bool TargetGate::ShipInGate() const {
    const Transform* s = ship.get();
    if (!s) return false;
    const Vec3 gateAxis = transform().forward();
    // Bow-in or stern-in; math::Angle takes a zero-length direction as lined up.
    const bool aligned = math::Angle(s->forward(), gateAxis) < kAlignedWithin ||
                         math::Angle(-s->forward(), gateAxis) < kAlignedWithin;
    if (!aligned) return false;
    const Vec3 centre = gateFrame ? gateFrame->position() : transform().position();
    return glm::distance(centre, s->position()) < kInGateWithin;
}

void TargetGate::OnCollisionStay(const Collision& collision) {
    const GameManager* gm = GameManager::instance();
    if (gm && gm->departure) return;
    GameDisp* disp = Display();
    if (!disp || disp->offGame || !IsShip(collision)) return;
    if (!ShipInGate()) return;
    if (std::abs(disp->v) < kStoppedBelow) {
        disp->Complete();
    } else if (!disp->vCheck) {
        disp->SlowDown();
    }
}

void TargetGate::OnCollisionEnter(const Collision& collision) {
    if (!IsShip(collision)) return;
    GameDisp* disp = Display();
    if (!disp) return;
    const float speed = std::abs(disp->v);
    if (speed > kHardContactAbove && ShipCollisionCheck()) {
        // Stays set: from now on only hard contacts count.
        isCollisionChecked = true;
        if (newCollision) newCollision(collision, speed * kSinkPerSpeed, true);
    }
    if (!isCollisionChecked) StartRoutine(CollisionCheck(collision));
}

// A gentle touch that still stops the ship short does damage by the speed it took away.
Routine TargetGate::CollisionCheck(Collision contact) {
    isCollisionChecked = true;
    GameDisp* disp = Display();
    const float before = disp ? disp->v : 0.f;
    const Ref<GameObject> toucher = contact.gameObject;
    co_await seconds(kCheckSeconds);
    disp = Display();
    const float change = disp ? std::abs(disp->v - before) : 0.f;
    // The contact's objects may be gone by now; a ship that has gone takes no damage.
    if (change > kSpeedLossAbove && toucher && newCollision) {
        newCollision(contact, change * kSinkPerSpeed, true);
    }
    isCollisionChecked = false;
}

}  // namespace dm
