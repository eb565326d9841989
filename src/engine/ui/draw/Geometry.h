#pragma once
// Plane geometry for painting widgets: convex polygons, clipped by boxes and pie slices.
//
// Every shape the painter fills is a list of convex pieces, counter-clockwise in a y-up
// plane. Convex pieces clip cheaply (one half-plane at a time) and fill as one fan each, so a
// radial gauge, a horizontal bar and a rotated dial all come out of the same few functions.

#include <vector>

#include "math/Types.h"
#include "ui/Image.h"
#include "ui/Rect.h"

namespace dm::ui::draw {

using Polygon = std::vector<Vec2>;

// Positive for counter-clockwise points in a y-up plane.
float SignedArea(const Polygon& polygon);
bool IsConvex(const Polygon& polygon);

// The part of a convex polygon where dot(normal, p) <= offset.
Polygon ClipHalfPlane(const Polygon& polygon, Vec2 normal, float offset);
Polygon ClipToBox(const Polygon& polygon, const Box& box);

// The parts of a convex polygon inside a pie slice about the centre of `frame`. Angles are
// taken in the frame's own proportions, as if it were square, so a quarter of any fill shows
// a quarter of its frame. One piece per half turn of the sweep; none for an empty sweep.
std::vector<Polygon> ClipToArc(const Polygon& polygon, const Box& frame, Image::Arc arc);

Polygon BoxPolygon(const Box& box);
// Corners rounded with `radius` (capped at half the shorter side: a capsule).
Polygon RoundedBoxPolygon(const Box& box, float radius, int segmentsPerCorner = 6);
// The ellipse inscribed in the box, or the part between two angles (degrees, counter-clockwise
// from +x) closed by its chord.
Polygon EllipsePolygon(const Box& box, int segments = 48);
Polygon EllipseArcPolygon(const Box& box, float fromDegrees, float toDegrees, int segments);
// The band between the box's ellipse and the same ellipse shrunk by `thickness` (a share of
// the radius), as one quad per segment.
std::vector<Polygon> RingPieces(const Box& box, float thickness, int segments = 48);

// Each point through a 2-D affine map taken from a widget's local-to-screen matrix.
Polygon Transformed(const Polygon& polygon, const Mat4& m);
// Points turned about a centre, degrees counter-clockwise.
Polygon Rotated(const Polygon& polygon, Vec2 centre, float degrees);

}  // namespace dm::ui::draw
