// Bells, horns and the sounds of the controls: single sounds that start and end in silence.

#include <algorithm>
#include <array>
#include <cmath>

#include "content/sounds/Recipes.h"

namespace dm::content::sounds {

using namespace synth;

namespace {

constexpr int kBright = 44100;  // for the short, sharp sounds
constexpr int kRate = 22050;

Buffer Frames(float seconds, int rate) {
    return Buffer(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.f);
}

int At(float seconds, int rate) {
    return static_cast<int>(seconds * static_cast<float>(rate));
}

struct Partial {
    float ratio, level, decay;
};

// A bell struck at `when`: its partials, and the tick of the striker.
void RingBell(Buffer& out, float when, float hz, float level, std::span<const Partial> partials,
              int rate, std::uint32_t seed) {
    const int at = At(when, rate);
    for (const Partial& p : partials) {
        AddPartial(out, at, hz * p.ratio, level * p.level, p.decay, rate, false, 0);
    }
    Noise noise(seed);
    OnePole edge(2500, rate);
    const int tick = At(0.004f, rate);
    for (int n = 0; n < tick && at + n < static_cast<int>(out.size()); ++n) {
        const float t = static_cast<float>(n) / static_cast<float>(rate);
        out[static_cast<std::size_t>(at + n)] +=
            0.25f * level * edge.High(noise.Next()) * synth::Strike(t, 0.0002f, 0.0012f);
    }
}

// A horn: a harmonic wave shaped by the horn's bell, sliding up to pitch as the air comes.
Buffer Horn(std::span<const float> tonesHz, float seconds, float release, std::uint32_t seed) {
    Buffer out = Frames(seconds, kRate);
    std::vector<Wavetable> tables;
    for (const float hz : tonesHz) {
        std::vector<float> levels;
        for (int k = 1; k * hz < 4500; ++k) {
            const float f = static_cast<float>(k) * hz;
            const float formant = 1 / (1 + std::pow((f - 520) / 420, 2.f)) + 0.25f;
            levels.push_back(formant / static_cast<float>(k));
        }
        tables.emplace_back(levels);
    }
    std::vector<double> phase(tonesHz.size(), 0.0);
    Noise noise(seed);
    Biquad breath(Biquad::Kind::BandPass, 650, 1.2f, kRate);
    const float sustainEnd = seconds - release;
    // The slow shapes step along by a constant factor each sample: no exponential per sample.
    const float attackStep = std::exp(-1.f / (0.05f * kRate));
    const float glideStep = std::exp(-1.f / (0.08f * kRate));
    const float tailStep = std::exp(-4.f / (release * kRate));
    const Wavetable trembleWave(std::array<float, 1>{1.f}, 256);
    float attackLeft = 1, glideLeft = 1, tail = 1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float glide = 1 - 0.06f * glideLeft;
        const float tremble = 1 + 0.025f * trembleWave.At(5.3f * t);
        float v = 0;
        for (std::size_t k = 0; k < tables.size(); ++k) {
            phase[k] += static_cast<double>(tonesHz[k] * glide) / kRate;
            phase[k] -= std::floor(phase[k]);
            v += tables[k].At(static_cast<float>(phase[k])) / static_cast<float>(k + 1);
        }
        out[i] = (v + 0.15f * breath.Process(noise.Next())) * (1 - attackLeft) * tail * tremble;
        attackLeft *= attackStep;
        glideLeft *= glideStep;
        if (t >= sustainEnd) tail *= tailStep;
    }
    FadeIn(out, 0.01f, kRate);
    FadeOut(out, 0.05f, kRate);
    Normalize(out, 0.85f);
    return out;
}

}  // namespace

Samples TelegraphBell() {
    // The small bright gong of an engine-order telegraph, rung twice.
    constexpr std::array<Partial, 5> kGong = {{{1.f, 1.f, 0.9f},
                                               {2.02f, 0.45f, 0.6f},
                                               {2.76f, 0.38f, 0.4f},
                                               {3.95f, 0.2f, 0.22f},
                                               {5.4f, 0.12f, 0.12f}}};
    Buffer out = Frames(1.6f, kBright);
    RingBell(out, 0.f, 1180, 1.f, kGong, kBright, 71);
    RingBell(out, 0.19f, 1180, 0.8f, kGong, kBright, 72);
    FadeOut(out, 0.25f, kBright);
    Normalize(out, 0.8f);
    return {std::move(out), kBright};
}

Samples ShipBell() {
    // The ship's bell: bigger and darker, with its hum note and minor third; a double ring.
    constexpr std::array<Partial, 7> kBell = {{{0.5f, 0.35f, 2.2f},
                                               {1.f, 1.f, 1.8f},
                                               {1.19f, 0.5f, 1.2f},
                                               {1.5f, 0.3f, 0.9f},
                                               {2.f, 0.35f, 0.7f},
                                               {2.5f, 0.15f, 0.45f},
                                               {2.67f, 0.12f, 0.35f}}};
    Buffer out = Frames(3.f, kRate);
    RingBell(out, 0.f, 620, 1.f, kBell, kRate, 81);
    RingBell(out, 0.36f, 620, 0.85f, kBell, kRate, 82);
    FadeOut(out, 0.6f, kRate);
    Normalize(out, 0.8f);
    return {std::move(out), kRate};
}

Samples ShipHorn() {
    // A deep ship's whistle on a fifth: heard for miles, pleasant up close.
    constexpr std::array<float, 2> kTones = {110.f, 165.f};
    return {Horn(kTones, 3.2f, 0.45f, 91), kRate};
}

Samples TugHorn() {
    // The tugs' higher, shorter horn on a major third.
    constexpr std::array<float, 2> kTones = {196.f, 247.f};
    return {Horn(kTones, 1.6f, 0.3f, 92), kRate};
}

Samples TrafficHorn() {
    // Another ship's whistle across the water: lower still, on a minor third, one long blast.
    constexpr std::array<float, 2> kTones = {92.5f, 110.f};
    return {Horn(kTones, 4.5f, 0.8f, 93), kRate};
}

Samples WarningBeep() {
    // Two soft electronic beeps.
    Buffer out = Frames(0.42f, kBright);
    const float hz = 1046.5f;
    for (const float start : {0.f, 0.22f}) {
        const int from = At(start, kBright), length = At(0.14f, kBright);
        for (int n = 0; n < length; ++n) {
            const float t = static_cast<float>(n) / kBright;
            const float edge = std::min({1.f, t / 0.004f, (0.14f - t) / 0.015f});
            const float wave = std::sin(kTwoPi * hz * t) + 0.15f * std::sin(2 * kTwoPi * hz * t);
            out[static_cast<std::size_t>(from + n)] = wave * std::max(edge, 0.f);
        }
    }
    Normalize(out, 0.6f);
    return {std::move(out), kBright};
}

Samples Click() {
    // A button's click: a short tick with a little body.
    Buffer out = Frames(0.04f, kBright);
    AddPartial(out, 0, 2800, 0.6f, 0.0025f, kBright);
    AddPartial(out, 0, 900, 0.12f, 0.004f, kBright, false, 0.3f);
    Noise noise(101);
    OnePole edge(3000, kBright);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kBright;
        out[i] += 0.5f * edge.High(noise.Next()) * synth::Strike(t, 0.0001f, 0.001f);
    }
    FadeIn(out, 0.0004f, kBright);
    FadeOut(out, 0.01f, kBright);
    Normalize(out, 0.6f);
    return {std::move(out), kBright};
}

Samples Switch() {
    // A toggle switch: the lever's small click, then the snap of the contacts.
    Buffer out = Frames(0.15f, kBright);
    Noise noise(111);
    OnePole edge(2500, kBright);
    for (const auto& [when, level] : {std::pair{0.f, 0.4f}, std::pair{0.018f, 1.f}}) {
        const int at = At(when, kBright);
        AddPartial(out, at, 1900, 0.5f * level, 0.004f, kBright);
        AddPartial(out, at, 4200, 0.3f * level, 0.002f, kBright);
        AddPartial(out, at, 380, 0.25f * level, 0.02f, kBright, false, 0.4f);
        for (int n = 0; n < At(0.01f, kBright); ++n) {
            const float t = static_cast<float>(n) / kBright;
            out[static_cast<std::size_t>(at + n)] +=
                0.6f * level * edge.High(noise.Next()) * synth::Strike(t, 0.0001f, 0.0015f);
        }
    }
    FadeIn(out, 0.0004f, kBright);
    FadeOut(out, 0.03f, kBright);
    Normalize(out, 0.7f);
    return {std::move(out), kBright};
}

}  // namespace dm::content::sounds
