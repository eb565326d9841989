#include "game/traffic/ActiveCollision.h"

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/state/GameManager.h"
#include "game/traffic/RammedVessel.h"
#include "physics/Collision.h"
#include "render/ParticleSystem.h"

namespace dm {

namespace {
constexpr float kLightsOutMin = 3, kLightsOutMax = 6;  // seconds after breaking loose

// Night illumination as the menu set it; a scene without the game state keeps its lights.
bool IsNight() {
    const GameManager* gm = GameManager::instance();
    return gm ? gm->isNight : true;
}
}  // namespace

void ActiveCollision::Start() {
    if (activeIllumination && !IsNight()) activeIllumination->SetActive(false);
}

void ActiveCollision::OnCollisionEnter(const Collision& collision) {
    if (isFault || !rammed::IsRam(collision)) return;
    isFault = true;
    rammed::PlaceWeight(activeMass.get(), collision);
    StartRoutine(Fault());
}

Routine ActiveCollision::Fault() {
    if (activeMass) activeMass->SetActive(true);
    co_await seconds(Random::Range(rammed::kFirstWaitMin, rammed::kFirstWaitMax));

    rammed::Release(*this);
    for (const Ref<ParticleSystem>& effect : particleSystems) {
        if (effect) effect->emissionRate = 0;
    }
    co_await seconds(Random::Range(kLightsOutMin, kLightsOutMax));

    if (activeIllumination && IsNight()) activeIllumination->SetActive(false);

    // Looked at only now and then: the wreck is gone from sight long before it is removed.
    while (transform().position().y > kRemovalDepth)
        co_await seconds(kDepthCheckSeconds);
    world().Destroy(activeShip ? *activeShip : gameObject());
}

}  // namespace dm
