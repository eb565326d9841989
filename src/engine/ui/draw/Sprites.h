#pragma once
// The sprites, made of shapes: the game ships no picture files, so each sprite name an image
// can carry is a short recipe of filled layers drawn over each other, tinted by the image's
// colour. A name the table does not know (or none) draws the plain rectangle.

#include <span>
#include <string_view>
#include <vector>

#include "ui/draw/Geometry.h"

namespace dm::ui::draw {

enum class Shape {
    Box,
    RoundedBox,   // size: corner radius, reference units (large: a capsule)
    Frame,        // size: border width, reference units
    Ellipse,
    HalfEllipse,  // the upper half of the ellipse centred on the area's bottom edge
    Ring,         // size: band width, share of the radius
    Ticks,        // count marks round the rim, starting at the top; size: length, share of radius
    Triangle,     // pointing up before `turn`
    Arrow,
    Needle,
    Blades,       // count propeller blades about the centre
};

struct SpriteLayer {
    Shape shape = Shape::Box;
    Box area{{0, 0}, {1, 1}};  // the share of the widget's rect the layer fills
    Color tint{1, 1, 1, 1};    // times the image's colour; above 1 lightens
    float size = 0;
    float turn = 0;  // degrees counter-clockwise, for the pointing shapes
    int count = 0;
};

// The layers of a sprite, bottom first; the plain rectangle for a name not in the table.
std::span<const SpriteLayer> SpriteLayers(std::string_view name);
bool IsKnownSprite(std::string_view name);
std::vector<std::string_view> SpriteNames();

// A layer's convex pieces in the rect's local space, counter-clockwise.
std::vector<Polygon> LayerPieces(const SpriteLayer& layer, const Box& rect);

}  // namespace dm::ui::draw
