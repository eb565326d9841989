// The wind of a storm and the sea heard from below: long loops of moving, filtered noise.

#include <array>
#include <cmath>

#include "content/sounds/Recipes.h"

namespace dm::content::sounds {

using namespace synth;

namespace {

constexpr int kRate = 22050;

// A slow, irregular swell in 0..1 that repeats exactly once per loop: a few sines with whole
// numbers of cycles in it, worked out every few milliseconds and joined by straight lines.
class Swell {
public:
    static constexpr int kStep = 64;

    Swell(int frames, std::uint32_t seed) {
        Noise noise(seed);
        std::array<float, 3> phase{};
        for (float& p : phase)
            p = noise.Uniform(0, kTwoPi);
        const int points = frames / kStep + 2;
        points_.resize(static_cast<std::size_t>(points));
        for (int i = 0; i < points; ++i) {
            const float x =
                kTwoPi * static_cast<float>(i * kStep % frames) / static_cast<float>(frames);
            const float v = 0.5f * std::sin(x + phase[0]) + 0.3f * std::sin(2 * x + phase[1]) +
                            0.2f * std::sin(5 * x + phase[2]);
            points_[static_cast<std::size_t>(i)] = 0.5f + 0.5f * v;
        }
    }
    float At(int n) const {
        const auto i = static_cast<std::size_t>(n / kStep);
        const float f = static_cast<float>(n % kStep) / kStep;
        return points_[i] + f * (points_[i + 1] - points_[i]);
    }

private:
    std::vector<float> points_;
};

}  // namespace

Samples Wind() {
    // Gusts: a band of noise whose pitch and strength rise and fall together, a thin whistle
    // in the rigging at the height of each gust, and the low roar beneath.
    constexpr int kFrames = 6 * kRate;
    constexpr int kRetune = 64;  // samples between filter retunings
    const Swell gust(kFrames, 121), whistleGust(kFrames, 122);
    const Buffer noise = WhiteNoise(kFrames, 123);
    Biquad band(Biquad::Kind::BandPass, 500, 0.9f, kRate);
    Biquad whistle(Biquad::Kind::BandPass, 900, 14, kRate);
    OnePole roarA(150, kRate), roarB(150, kRate);
    Buffer out(kFrames, 0.f);
    for (int pass = 0; pass < 2; ++pass) {  // the first settles the filters round the loop
        for (int n = 0; n < kFrames; ++n) {
            const float g = gust.At(n), w = whistleGust.At(n);
            if (n % kRetune == 0) {
                band.Tune(380 + 520 * g, 0.9f);
                whistle.Tune(780 + 300 * w, 14);
            }
            const float x = noise[static_cast<std::size_t>(n)];
            const float v = (0.3f + 0.7f * g * g) * band.Process(x) +
                            0.25f * g * w * whistle.Process(x) + 1.2f * roarB.Low(roarA.Low(x));
            if (pass == 1) out[static_cast<std::size_t>(n)] = v;
        }
    }
    RemoveDc(out);
    Normalize(out, 0.7f);
    return {std::move(out), kRate};
}

Samples UnderWater() {
    // Below the surface: a deep, slow rumble, muffled, with now and then a rising bubble.
    constexpr int kFrames = 5 * kRate;
    const Swell swell(kFrames, 131);
    Buffer out = WhiteNoise(kFrames, 132);
    OnePole deepA(120, kRate), deepB(120, kRate);
    Biquad murmur(Biquad::Kind::BandPass, 300, 0.7f, kRate);
    FilterLooped(
        out, [&](float x) { return 4.f * deepB.Low(deepA.Low(x)) + 0.25f * murmur.Process(x); });
    for (int n = 0; n < kFrames; ++n)
        out[static_cast<std::size_t>(n)] *= 0.6f + 0.4f * swell.At(n);

    Noise place(133);
    for (int b = 0; b < 14; ++b) {
        const int at = place.Below(kFrames);
        const float hz = place.Uniform(380, 900);
        const float level = place.Uniform(0.06f, 0.2f);
        const int length = kRate / 10;
        double phase = 0;
        for (int t = 0; t < length; ++t) {
            const float s = static_cast<float>(t) / kRate;
            phase += hz * (1 + 4 * s) / kRate;  // a bubble's note rises as it shrinks
            out[static_cast<std::size_t>((at + t) % kFrames)] +=
                level * std::sin(kTwoPi * static_cast<float>(phase)) * Strike(s, 0.002f, 0.025f);
        }
    }
    OnePole muffle(1100, kRate);
    FilterLooped(out, [&](float x) { return muffle.Low(x); });
    RemoveDc(out);
    Normalize(out, 0.7f);
    return {std::move(out), kRate};
}

}  // namespace dm::content::sounds
