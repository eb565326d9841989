/*
 * Supplies the sample-level steps a recipe strings together on one float buffer: fill it with
 * seeded noise or add decaying sines, filter it, then shape and level it. Filters carry history
 * from sample to sample, so an instance belongs to one signal and must see it in order. DC removal
 * belongs before peak scaling, because shifting the samples afterwards would move the peak off its
 * target.
 */
#include "content/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dm::content::sounds::synth {

// Takes one draw from the stream, scaled to 0..1 and truncated to 0..n-1; the min holds that bound
// should float rounding reach n. Needs n of at least 1.
int Noise::Below(int n) {
    return std::min(n - 1, static_cast<int>((Next() * 0.5f + 0.5f) * static_cast<float>(n)));
}

Buffer WhiteNoise(int frames, std::uint32_t seed) {
    Noise noise(seed);
    Buffer out(static_cast<std::size_t>(frames));
    for (float& v : out)
        v = noise.Next();
    return out;
}

// The share of the gap to the input closed per sample: 150 Hz at 22050 gives about 0.042.
OnePole::OnePole(float hz, int rate)
    : a_(1.f - std::exp(-kTwoPi * hz / static_cast<float>(rate))) {}

Biquad::Biquad(Kind kind, float hz, float q, int rate) : kind_(kind), rate_(rate) {
    Tune(hz, q);
}

// Replaces the coefficients only; the filter's history stays, so a sound can be retuned while it
// runs.
void Biquad::Tune(float hz, float q) {
    // Held below half the sample rate, where sin(w) would reach zero and then turn negative,
    // making the filter unstable.
    const double w = 2 * std::numbers::pi * std::clamp<double>(hz, 1, rate_ * 0.45) / rate_;
    const double alpha = std::sin(w) / (2 * std::max(q, 0.05f));
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    switch (kind_) {
        case Kind::LowPass:
            b0_ = b2_ = (1 - c) / 2 / a0;
            b1_ = (1 - c) / a0;
            break;
        case Kind::HighPass:
            b0_ = b2_ = (1 + c) / 2 / a0;
            b1_ = -(1 + c) / a0;
            break;
        case Kind::BandPass:  // 0 dB at the centre
            b0_ = alpha / a0;
            b1_ = 0;
            b2_ = -alpha / a0;
            break;
    }
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
}

// Rounds to whole cycles, at least one: 101.4 Hz over 11025 frames at 22050 is 50.7 cycles, so 51,
// giving 102 Hz.
float LoopHz(float hz, int frames, int rate) {
    const float cycles = std::max(1.f, std::round(hz * static_cast<float>(frames) / rate));
    return cycles * static_cast<float>(rate) / static_cast<float>(frames);
}

void AddPartial(Buffer& out, int at, float hz, float amplitude, float decaySeconds, int rate,
                bool wrap, float phase) {
    const int size = static_cast<int>(out.size());
    if (size == 0 || amplitude <= 3e-4f || decaySeconds <= 0) return;
    // A rotating phasor that shrinks a little each sample: no sine per sample.
    const double w = 2 * std::numbers::pi * hz / rate;
    const double r = std::exp(-1.0 / (decaySeconds * rate));
    const double cr = r * std::cos(w), sr = r * std::sin(w);
    double re = amplitude * std::cos(phase), im = amplitude * std::sin(phase);
    // Solves for when the decay reaches 3e-4: amplitude 0.3 with a 0.1 s decay lasts 2205 *
    // ln(1000), about 15232 samples.
    const int audible = static_cast<int>(decaySeconds * rate * std::log(amplitude / 3e-4)) + 1;
    // A wrapped partial stops after one lap, so a single subtraction below brings the index back,
    // given `at` inside the buffer.
    const int frames = wrap ? std::min(audible, size) : std::min(audible, size - at);
    for (int n = 0; n < frames; ++n) {
        int i = at + n;
        if (i >= size) i -= size;
        out[static_cast<std::size_t>(i)] += static_cast<float>(im);
        const double nre = re * cr - im * sr;
        // Still needs the old re, hence the temporary above.
        im = re * sr + im * cr;
        re = nre;
    }
}

Wavetable::Wavetable(std::span<const float> harmonicLevels, int size)
    : table_(static_cast<std::size_t>(size) + 1), last_(static_cast<float>(size)) {
    for (int i = 0; i < size; ++i) {
        const double x = 2 * std::numbers::pi * i / size;
        double v = 0;
        for (std::size_t k = 0; k < harmonicLevels.size(); ++k) {
            v += harmonicLevels[k] * std::sin(static_cast<double>(k + 1) * x);
        }
        table_[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
    // Lets interpolation from the last entry run back to the start without wrapping the index.
    table_.back() = table_.front();
}

void Normalize(Buffer& x, float peak) {
    float top = 0;
    for (const float v : x)
        top = std::max(top, std::abs(v));
    // A silent or empty buffer has no peak to divide by and stays as it is.
    if (top <= 0) return;
    const float k = peak / top;
    for (float& v : x)
        v *= k;
}

void RemoveDc(Buffer& x) {
    if (x.empty()) return;
    double sum = 0;
    for (const float v : x)
        sum += v;
    const auto mean = static_cast<float>(sum / static_cast<double>(x.size()));
    for (float& v : x)
        v -= mean;
}

void FadeIn(Buffer& x, float seconds, int rate) {
    // Capped at the clip's length; the sine-squared gain starts at 0 and passes 0.5 halfway.
    const auto n = std::min(x.size(), static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < n; ++i) {
        const float s = std::sin(0.25f * kTwoPi * static_cast<float>(i) / static_cast<float>(n));
        x[i] *= s * s;
    }
}

void FadeOut(Buffer& x, float seconds, int rate) {
    const auto n = std::min(x.size(), static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < n; ++i) {
        // To exactly nothing at the last sample: the clip ends without a click.
        const float s = std::sin(0.25f * kTwoPi * static_cast<float>(i) / static_cast<float>(n));
        x[x.size() - 1 - i] *= s * s;
    }
}

float Strike(float t, float attack, float decay) {
    if (t < 0) return 0;
    // Long after the attack the rise is 1; asking exp for less than a float holds is slow.
    const float rise = attack > 0 && t < 16 * attack ? 1.f - std::exp(-t / attack) : 1.f;
    return rise * std::exp(-t / decay);
}

}  // namespace dm::content::sounds::synth
