#include "math/MathUtil.h"

#include <limits>

namespace dm::math {

int nearest(double x) {
    if (std::isnan(x)) return 0;
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    if (x >= kMax) return std::numeric_limits<int>::max();
    if (x <= kMin) return std::numeric_limits<int>::min();
    // Done by hand rather than with nearbyint so a changed FPU rounding mode cannot move it;
    // x - floor(x) is exact for doubles in int range.
    double r = std::floor(x);
    const double frac = x - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    if (r > kMax) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

float MoveTowards(float current, float target, float maxStep) {
    const float d = target - current;
    if (std::abs(d) <= maxStep) return target;
    if (d == 0.f) return current;
    return current + (d > 0.f ? maxStep : -maxStep);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxStep) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxStep) return target;
    if (len == 0.f) return current;
    return current + d * (maxStep / len);
}

}  // namespace dm::math
