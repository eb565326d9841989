#pragma once
// The few tools every sound of the game is made with: noise, filters, decaying partials, a
// harmonic wavetable and envelopes. Looping sounds are built periodic from the start - tones
// with a whole number of cycles in the loop, noise read round the loop, filters run twice round
// it - so their last sample runs into their first as into any other.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace dm::content::sounds::synth {

using Buffer = std::vector<float>;

inline constexpr float kTwoPi = 6.28318530718f;

// White noise in -1..1, the same for the same seed on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {  // xorshift: quick, and plenty random for the ear
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.f / 16777216.f) - 1.f;
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }
    int Below(int n);

private:
    std::uint32_t state_;
};

Buffer WhiteNoise(int frames, std::uint32_t seed);

// A first-order low-pass; High() gives what it takes out.
class OnePole {
public:
    OnePole(float hz, int rate);
    float Low(float x) { return y_ += a_ * (x - y_); }
    float High(float x) { return x - Low(x); }

private:
    float a_;
    float y_ = 0;
};

// A second-order section (the audio cookbook's forms), coefficients settable on the run.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, float hz, float q, int rate);
    void Tune(float hz, float q);
    float Process(float x) {
        // Transposed direct form II: quiet and stable while the coefficients move.
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }

private:
    Kind kind_;
    int rate_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// A filter over a whole buffer. Looped: the buffer is one period of a repeating signal, and
// a first pass round it settles the filter so that the output repeats seamlessly too.
template <class Step>
void Filter(Buffer& x, Step&& step) {
    for (float& v : x)
        v = step(v);
}
template <class Step>
void FilterLooped(Buffer& x, Step&& step) {
    for (const float v : x)
        step(v);
    for (float& v : x)
        v = step(v);
}

// The frequency nearest `hz` that has a whole number of cycles in `frames` samples.
float LoopHz(float hz, int frames, int rate);

// A decaying sine partial from sample `at` (wrapping round the buffer when `wrap`), until it
// has died away below hearing.
void AddPartial(Buffer& out, int at, float hz, float amplitude, float decaySeconds, int rate,
                bool wrap = false, float phase = 0);

// One cycle of a harmonic wave, read at any phase (0..1) with linear interpolation.
class Wavetable {
public:
    explicit Wavetable(std::span<const float> harmonicLevels, int size = 2048);
    float At(float phase) const {
        // Callers mostly keep the phase in 0..1 already; the rest are brought back into it.
        if (phase < 0 || phase >= 1) phase -= std::floor(phase);
        const float p = phase * last_;
        const auto i = std::min(static_cast<std::size_t>(p), table_.size() - 2);
        const float f = p - static_cast<float>(i);
        return table_[i] + f * (table_[i + 1] - table_[i]);
    }

private:
    std::vector<float> table_;  // one cycle and its first sample again
    float last_;                // cycle length in table entries
};

// Levels.
void Normalize(Buffer& x, float peak);
void RemoveDc(Buffer& x);  // keeps a loop a loop
void FadeIn(Buffer& x, float seconds, int rate);
void FadeOut(Buffer& x, float seconds, int rate);

// An attack-decay shape: rises over `attack`, then falls by e every `decay` seconds.
float Strike(float t, float attack, float decay);

}  // namespace dm::content::sounds::synth
