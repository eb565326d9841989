#pragma once
// The one seedable random generator of the program.
// Float draws include both bounds; integer draws exclude the upper one.

#include <cstdint>

#include "math/Types.h"

namespace dm {

class Random {
public:
    static void InitState(std::uint32_t seed);

    static float value();                // [0, 1]
    static float Range(float a, float b);  // [a, b]
    static int Range(int a, int b);      // [a, b); a when b <= a
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
    static Vec3 onUnitSphere();
    static Quat rotationUniform();

    static std::uint32_t NextBits();  // 32 raw bits
};

}  // namespace dm
