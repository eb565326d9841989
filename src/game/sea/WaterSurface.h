#pragma once
// What the water materials share: the parameter names the water shaders accept, and the
// surface-texture scrolling that keeps the detail fixed in the world while a plane moves.

#include "math/Types.h"

namespace dm {

class Material;

namespace water {

inline constexpr const char* kMainTex = "_MainTex";
inline constexpr const char* kBumpMap = "_BumpMap";
inline constexpr const char* kMainTex1 = "_MainTex1";  // the wave height texture
inline constexpr const char* kScale1 = "_Scale1";
inline constexpr const char* kScale2 = "_Scale2";
inline constexpr const char* kWaveOffset = "WaveOffset";
inline constexpr const char* kHeight = "_Height";
inline constexpr const char* kDeltaColor = "_DeltaColor";
inline constexpr const char* kMetallic = "_Metallic";
inline constexpr const char* kGlossiness = "_Glossiness";
inline constexpr const char* kColor = "_Color";

// Main-texture and bump-map offsets after `t` seconds of game time for a plane at
// `position`: each drifts at its own speed (x, y main; z, w bump) less the plane's travel
// times its anchoring factor. The water planes' texture u runs along -x and v along -z, so
// subtracting the travel holds the pattern still under a moving plane.
void ScrollSurface(Material& material, const Vec4& waveSpeed, float k_speed1, float k_speed2,
                   float t, const Vec3& position);

}  // namespace water
}  // namespace dm
