#pragma once
// Small scalar helpers used all over the game. Everything that turns a float into an int
// goes through nearest(), so that halves round the same way everywhere (to even).

#include "math/Types.h"

#include <algorithm>
#include <cmath>

namespace dm::math {

// Nearest integer, halves to the even neighbour (2.5 -> 2, -1.5 -> -2). Values past the int
// range saturate; NaN gives 0. Independent of the floating-point rounding mode.
int nearest(double x);

// The same rule in single precision and inline, for the hot paths (the wave sampler reads
// four a query). Below 2^22, adding 1.5 * 2^23 leaves a sum whose last place is the units,
// so the addition itself rounds x, halves to even (the sum's parity is x's, the shift being
// even), and taking the shift off again is exact: this relies on the processor's default
// rounding, to nearest, which nothing in the game changes. Up to 2^30 the truncation and the
// remainder x - trunc(x) are exact, so the halves are seen as halves; beyond, the double path
// saturates.
inline int nearest(float x) {
    constexpr float kRoundingShift = 12582912.f;  // 1.5 * 2^23
    if (std::fabs(x) < 4194304.f) {               // 2^22
        // Both additions stay as written: the build never lets them be reassociated (no
        // -ffast-math).
        return static_cast<int>((x + kRoundingShift) - kRoundingShift);
    }
    if (std::fabs(x) < 1073741824.f) {
        const int i = static_cast<int>(x);
        const float d = x - static_cast<float>(i);
        const bool odd = (i & 1) != 0;
        if (d > 0.5f || (d == 0.5f && odd)) return i + 1;
        if (d < -0.5f || (d == -0.5f && odd)) return i - 1;
        return i;
    }
    return nearest(static_cast<double>(x));
}

// Steps from `current` toward `target` by at most `maxStep`, landing exactly on the target
// once it is within reach. A negative step backs away from the target; sitting exactly on
// the target there is no direction to back away in, so it stays.
float MoveTowards(float current, float target, float maxStep);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxStep);

inline float Clamp01(float t) {
    return std::clamp(t, 0.f, 1.f);
}

inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
            LerpUnclamped(a.a, b.a, t)};
}

// Where `value` sits between a and b, clamped to 0..1; 0 when a == b.
inline float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.f;
    return Clamp01((value - a) / (b - a));
}

// t wrapped into [0, length), negatives included (-1 in 3 -> 2). A length of 0 or less has
// nothing to wrap into and gives 0.
inline float Repeat(float t, float length) {
    if (!(length > 0.f)) return 0.f;
    const float r = t - std::floor(t / length) * length;
    // A t a hair below a multiple of length can round up to length itself.
    return (r >= length || r < 0.f) ? 0.f : r;
}

// t bounced back and forth between 0 and length.
inline float PingPong(float t, float length) {
    return length - std::abs(Repeat(t, 2.f * length) - length);
}

// Lerp from `from` to `to` with an ease-in/ease-out weight, t clamped to 0..1.
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3.f - 2.f * t));
}

// Equal within a relative tolerance of about a millionth, with a floor near zero so that
// results of short computations around 0 still compare equal.
inline constexpr float kApproxFloor = 1e-6f;
inline bool Approximately(float a, float b) {
    return std::abs(b - a) <= std::max(1e-6f * std::max(std::abs(a), std::abs(b)), kApproxFloor);
}

}  // namespace dm::math
