/*
 * Translates between layer names and numbers by a linear search of one small table, and builds
 * masks from names.
 */
#include "physics/Layers.h"

#include <array>
#include <utility>

namespace dm::layers {

namespace {
constexpr std::array<std::pair<std::string_view, int>, 5> kNamed{{
    {"Default", kDefault},
    {"StaticShip", kStaticShip},
    {"Sky", kSky},
    {"SandTarget", kSandTarget},
    {"ShipEnvelope", kShipEnvelope},
}};
}  // namespace

int NameToLayer(std::string_view name) {
    for (const auto& [n, layer] : kNamed) {
        if (n == name) return layer;
    }
    return -1;
}

std::string_view LayerToName(int layer) {
    for (const auto& [n, l] : kNamed) {
        if (l == layer) return n;
    }
    return {};
}

LayerMask GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // An unknown name yields -1, which Mask turns into 0. For example, "Sky" plus an unknown name
    // gives 1 << 9 = 512.
    for (std::string_view n : names)
        mask |= Mask(NameToLayer(n));
    return mask;
}

}  // namespace dm::layers
