#pragma once
// The particles of one effect, simulated on the processor: emission at a steady rate, a start
// speed in a cone, a lifetime, and one constant acceleration (force over lifetime) for all.
// A plain class with no tie to the world or a GPU, so headless runs and tests step it the same
// way the renderer does once a frame.
//
// Motion is integrated exactly for a constant force: after t seconds a particle has
// velocity v0 + f·t and position p0 + v0·t + f·t²/2, whatever the frame lengths were.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/Types.h"

namespace dm {

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    Color color;
    float size = 1;
    float age = 0;  // seconds since emission
    float lifetime = 1;
};

// What one step reads of its effect; the renderer fills it from a ParticleSystem.
struct ParticleEmitter {
    Vec3 position{0};  // world position of the emitter
    Quat rotation{1, 0, 0, 0};
    bool emitting = true;
    float emissionRate = 10;  // particles per second
    float startSpeed = 1;
    float startLifetime = 3;
    float startSize = 1;
    Color startColor;
    Vec3 forceOverLifetime{0};  // world-space acceleration
    // Half-angle of the emission cone around the emitter's forward (+z) axis; 0: a straight jet.
    float coneAngle = 25;
    std::size_t maxParticles = 1000;
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(std::uint32_t seed = 1) : rng_(seed ? seed : 1) {}
    void Reseed(std::uint32_t seed) { rng_ = seed ? seed : 1; }

    // Ages, moves and retires the particles by `dt` seconds, then emits what the rate owes
    // for the step. A particle emitted part-way through the step has already aged and moved
    // for the rest of it. Negative steps count as zero.
    void Step(const ParticleEmitter& emitter, float dt);
    // Whether a step of `dt` may emit: only then does it read the emitter's position and
    // rotation.
    bool Emits(const ParticleEmitter& emitter, float dt) const;
    void Clear();

    // The particles as they are now, oldest first. Where they have moved to is worked out
    // when they are looked at (a renderer that draws them, a test), step by step as each step
    // would have moved them, so a run that only counts them (the null renderer) never does.
    const std::vector<Particle>& particles() const;
    std::size_t count() const { return particles_.size() - head_; }
    // Particles emitted since the start (or the last Clear).
    std::uint64_t emittedTotal() const { return emitted_; }

private:
    // One step's motion, as it moves every particle it finds: p += v·dt + drift, v += gain.
    struct Move {
        float dt;
        Vec3 drift, gain;
    };
    static constexpr std::size_t kMostMovesOwed = 1024;  // then they are caught up at once

    float Random01();
    Vec3 ConeDirection(const ParticleEmitter& e);
    void Retire(float dt);
    void DropRetired() const;
    void CatchUp() const;

    // particles_[head_..] are the live ones, in emission order; before them, retired ones
    // not yet dropped. born_ is the step each was emitted in, beside it.
    mutable std::vector<Particle> particles_;
    mutable std::vector<std::uint64_t> born_;
    mutable std::size_t head_ = 0;
    // The moves of steps movesFrom_ onward, not yet made by every particle: those emitted by
    // step movedThrough_ have made all before it.
    mutable std::vector<Move> moves_;
    mutable std::uint64_t movesFrom_ = 1, movedThrough_ = 0;
    std::uint64_t steps_ = 0;
    double emitDebt_ = 0;  // fraction of a particle the rate owes
    std::uint64_t emitted_ = 0;
    std::uint32_t rng_;
};

}  // namespace dm
