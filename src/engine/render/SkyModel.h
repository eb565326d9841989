#pragma once
// The colours of the sky for a skybox material and a sun direction: zenith, horizon and
// ground, and the sun disk. The sky shader blends between them along the view ray, and the
// water reflects the same colours, so both are worked out here once per frame rather than per
// pixel — and tested without a GPU.
//
// "Skybox/Clear": a clear day sky darkening through dusk to night as the sun sets. Reads
//   _SunDisk (int: 0 none, 1 or 2 a disk), _SunSize (0.04), _AtmosphereThickness (1: more
//   thickens and whitens the horizon and reddens a low sun), _SkyTint (0.5 grey: neutral),
//   _GroundColor and _Exposure (1.3).
// "Skybox/Overcast": an even grey cloud cover. Reads _Exposure (1), _Tint (white).

#include "math/Types.h"

namespace dm {

class Material;

struct SkyColors {
    Vec3 zenith{0.3f, 0.5f, 0.8f};
    Vec3 horizon{0.7f, 0.8f, 0.9f};
    Vec3 ground{0.35f, 0.35f, 0.35f};
    Vec3 sunColor{0};   // added over the disk; zero: no disk
    float sunSize = 0;  // disk radius, radians
    float dayLight = 1; // 0 night .. 1 day, from the sun's height
};

// `toSun`: unit vector from the viewer toward the sun (the sun light's backward axis);
// `sunColor` its colour times intensity (zero when there is no sun).
SkyColors EvaluateSky(const Material* skybox, const Vec3& toSun, const Vec3& sunColor);

// The sky's colour along a unit view ray, as the shader computes it (for tests and readback).
Vec3 SkyColorAlong(const SkyColors& sky, const Vec3& ray, const Vec3& toSun);

}  // namespace dm
