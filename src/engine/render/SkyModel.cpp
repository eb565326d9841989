#include "render/SkyModel.h"

#include <algorithm>
#include <cmath>

#include "render/Material.h"

namespace dm {

namespace {

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

}  // namespace

SkyColors EvaluateSky(const Material* skybox, const Vec3& toSun, const Vec3& sunColor) {
    SkyColors sky;
    const float sunUp = toSun.y;
    // Full day from 12 degrees of sun height; night from 6 degrees below the horizon.
    sky.dayLight = Smooth(-0.1f, 0.2f, sunUp);
    const bool overcast = skybox && skybox->shader() == "Skybox/Overcast";

    if (overcast) {
        const float exposure = skybox->GetFloat("_Exposure", 1);
        const Vec3 tint = Rgb(skybox->GetColor("_Tint", Color{1, 1, 1, 1}));
        const float light = 0.08f + 0.92f * sky.dayLight;
        sky.zenith = Vec3(0.52f, 0.55f, 0.58f) * tint * exposure * light;
        sky.horizon = Vec3(0.68f, 0.70f, 0.72f) * tint * exposure * light;
        sky.ground = Vec3(0.36f, 0.37f, 0.38f) * tint * exposure * light;
        return sky;  // no disk through cloud
    }

    const float thickness = skybox ? std::max(skybox->GetFloat("_AtmosphereThickness", 1), 0.f) : 1.f;
    const float exposure = skybox ? skybox->GetFloat("_Exposure", 1.3f) : 1.3f;
    // 0.5 grey is a neutral tint, as the procedural sky has it.
    const Vec3 tint = skybox ? Rgb(skybox->GetColor("_SkyTint", Color{0.5f, 0.5f, 0.5f, 1})) * 2.f
                             : Vec3(1);
    const Vec3 groundColor =
        skybox ? Rgb(skybox->GetColor("_GroundColor", Color{0.369f, 0.349f, 0.341f, 1}))
               : Vec3(0.369f, 0.349f, 0.341f);

    // Thicker air scatters more: a paler zenith and a whiter horizon.
    const float haze = std::clamp(thickness, 0.f, 5.f) / 5.f;
    const Vec3 dayZenith = glm::mix(Vec3(0.16f, 0.36f, 0.72f), Vec3(0.45f, 0.58f, 0.75f), haze) * tint;
    const Vec3 dayHorizon = glm::mix(Vec3(0.62f, 0.75f, 0.88f), Vec3(0.85f, 0.86f, 0.86f), haze) * tint;
    // A moonlit night: dark, but the sea still finds a horizon to mirror.
    const Vec3 nightZenith{0.015f, 0.025f, 0.06f};
    const Vec3 nightHorizon{0.06f, 0.08f, 0.14f};
    // A low sun reddens the horizon, the more so through thicker air.
    const float dusk = Smooth(0.35f, 0.f, std::abs(sunUp)) * Smooth(-0.25f, 0.f, sunUp);
    const Vec3 duskHorizon = Vec3(0.95f, 0.55f, 0.3f);

    const float e = exposure / 1.3f;
    sky.zenith = glm::mix(nightZenith, dayZenith, sky.dayLight) * e;
    sky.horizon = glm::mix(glm::mix(nightHorizon, dayHorizon, sky.dayLight), duskHorizon,
                           dusk * (0.4f + 0.4f * std::min(thickness, 1.5f))) *
                  e;
    sky.ground = groundColor * (0.1f + 0.9f * sky.dayLight) * e;

    const std::int32_t disk = skybox ? skybox->GetInt("_SunDisk", 1) : 1;
    if (disk > 0 && sunUp > -0.1f) {
        sky.sunSize = std::clamp(skybox ? skybox->GetFloat("_SunSize", 0.04f) : 0.04f, 0.f, 1.f) * 0.5f;
        sky.sunColor = sunColor * (2.f * e) * glm::mix(Vec3(1.f, 0.6f, 0.35f), Vec3(1.f), sky.dayLight);
    }
    return sky;
}

Vec3 SkyColorAlong(const SkyColors& sky, const Vec3& ray, const Vec3& toSun) {
    const float y = ray.y;
    Vec3 c;
    if (y >= 0) {
        c = glm::mix(sky.horizon, sky.zenith, std::pow(std::min(y, 1.f), 0.5f));
    } else {
        c = glm::mix(sky.horizon, sky.ground, Smooth(0.f, 0.08f, -y));
    }
    if (sky.sunSize > 0) {
        const float angle = std::acos(std::clamp(glm::dot(ray, toSun), -1.f, 1.f));
        const float disk = Smooth(sky.sunSize, sky.sunSize * 0.7f, angle);
        const float glow = std::exp(-angle * 6.f) * 0.25f;
        c += sky.sunColor * (disk + glow);
    }
    return c;
}

}  // namespace dm
