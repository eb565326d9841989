#pragma once
// The colours of the fleet and the materials made from them. Paints are chosen to read at a
// glance from the orbit camera over a blue-grey sea: dark hulls a little lifted from black,
// superstructure white a touch warm so it does not glare, antifouling a brick red that still
// reads red when the waves wash over it.

#include <span>
#include <string>
#include <vector>

#include "math/Types.h"
#include "render/Material.h"

namespace dm::models::palette {

// Hulls
inline constexpr Color kHullBlack{0.075f, 0.078f, 0.085f};
inline constexpr Color kHullNavy{0.10f, 0.14f, 0.27f};
inline constexpr Color kHullRed{0.56f, 0.11f, 0.09f};
inline constexpr Color kHullOxide{0.42f, 0.14f, 0.11f};  // a tanker's deep red-brown
inline constexpr Color kHullWhite{0.93f, 0.93f, 0.91f};
inline constexpr Color kHullGreen{0.13f, 0.29f, 0.22f};
inline constexpr Color kHullBlue{0.12f, 0.30f, 0.55f};
inline constexpr Color kHullOrange{0.93f, 0.42f, 0.10f};
inline constexpr Color kNavalGrey{0.55f, 0.58f, 0.60f};
inline constexpr Color kNavalDark{0.38f, 0.41f, 0.44f};

// Below and at the waterline
inline constexpr Color kAntifouling{0.52f, 0.14f, 0.11f};
inline constexpr Color kAntifoulingDark{0.36f, 0.10f, 0.09f};
inline constexpr Color kBootBlack{0.05f, 0.05f, 0.06f};
inline constexpr Color kBootWhite{0.90f, 0.90f, 0.88f};
inline constexpr Color kBootBlue{0.10f, 0.20f, 0.45f};
inline constexpr Color kBootRed{0.70f, 0.12f, 0.10f};

// Superstructure and decks
inline constexpr Color kHouseWhite{0.92f, 0.91f, 0.87f};
inline constexpr Color kHouseCream{0.90f, 0.85f, 0.72f};
inline constexpr Color kHouseVarnish{0.55f, 0.35f, 0.20f};  // an old coaster's varnished house
inline constexpr Color kTeak{0.50f, 0.38f, 0.26f};
inline constexpr Color kDeckGreen{0.24f, 0.37f, 0.28f};
inline constexpr Color kDeckRed{0.46f, 0.23f, 0.18f};
inline constexpr Color kDeckGrey{0.44f, 0.45f, 0.45f};
inline constexpr Color kDeckDark{0.25f, 0.26f, 0.27f};

// Funnels
inline constexpr Color kBuff{0.82f, 0.62f, 0.36f};
inline constexpr Color kFunnelRed{0.76f, 0.17f, 0.10f};
inline constexpr Color kFunnelBlack{0.07f, 0.07f, 0.07f};
inline constexpr Color kFunnelYellow{0.92f, 0.72f, 0.12f};
inline constexpr Color kFunnelBlue{0.13f, 0.28f, 0.60f};

// Fittings
inline constexpr Color kFittingDark{0.16f, 0.16f, 0.17f};
inline constexpr Color kSteel{0.55f, 0.56f, 0.58f};
inline constexpr Color kRailWhite{0.88f, 0.88f, 0.86f};
inline constexpr Color kLifeboatOrange{0.96f, 0.47f, 0.08f};
inline constexpr Color kCraneYellow{0.92f, 0.70f, 0.10f};
inline constexpr Color kHatchBrown{0.36f, 0.25f, 0.18f};
inline constexpr Color kPropellerBronze{0.72f, 0.53f, 0.26f};
inline constexpr Color kRubber{0.09f, 0.09f, 0.09f};

// Glass: dark by day; the night material of the scene is swapped into the window slots.
inline constexpr Color kGlassDay{0.09f, 0.13f, 0.17f};
inline constexpr Color kWindowGlow{1.00f, 0.83f, 0.50f};

// Navigation lights
inline constexpr Color kLightRed{1.0f, 0.12f, 0.08f};
inline constexpr Color kLightGreen{0.10f, 1.0f, 0.35f};
inline constexpr Color kLightWhite{1.0f, 0.97f, 0.88f};
inline constexpr Color kLightAmber{1.0f, 0.75f, 0.35f};

// Containers: the faded liveries of a feeder's deck load.
inline constexpr Color kContainers[] = {{0.70f, 0.16f, 0.12f},
                                        {0.15f, 0.33f, 0.58f},
                                        {0.82f, 0.62f, 0.18f},
                                        {0.22f, 0.45f, 0.30f},
                                        {0.72f, 0.72f, 0.70f}};

// Scenery
inline constexpr Color kIce{0.86f, 0.93f, 0.97f};
inline constexpr Color kBuoyRed{0.80f, 0.12f, 0.10f};
inline constexpr Color kBuoyGreen{0.10f, 0.52f, 0.22f};
inline constexpr Color kMineBody{0.17f, 0.17f, 0.16f};
inline constexpr Color kConcrete{0.62f, 0.61f, 0.58f};
inline constexpr Color kBrick{0.55f, 0.30f, 0.22f};
inline constexpr Color kRoofGrey{0.36f, 0.38f, 0.40f};

}  // namespace dm::models::palette

namespace dm::models {

// "Standard" lit material: colour, smoothness and metalness, no glow.
MaterialRef LitMaterial(std::string name, const Color& colour, float glossiness = 0.25f,
                        float metallic = 0.f);
// A kind of land by day; by night the same land darkened.
struct LandPaint {
    const char* name;
    Color day;
};
// Every paint's day material, then every paint's night one ("<name>Night"), in that order:
// the land's generator picks day material i and night material i + paints.size().
std::vector<MaterialRef> DayAndNightLand(std::span<const LandPaint> paints);
// Lit, and glowing with `emission` on top (windows of buildings, lamps that are always on).
MaterialRef GlowMaterial(std::string name, const Color& colour, const Color& emission);
// "Unlit": the colour as it is; for lights that must read at night whatever the sun does.
MaterialRef UnlitMaterial(std::string name, const Color& colour);
// Ship windows by day: dark glass.
MaterialRef WindowDayMaterial();
// The lit windows of a ship at night, for the scene to hand to ShipNew's night swap.
MaterialRef IlluminatedWindowMaterial();

}  // namespace dm::models
