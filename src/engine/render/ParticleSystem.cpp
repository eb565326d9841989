#include "render/ParticleSystem.h"

#include <algorithm>

#include "core/Transform.h"
#include "core/World.h"

namespace dm {

void ParticleSystem::Awake() {
    state_.sim.Reseed(world().NextSeed());
    if (playOnAwake) playing_ = true;
}

void ParticleSystem::Simulate(float dt) {
    ParticleEmitter e;
    e.emitting = isPlaying();
    e.emissionRate = emissionRate;
    e.startSpeed = startSpeed;
    e.startLifetime = startLifetime;
    e.startSize = startSize;
    e.startColor = startColor;
    e.forceOverLifetime = forceOverLifetime;
    e.coneAngle = shapeAngle;
    e.maxParticles = static_cast<std::size_t>(std::max(maxParticles, 0));
    // Where the effect is matters only to what it emits: a funnel on a moving ship would
    // otherwise have its world pose worked out every frame for nothing.
    if (state_.sim.Emits(e, dt)) {
        const Transform& t = transform();
        e.position = t.position();
        e.rotation = t.rotation();
    }
    state_.sim.Step(e, dt);
}

}  // namespace dm
