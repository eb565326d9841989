// Collisions and the electrical failure: impacts, ringing steel, scraping and crackle. Each
// starts and ends in silence.

#include <algorithm>
#include <array>
#include <cmath>

#include "content/sounds/Recipes.h"

namespace dm::content::sounds {

using namespace synth;

namespace {

constexpr int kRate = 22050;

Buffer Frames(float seconds) {
    return Buffer(static_cast<std::size_t>(seconds * kRate), 0.f);
}
int At(float seconds) {
    return static_cast<int>(seconds * kRate);
}
float Time(int n) {
    return static_cast<float>(n) / kRate;
}

// Shaped noise added from `when` for `seconds`: `shape(t)` is its envelope, `filter` its tone.
template <class Shape, class Step>
void AddBurst(Buffer& out, float when, float seconds, Noise& noise, Shape&& shape, Step&& filter) {
    const int from = At(when), length = At(seconds);
    for (int n = 0; n < length && from + n < static_cast<int>(out.size()); ++n) {
        out[static_cast<std::size_t>(from + n)] += filter(noise.Next()) * shape(Time(n));
    }
}

// A heavy blow on a steel hull: the boom of the plating, the crunch, and the ring after.
void AddImpact(Buffer& out, float when, float level, Noise& noise) {
    OnePole boomA(170, kRate), boomB(170, kRate);
    AddBurst(
        out, when, 1.5f, noise, [&](float t) { return 6 * level * Strike(t, 0.003f, 0.3f); },
        [&](float x) { return boomB.Low(boomA.Low(x)); });
    Biquad crunch(Biquad::Kind::BandPass, 1300, 0.8f, kRate);
    AddBurst(
        out, when, 0.6f, noise, [&](float t) { return 0.7f * level * Strike(t, 0.001f, 0.09f); },
        [&](float x) { return crunch.Process(x); });
    constexpr std::array<std::array<float, 3>, 7> kRing = {{{97, 0.5f, 1.6f},
                                                            {231, 0.4f, 1.3f},
                                                            {389, 0.32f, 1.1f},
                                                            {612, 0.24f, 0.9f},
                                                            {874, 0.18f, 0.7f},
                                                            {1190, 0.12f, 0.5f},
                                                            {1630, 0.08f, 0.35f}}};
    for (const auto& [hz, amp, decay] : kRing) {
        AddPartial(out, At(when + 0.004f), hz * noise.Uniform(0.97f, 1.03f), 0.35f * level * amp,
                   decay, kRate, false, noise.Uniform(0, kTwoPi));
    }
}

// Loose things falling after a blow: small, bright knocks.
void AddDebris(Buffer& out, float from, float to, int count, float level, Noise& noise) {
    for (int i = 0; i < count; ++i) {
        const float when = noise.Uniform(from, to);
        const float a = level * noise.Uniform(0.3f, 1.f);
        Biquad knock(Biquad::Kind::BandPass, noise.Uniform(1200, 3200), 2.5f, kRate);
        AddBurst(
            out, when, 0.12f, noise, [&](float t) { return a * Strike(t, 0.0005f, 0.02f); },
            [&](float x) { return knock.Process(x); });
    }
}

// Steel dragging on steel or rock: stick-slip grains of noise through a band that slides down,
// over a low groan.
void AddScrape(Buffer& out, float from, float seconds, float level, float fromHz, float toHz,
               Noise& noise) {
    const int start = At(from), length = At(seconds);
    Biquad band(Biquad::Kind::BandPass, fromHz, 2.f, kRate);
    OnePole grainSmooth(40, kRate);
    float grain = 0;
    int nextGrain = 0;
    double groanPhase = 0;
    float groanHz = 62;
    constexpr std::array<float, 3> kGroan = {1.f, 0.3f, 0.1f};
    const Wavetable groanWave(kGroan, 512);
    for (int n = 0; n < length && start + n < static_cast<int>(out.size()); ++n) {
        const float u = static_cast<float>(n) / static_cast<float>(length);
        if (n % 64 == 0) band.Tune(fromHz + (toHz - fromHz) * u, 2.f);
        if (n >= nextGrain) {  // the next slip
            grain = noise.Uniform(0.2f, 1.f);
            nextGrain = n + At(noise.Uniform(0.015f, 0.06f));
        }
        const float envelope = std::min(1.f, u * 12) * std::min(1.f, (1 - u) * 4);
        const float g = grainSmooth.Low(grain);
        if (n % 64 == 0) groanHz = 62 + 9 * std::sin(kTwoPi * 0.7f * Time(n));
        groanPhase += groanHz / kRate;
        groanPhase -= std::floor(groanPhase);
        const float groan = groanWave.At(static_cast<float>(groanPhase));
        out[static_cast<std::size_t>(start + n)] +=
            level * envelope * (1.4f * g * band.Process(noise.Next()) + (0.04f + 0.1f * g) * groan);
    }
}

// A plate creaking under strain: a train of ticks that slows and quickens, rung through a band.
void AddCreak(Buffer& out, float when, float seconds, float level, Noise& noise) {
    const int start = At(when), length = At(seconds);
    Biquad body(Biquad::Kind::BandPass, noise.Uniform(500, 1100), 6.f, kRate);
    const float rate = noise.Uniform(18, 45);
    double phase = 0;
    for (int n = 0; n < length && start + n < static_cast<int>(out.size()); ++n) {
        const float u = static_cast<float>(n) / static_cast<float>(length);
        const double before = phase;
        phase += rate * (0.7f + 2.4f * u * (1 - u)) / kRate;  // slow, quicker, slow again
        const float tick = std::floor(phase) > std::floor(before) ? 1.f : 0.f;
        const float envelope = 4 * u * (1 - u);
        out[static_cast<std::size_t>(start + n)] +=
            level * envelope * 3 * body.Process(tick + 0.05f * noise.Next());
    }
}

Samples Finish(Buffer out, float peak) {
    FadeIn(out, 0.002f, kRate);
    FadeOut(out, 0.4f, kRate);
    Normalize(out, peak);
    return {std::move(out), kRate};
}

}  // namespace

Samples CollisionBang() {
    // One hard blow and its ringing, a little debris after.
    Noise noise(201);
    Buffer out = Frames(3.5f);
    AddImpact(out, 0.01f, 1.f, noise);
    AddDebris(out, 0.25f, 1.6f, 7, 0.25f, noise);
    return Finish(std::move(out), 0.9f);
}

Samples CollisionScrape() {
    // A glancing blow that drags along the side.
    Noise noise(211);
    Buffer out = Frames(4.5f);
    AddImpact(out, 0.01f, 0.6f, noise);
    AddScrape(out, 0.05f, 4.f, 0.5f, 800, 380, noise);
    AddDebris(out, 0.6f, 3.2f, 5, 0.15f, noise);
    return Finish(std::move(out), 0.9f);
}

Samples CollisionBreakUp() {
    // The long one: a blow, the hull groaning and creaking under the strain, and - ten seconds
    // in, where the game starts it - the second, heavier blow and the tearing after it.
    Noise noise(221);
    Buffer out = Frames(14.5f);
    AddImpact(out, 0.01f, 0.8f, noise);
    AddDebris(out, 0.3f, 1.8f, 6, 0.2f, noise);
    AddScrape(out, 1.2f, 8.5f, 0.18f, 520, 300, noise);
    for (int i = 0; i < 9; ++i) {
        AddCreak(out, noise.Uniform(1.5f, 9.f), noise.Uniform(0.4f, 1.f), 0.3f, noise);
    }
    AddImpact(out, 10.02f, 1.f, noise);
    AddScrape(out, 10.1f, 3.9f, 0.55f, 900, 350, noise);
    AddDebris(out, 10.3f, 12.8f, 10, 0.25f, noise);
    for (int i = 0; i < 3; ++i) {
        AddCreak(out, noise.Uniform(11.f, 13.f), noise.Uniform(0.4f, 0.8f), 0.25f, noise);
    }
    return Finish(std::move(out), 0.9f);
}

Samples ShipExplosion() {
    // A ship's tanks going up: a deep thud, the roar of the fire ball, and the plating and
    // debris raining down after it.
    Noise noise(241);
    Buffer out = Frames(7.f);
    OnePole thudA(60, kRate), thudB(60, kRate);
    AddBurst(
        out, 0.01f, 3.f, noise, [](float t) { return 14 * Strike(t, 0.006f, 0.7f); },
        [&](float x) { return thudB.Low(thudA.Low(x)); });
    OnePole roar(700, kRate);
    AddBurst(
        out, 0.03f, 4.5f, noise,
        [](float t) { return 1.1f * Strike(t, 0.05f, 1.2f) * (1 + 0.3f * std::sin(kTwoPi * 3 * t)); },
        [&](float x) { return roar.Low(x); });
    AddImpact(out, 0.05f, 0.7f, noise);
    AddDebris(out, 0.8f, 5.5f, 16, 0.3f, noise);
    return Finish(std::move(out), 0.95f);
}

Samples Spark() {
    // Electrical failure: an arc that buzzes and flickers and crackles, building up, a hard
    // flash five seconds in (the game plays it from there) and a sputtering end.
    constexpr float kSeconds = 8.f;
    constexpr float kFlash = 5.f;
    Noise noise(231);
    Buffer out = Frames(kSeconds);
    std::array<float, 40> harmonics{};
    for (std::size_t k = 0; k < harmonics.size(); ++k) {
        harmonics[k] = (k % 2 == 0 ? 1.f : 0.6f) / static_cast<float>(k + 1);
    }
    const Wavetable buzz(harmonics);
    OnePole flicker(60, kRate), sizzle(4000, kRate), crackleEdge(2500, kRate);
    float arc = 0, crackle = 0, strength = 0;
    int nextChange = 0;
    double phase = 0;
    for (int n = 0; n < static_cast<int>(out.size()); ++n) {
        const float t = Time(n);
        // How hard it is arcing: building towards the flash, fiercest just after, then dying.
        if (n % 64 == 0) {
            strength = t < kFlash ? 0.25f + 0.35f * t / kFlash
                                  : 0.25f + 0.75f * std::exp(-(t - kFlash) / 0.8f);
        }
        if (n >= nextChange) {  // the arc flickers on and off
            arc = noise.Uniform(0, 1) < 0.7f ? noise.Uniform(0.4f, 1.f) * strength : 0.f;
            nextChange = n + At(noise.Uniform(0.02f, 0.18f));
        }
        const float a = flicker.Low(arc);
        if (noise.Uniform(0, 1) < 0.0025f + 0.006f * strength) crackle = noise.Uniform(0.5f, 1.f);
        crackle *= 0.93f;
        phase += 100.0 / kRate;
        phase -= std::floor(phase);
        const float hum = buzz.At(static_cast<float>(phase));
        out[static_cast<std::size_t>(n)] = 0.35f * a * hum + 0.5f * a * sizzle.High(noise.Next()) +
                                           crackle * crackleEdge.High(noise.Next()) * strength;
    }
    // The flash itself.
    Biquad flash(Biquad::Kind::HighPass, 1500, 0.7f, kRate);
    AddBurst(
        out, kFlash, 1.f, noise, [](float s) { return 1.2f * Strike(s, 0.001f, 0.18f); },
        [&](float x) { return flash.Process(x); });
    FadeIn(out, 0.05f, kRate);
    FadeOut(out, 1.2f, kRate);
    Normalize(out, 0.85f);
    return {std::move(out), kRate};
}

}  // namespace dm::content::sounds
