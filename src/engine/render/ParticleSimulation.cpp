#include "render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace dm {

namespace {

// p0 + v0·t + f·t²/2 and v0 + f·t: exact for a constant force.
void Advance(Particle& p, const Vec3& force, float t) {
    p.position += p.velocity * t + force * (0.5f * t * t);
    p.velocity += force * t;
}

}  // namespace

float ParticleSimulation::Random01() {
    // xorshift32: the effects' own generator, so drawing smoke never moves the game's random
    // sequence and headless runs stay the same with or without a window.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / 16777216.f;
}

Vec3 ParticleSimulation::ConeDirection(const ParticleEmitter& e) {
    const float half = std::clamp(e.coneAngle, 0.f, 90.f) * kDeg2Rad;
    // Uniform over the cone's cap of the unit sphere.
    const float cosMin = std::cos(half);
    const float z = 1.f - Random01() * (1.f - cosMin);
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    const float phi = Random01() * 2.f * kPi;
    return e.rotation * Vec3(r * std::cos(phi), r * std::sin(phi), z);
}

void ParticleSimulation::Step(const ParticleEmitter& e, float dt) {
    if (!(dt > 0)) dt = 0;

    // One pass ages, moves and retires them, keeping their order. The force's share of the
    // step is the same for all, worked out once (as Advance would for each).
    const Vec3 drift = e.forceOverLifetime * (0.5f * dt * dt);
    const Vec3 gain = e.forceOverLifetime * dt;
    std::size_t kept = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt + drift;
        p.velocity += gain;
        if (p.age < p.lifetime) particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (!e.emitting || !(e.emissionRate > 0) || !(e.startLifetime > 0) || dt == 0) return;
    const double rate = e.emissionRate;
    const double before = emitDebt_;
    emitDebt_ += rate * dt;
    // A tiny tolerance keeps 10 particles in a second of 60 frames despite rounding.
    const auto owed = static_cast<std::int64_t>(std::floor(emitDebt_ + 1e-9));
    emitDebt_ = std::max(0.0, emitDebt_ - static_cast<double>(owed));
    for (std::int64_t k = 0; k < owed; ++k) {
        if (particles_.size() >= e.maxParticles) break;
        // The k-th particle of the step was due when the debt crossed k + 1.
        const double due = (static_cast<double>(k + 1) - before) / rate;
        const float age =
            static_cast<float>(std::clamp(static_cast<double>(dt) - due, 0.0, double(dt)));
        if (age >= e.startLifetime) continue;
        Particle p;
        p.position = e.position;
        p.velocity = ConeDirection(e) * e.startSpeed;
        p.color = e.startColor;
        p.size = e.startSize;
        p.lifetime = e.startLifetime;
        p.age = age;
        Advance(p, e.forceOverLifetime, age);
        particles_.push_back(p);
        ++emitted_;
    }
}

void ParticleSimulation::Clear() {
    particles_.clear();
    emitDebt_ = 0;
    emitted_ = 0;
}

}  // namespace dm
