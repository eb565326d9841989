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

bool ParticleSimulation::Emits(const ParticleEmitter& e, float dt) const {
    // As Step owes particles, below.
    if (!(dt > 0)) dt = 0;
    if (!e.emitting || !(e.emissionRate > 0) || !(e.startLifetime > 0) || dt == 0) return false;
    const double rate = e.emissionRate;
    return std::floor(emitDebt_ + rate * dt + 1e-9) >= 1;
}

void ParticleSimulation::Step(const ParticleEmitter& e, float dt) {
    if (!(dt > 0)) dt = 0;

    // This step's motion is owed to every particle now alive; the force's share of it is the
    // same for all (as Advance works it out).
    if (moves_.size() >= kMostMovesOwed) CatchUp();
    ++steps_;
    moves_.push_back({dt, e.forceOverLifetime * (0.5f * dt * dt), e.forceOverLifetime * dt});
    Retire(dt);

    if (!e.emitting || !(e.emissionRate > 0) || !(e.startLifetime > 0) || dt == 0) return;
    const double rate = e.emissionRate;
    const double before = emitDebt_;
    emitDebt_ += rate * dt;
    // A tiny tolerance keeps 10 particles in a second of 60 frames despite rounding.
    const auto owed = static_cast<std::int64_t>(std::floor(emitDebt_ + 1e-9));
    emitDebt_ = std::max(0.0, emitDebt_ - static_cast<double>(owed));
    for (std::int64_t k = 0; k < owed; ++k) {
        if (count() >= e.maxParticles) break;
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
        born_.push_back(steps_);  // this step's move is not its own
        ++emitted_;
    }
}

// Every particle ages by dt; those whose age has reached their lifetime leave, the rest
// keeping their order. Mostly the oldest go first, and then the head just moves past them.
void ParticleSimulation::Retire(float dt) {
    const std::size_t n = particles_.size();
    std::size_t live = n, gap = n;  // the first live one; the first to leave after it
    for (std::size_t i = head_; i < n; ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age < p.lifetime) {
            if (live == n) live = i;
        } else if (live != n && gap == n) {
            gap = i;
        }
    }
    head_ = live;
    if (gap != n) {
        std::size_t kept = gap;
        for (std::size_t i = gap + 1; i < n; ++i) {
            if (particles_[i].age >= particles_[i].lifetime) continue;
            particles_[kept] = particles_[i];
            born_[kept] = born_[i];
            ++kept;
        }
        particles_.resize(kept);
        born_.resize(kept);
    }
    if (head_ > 64 && head_ * 2 > particles_.size()) DropRetired();
    // Moves older than the oldest live particle are owed to no one.
    const std::uint64_t needFrom =
        head_ == particles_.size() ? steps_ + 1 : std::max(born_[head_], movedThrough_) + 1;
    const auto done = static_cast<std::size_t>(
        std::min<std::uint64_t>(needFrom - movesFrom_, static_cast<std::uint64_t>(moves_.size())));
    if (done > 64 && done * 2 > moves_.size()) {
        moves_.erase(moves_.begin(), moves_.begin() + static_cast<std::ptrdiff_t>(done));
        movesFrom_ += done;
    }
}

void ParticleSimulation::DropRetired() const {
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(head_));
    born_.erase(born_.begin(), born_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
}

// Each live particle makes the moves it is owed, in step order: the same arithmetic, in the
// same order, as moving them every step would have done.
void ParticleSimulation::CatchUp() const {
    DropRetired();
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        for (std::uint64_t s = std::max(born_[i], movedThrough_) + 1; s <= steps_; ++s) {
            const Move& m = moves_[static_cast<std::size_t>(s - movesFrom_)];
            p.position += p.velocity * m.dt + m.drift;
            p.velocity += m.gain;
        }
    }
    movedThrough_ = steps_;
    moves_.clear();
    movesFrom_ = steps_ + 1;
}

const std::vector<Particle>& ParticleSimulation::particles() const {
    CatchUp();
    return particles_;
}

void ParticleSimulation::Clear() {
    particles_.clear();
    born_.clear();
    head_ = 0;
    moves_.clear();
    movesFrom_ = steps_ + 1;
    movedThrough_ = steps_;
    emitDebt_ = 0;
    emitted_ = 0;
}

}  // namespace dm
