#include "game/sky/SkyCurves.h"

#include <cstddef>
#include <vector>

namespace dm {

namespace {

struct Point {
    float time, value;
};

// Secant-weighted (harmonic) tangents: the curve never overshoots between two keys, so a sun
// value stays inside 0..1 and a flat night stays exactly dark. The end tangents are shared,
// as the day wraps around.
Curve SmoothClosed(const std::vector<Point>& points) {
    const std::size_t n = points.size();
    std::vector<float> slope(n - 1), width(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        width[i] = points[i + 1].time - points[i].time;
        slope[i] = (points[i + 1].value - points[i].value) / width[i];
    }
    const auto tangent = [&](std::size_t before, std::size_t after) {
        const float d0 = slope[before], d1 = slope[after];
        if (d0 * d1 <= 0) return 0.f;
        const float h0 = width[before], h1 = width[after];
        return 3 * (h0 + h1) / ((2 * h1 + h0) / d0 + (h1 + 2 * h0) / d1);
    };
    std::vector<Curve::Key> keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        float m = 0;
        if (i == 0 || i + 1 == n) {
            m = tangent(n - 2, 0);
        } else {
            m = tangent(i - 1, i);
        }
        keys[i] = {points[i].time, points[i].value, m, m};
    }
    return Curve(std::move(keys));
}

}  // namespace

Curve DefaultSunCurve() {
    return SmoothClosed({
        {0.00f, 0.25f},  // sunrise
        {0.05f, 0.60f},
        {0.12f, 0.92f},
        {0.25f, 1.00f},  // noon
        {0.38f, 0.92f},
        {0.45f, 0.60f},
        {0.50f, 0.25f},  // sunset
        {0.54f, 0.06f},
        {0.58f, 0.00f},  // night
        {0.92f, 0.00f},
        {0.96f, 0.06f},
        {1.00f, 0.25f},
    });
}

Curve DefaultAtmosphereThick() {
    return SmoothClosed({
        {0.00f, 1.6f},
        {0.10f, 1.0f},
        {0.25f, 0.8f},
        {0.40f, 1.0f},
        {0.50f, 1.6f},
        {0.60f, 0.6f},
        {0.90f, 0.6f},
        {1.00f, 1.6f},
    });
}

}  // namespace dm
