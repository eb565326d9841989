#include "game/tug/TugTrigger.h"

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/tug/Tug3D.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

namespace dm {

namespace {
constexpr const char* kShipTag = "Ship";
}  // namespace

void TugTrigger::Start() {
    const GameManager* gm = GameManager::instance();
    if (isFarTrigger && (!gm || gm->windForce == 0)) {
        world().Destroy(gameObject());
        return;
    }
    StartRoutine(EnableVolume());
}

Routine TugTrigger::EnableVolume() {
    co_await end_of_frame();  // the level builder has put the berth, and the tugs, in place
    if (Collider* v = volume.get()) v->SetEnabled(true);
}

void TugTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(kShipTag)) return;
    const GameDisp* d = gameDisp.get();
    if (!d || d->offGame || d->isEnd) return;
    // Only the player's ship calls the tugs; traffic passing the berth does not.
    const ShipNew* player = d->ship.get();
    const Rigidbody* body = other.attachedRigidbody();
    if (!player || !body || body != player->shipRigid.get()) return;
    // Tugs the display took out of the level (a ship with thrusters) are not called.
    auto inPlay = [](const Ref<Tug3D>& t) {
        return t && t->isActiveAndEnabled() ? t.get() : nullptr;
    };
    Tug3D* blue = inPlay(tugBlue);
    Tug3D* yellow = inPlay(tugYellow);
    const bool called = (!blue || blue->isCalled) && (!yellow || yellow->isCalled);
    if (!called) {
        if (AudioSource* horn = tugHorn.get()) horn->Play();
        if (blue) blue->TugOn();
        if (yellow) yellow->TugOn();
    }
    world().Destroy(*this);  // fires once
}

}  // namespace dm
