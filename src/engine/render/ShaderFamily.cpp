/*
 * Sorts materials by shader name into families and decides which of them blend. Matching is
 * case-sensitive, and IsTransparent uses MatchShader to recognise particles.
 */
#include "render/ShaderFamily.h"

#include "render/Material.h"

namespace dm {

ShaderMatch MatchShader(std::string_view name) {
    const auto starts = [&](std::string_view prefix) { return name.starts_with(prefix); };
    if (starts("Standard")) return {ShaderFamily::Standard, true};
    if (starts("Unlit") || starts("Sprites") || starts("UI")) return {ShaderFamily::Unlit, true};
    if (starts("Water")) return {ShaderFamily::Water, true};
    if (starts("Particles")) return {ShaderFamily::Particles, true};
    if (starts("Skybox")) return {ShaderFamily::Skybox, true};
    return {ShaderFamily::Standard, false};
}

bool IsTransparent(const Material& m) {
    const std::string& name = m.shader();
    // Found anywhere in the name, so "Unlit/Transparent" blends although its family is Unlit.
    if (name.find("Transparent") != std::string::npos || name.find("Fade") != std::string::npos) {
        return true;
    }
    if (MatchShader(name).family == ShaderFamily::Particles) return true;
    if (m.GetInt("_Mode", 0) >= 2) return true;
    // The threshold sits just under 1: alpha 0.9995 stays opaque, 0.5 blends.
    return m.HasColor("_Color") && m.GetColor("_Color").a < 0.999f;
}

}  // namespace dm
