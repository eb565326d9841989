/*
 * Computes both texture offsets afresh from the time and the position, so nothing accumulates and
 * a skipped frame leaves no drift.
 */
#include "game/sea/WaterSurface.h"

#include "render/Material.h"

namespace dm::water {

void ScrollSurface(Material& material, const Vec4& waveSpeed, float k_speed1, float k_speed2,
                   float t, const Vec3& position) {
    // With speed 0.01, t = 100, factor 0.1 and x = 5, the offset is 1 - 0.5 = 0.5.
    material.SetTextureOffset(kMainTex, {waveSpeed.x * t - k_speed1 * position.x,
                                         waveSpeed.y * t - k_speed1 * position.z});
    material.SetTextureOffset(kBumpMap, {waveSpeed.z * t - k_speed2 * position.x,
                                         waveSpeed.w * t - k_speed2 * position.z});
}

}  // namespace dm::water
