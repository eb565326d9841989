#pragma once
// A particle effect (smoke, foam, wash). Data only for now: what the game sets — play and
// stop, emission rate, start speed and colour, force over lifetime — is kept for a renderer
// to simulate and draw.

#include "core/Component.h"
#include "math/Types.h"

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

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_ && isActiveAndEnabled(); }

    void Awake() override {
        if (playOnAwake) playing_ = true;
    }

private:
    bool playing_ = false;
};

}  // namespace dm
