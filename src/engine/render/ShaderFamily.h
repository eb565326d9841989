#pragma once
// Which of the renderer's shaders draws a material, by the material's shader name, and whether
// it blends. Names are matched the way the scenes write them:
//   "Standard..."                  Standard: lit by the sun, two local lights and ambient
//   "Unlit...", "Sprites...", "UI..."  Unlit: colour × texture × vertex colour
//   "Water..."                     Water: the displaced sea (flat without a wave texture)
//   "Particles..."                 Particles: soft billboards; on a mesh, unlit and blended
//   "Skybox/..."                   the sky; on a mesh, unlit
// Any other name is drawn as Standard (the renderer says so once per name).

#include <string_view>

namespace dm {

class Material;

enum class ShaderFamily { Standard, Unlit, Water, Particles, Skybox };

struct ShaderMatch {
    ShaderFamily family = ShaderFamily::Standard;
    bool known = true;  // false: an unknown name, drawn as Standard
};

ShaderMatch MatchShader(std::string_view shaderName);

// Drawn after the opaque meshes, far to near, blended: a name that says so ("Transparent",
// "Fade", particles), the Standard shader's fade and transparent modes (int _Mode 2 or 3), or
// a main colour with alpha below 1.
bool IsTransparent(const Material& material);

}  // namespace dm
