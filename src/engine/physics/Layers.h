#pragma once
// Layers and layer masks. An object's layer is a number 0-31 (GameObject::layer); a mask holds
// bit i for layer i. Only the layers the game refers to by name are named here.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace dm {

using LayerMask = std::uint32_t;

namespace layers {

inline constexpr int kDefault = 0;
inline constexpr int kStaticShip = 8;  // moored ships; traffic rays look for them
inline constexpr int kSky = 9;         // the stars: seen by eyes, left off charts
inline constexpr int kSandTarget = 10;  // the sandbox target's square, which blocks keep off
inline constexpr int kShipEnvelope = 11;  // the player's hull as the orbit camera keeps clear of it
inline constexpr int kCount = 32;
inline constexpr LayerMask kAll = 0xFFFFFFFFu;

constexpr LayerMask Mask(int layer) {
    return layer >= 0 && layer < kCount ? LayerMask{1} << layer : LayerMask{0};
}
constexpr bool InMask(int layer, LayerMask mask) {
    return (Mask(layer) & mask) != 0;
}
// What a chart sees: everything but the sky, looked at from above.
inline constexpr LayerMask kAllButSky = kAll & ~Mask(kSky);

int NameToLayer(std::string_view name);   // -1 for a name the game does not use
std::string_view LayerToName(int layer);  // "" for an unnamed layer
LayerMask GetMask(std::initializer_list<std::string_view> names);  // unknown names add nothing

}  // namespace layers
}  // namespace dm
