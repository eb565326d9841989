#pragma once
// A particle effect (smoke, foam, wash): what the game sets — play and stop, emission rate,
// start speed and colour, force over lifetime — and the particles it has. The renderer steps
// every playing effect once a frame by the scaled frame time (headless runs too, with the
// null backend, so the count is there to read) and draws them as soft round billboards.
// Particles live in the world: they stay where they were emitted while the emitter moves on.

#include <cstdint>

#include "core/Component.h"
#include "math/Types.h"
#include "render/ParticleSimulation.h"

namespace dm {

class ParticleSystem : public CopyableComponent<ParticleSystem> {
public:
    float emissionRate = 10;  // particles per second
    float startSpeed = 1;
    float startLifetime = 3;
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    Vec3 forceOverLifetime{0, 0, 0};  // world-space acceleration of every particle
    bool playOnAwake = true;
    float shapeAngle = 25;  // half-angle of the emission cone around the object's forward axis
    int maxParticles = 1000;

    // Stop ends the emission; the particles in the air live out their lifetimes.
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    void Clear() { state_.sim.Clear(); }
    bool isPlaying() const { return playing_ && isActiveAndEnabled(); }

    int particleCount() const { return static_cast<int>(state_.sim.count()); }
    const ParticleSimulation& simulation() const { return state_.sim; }

    // One step of `dt` seconds from where the object is now; the renderer calls it.
    void Simulate(float dt);

    // Takes the effect's own random stream from the scene, in the order effects wake.
    void Awake() override;

private:
    // A copy of an effect starts with no particles of its own, as a fresh one would, and
    // takes a stream of its own when it wakes.
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) {
            sim.Clear();
            return *this;
        }
        ParticleSimulation sim;
    };

    bool playing_ = false;
    State state_;
};

}  // namespace dm
