/*
 * Makes the materials the models are painted with. LitMaterial is the base: land, glowing and
 * window materials all go through it and change only what differs, while UnlitMaterial picks
 * another shader and sets nothing but a colour. Each call builds new Material objects, so nothing
 * is shared between callers here.
 */
#include "content/models/Palette.h"

#include <memory>
#include <utility>

namespace dm::models {

namespace {
constexpr Color kNoGlow{0, 0, 0, 1};
constexpr float kGlassGloss = 0.85f;
}  // namespace

MaterialRef LitMaterial(std::string name, const Color& colour, float glossiness, float metallic) {
    auto m = std::make_shared<Material>(std::move(name), "Standard");
    m->SetColor("_Color", colour);
    m->SetFloat("_Glossiness", glossiness);
    m->SetFloat("_Metallic", metallic);
    m->SetColor("_EmissionColor", kNoGlow);
    return m;
}

std::vector<MaterialRef> DayAndNightLand(std::span<const LandPaint> paints) {
    constexpr float kNightShade = 0.3f;
    constexpr float kLandGloss = 0.1f;
    std::vector<MaterialRef> materials;
    for (const LandPaint& land : paints) materials.push_back(LitMaterial(land.name, land.day, kLandGloss));
    // A second pass keeps the index rule: with three paints, day 1 sits at 1 and its night at 4.
    for (const LandPaint& land : paints) {
        // Alpha stays 1 instead of being scaled; a red of 0.5 becomes 0.15.
        const Color night{land.day.r * kNightShade, land.day.g * kNightShade,
                          land.day.b * kNightShade, 1};
        materials.push_back(LitMaterial(std::string(land.name) + "Night", night, kLandGloss));
    }
    return materials;
}

MaterialRef GlowMaterial(std::string name, const Color& colour, const Color& emission) {
    auto m = LitMaterial(std::move(name), colour, 0.5f);
    // Must follow LitMaterial, which writes the black emission.
    m->SetColor("_EmissionColor", emission);
    return m;
}

MaterialRef UnlitMaterial(std::string name, const Color& colour) {
    auto m = std::make_shared<Material>(std::move(name), "Unlit");
    m->SetColor("_Color", colour);
    return m;
}

MaterialRef WindowDayMaterial() {
    return LitMaterial("Windows", palette::kGlassDay, kGlassGloss);
}

MaterialRef IlluminatedWindowMaterial() {
    return GlowMaterial("WindowsLit", palette::kWindowGlow, palette::kWindowGlow);
}

}  // namespace dm::models
