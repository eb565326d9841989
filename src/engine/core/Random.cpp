/*
 * Every draw comes from one shared Mersenne Twister, so a seed fixes the whole sequence and an
 * added or removed draw shifts all later results. The float and vector draws are built on value(),
 * while the integer range works on the raw bits.
 */
#include "core/Random.h"

#include <cmath>
#include <random>

namespace dm {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

std::uint32_t Random::NextBits() { return static_cast<std::uint32_t>(Generator()()); }

float Random::value() {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 8) / 16777215.f;
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits, since the distance between two ints can exceed an int.
    const std::uint64_t span = static_cast<std::uint64_t>(std::int64_t(b) - a);
    // Rejection keeps every integer equally likely.
    const std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
    std::uint64_t r;
    // For a span of 3 the limit is 4294967295, so just the top draw is thrown back.
    do {
        r = NextBits();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, so x, y and z take their draws in a fixed order.
        const Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        const Vec3 p = insideUnitSphere();
        const float len = glm::length(p);
        // Points too near the centre are redrawn, as dividing by a tiny length is imprecise.
        if (len > 1e-4f) return p / len;
    }
}

Quat Random::rotationUniform() {
    // Shoemake's method: uniform over the rotation group.
    const float u1 = value(), u2 = value() * 2 * kPi, u3 = value() * 2 * kPi;
    const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return glm::normalize(Quat(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

}  // namespace dm
