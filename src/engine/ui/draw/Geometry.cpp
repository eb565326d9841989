/*
 * Builds convex point lists and cuts them down for filling. Box, ellipse and ring builders make
 * counter-clockwise outlines, and the clippers keep that order because they walk the edges in
 * sequence and only drop or insert points. Box and pie cuts are both chains of the single
 * half-plane clip, so an empty polygon passes through a chain as empty. The functions share no
 * state; each returns new lists and leaves its input alone.
 */
#include "ui/draw/Geometry.h"

#include <algorithm>
#include <cmath>

namespace dm::ui::draw {

namespace {

// The z part of the cross product: positive when b lies counter-clockwise from a in a y-up plane.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

Vec2 Direction(float degrees) {
    const float r = degrees * kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

// Clipping leaves points on top of each other where an edge lies on the clip line; a fan
// over them is harmless, but the anti-aliased fill takes normals from every edge.
Polygon WithoutRepeats(Polygon p) {
    if (p.empty()) return p;
    Vec2 lo = p[0], hi = p[0];
    for (Vec2 q : p) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // The tolerance follows the longer side of the bounds: a shape 200 units wide merges
    // neighbours closer than 0.002. The 1e-3 floor keeps it above zero for a shape shrunk to a
    // point.
    const float eps = 1e-5f * std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
    Polygon out;
    out.reserve(p.size());
    for (Vec2 q : p) {
        if (out.empty() || glm::length(q - out.back()) > eps) out.push_back(q);
    }
    while (out.size() > 1 && glm::length(out.front() - out.back()) <= eps) out.pop_back();
    // Fewer than three distinct points enclose nothing, so callers need only test for empty.
    if (out.size() < 3) out.clear();
    return out;
}

}  // namespace

// Shoelace sum over the closed outline, the last point pairing with the first through the modulo.
// The unit square from the origin adds 0 + 1 + 1 + 0, which halves to 1. An empty polygon gives 0.
float SignedArea(const Polygon& polygon) {
    float twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        twice += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return twice * 0.5f;
}

bool IsConvex(const Polygon& polygon) {
    const std::size_t n = polygon.size();
    if (n < 3) return false;
    const float area = std::abs(SignedArea(polygon));
    // Turns are compared with the outline's own winding, so a clockwise polygon can pass too.
    const float sign = SignedArea(polygon) >= 0 ? 1.f : -1.f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % n], c = polygon[(i + 2) % n];
        // A turn the wrong way by more than rounding makes a dent.
        if (sign * Cross(b - a, c - b) < -1e-4f * area) return false;
    }
    return true;
}

// Walks the edges once, keeping the points on the inner side and adding one where an edge crosses
// the line. Points exactly on the line are kept, and the strict tests below stop them being added
// twice. This holds for convex input only; a dented outline could need to fall into two.
Polygon ClipHalfPlane(const Polygon& polygon, Vec2 normal, float offset) {
    Polygon out;
    const std::size_t n = polygon.size();
    out.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        const float da = glm::dot(normal, a) - offset;
        const float db = glm::dot(normal, b) - offset;
        if (da <= 0) out.push_back(a);
        // The signed distances give the crossing's share of the edge: da = -1 and db = 3 put it at
        // -1 / -4, a quarter of the way from a to b.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return WithoutRepeats(std::move(out));
}

Polygon ClipToBox(const Polygon& polygon, const Box& box) {
    const Vec2 lo = glm::min(box.min, box.max()), hi = glm::max(box.min, box.max());
    // A lower bound becomes an upper one by negating both sides: x >= lo.x is the same as -x <=
    // -lo.x.
    Polygon p = ClipHalfPlane(polygon, {-1, 0}, -lo.x);
    p = ClipHalfPlane(p, {1, 0}, hi.x);
    p = ClipHalfPlane(p, {0, -1}, -lo.y);
    return ClipHalfPlane(p, {0, 1}, hi.y);
}

std::vector<Polygon> ClipToArc(const Polygon& polygon, const Box& frame, Image::Arc arc) {
    const float extent = std::abs(arc.sweepDegrees);
    // Written as a negated test so that a sweep that is not a number also yields no pieces.
    if (!(extent > 1e-4f) || polygon.size() < 3) return {};
    // A full turn has no edges to cut along, so the polygon goes back whole instead of split in
    // two.
    if (extent >= 360 - 1e-4f) return {polygon};
    const Vec2 centre = frame.center();
    const Vec2 half = glm::abs(frame.size) * 0.5f;
    if (!(half.x > 0 && half.y > 0)) return {};

    // Work in the frame made square, where the slice's angles are the fill's own.
    Polygon square;
    square.reserve(polygon.size());
    for (Vec2 p : polygon) square.push_back((p - centre) / half);

    // Clockwise sweeps cover the same ground as the counter-clockwise one ending where they
    // start; a slice up to a half turn is the meeting of two half-planes, so it stays convex.
    const float from = arc.sweepDegrees >= 0 ? arc.startDegrees : arc.startDegrees - extent;
    // A 270 degree sweep gives ceil(1.5) = 2 slices of 135 each. The small subtraction keeps a
    // half turn with a little rounding error in one slice.
    const int chunks = static_cast<int>(std::ceil(extent / 180 - 1e-5f));
    const float step = extent / static_cast<float>(chunks);
    std::vector<Polygon> pieces;
    for (int k = 0; k < chunks; ++k) {
        const Vec2 d0 = Direction(from + step * static_cast<float>(k));
        const Vec2 d1 = Direction(from + step * static_cast<float>(k + 1));
        Polygon piece = ClipHalfPlane(square, {d0.y, -d0.x}, 0);  // left of the first ray
        piece = ClipHalfPlane(piece, {-d1.y, d1.x}, 0);           // right of the last
        if (piece.empty()) continue;
        // Undo the squaring. Both halves are positive, so the winding survives.
        for (Vec2& p : piece) p = centre + p * half;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

Polygon BoxPolygon(const Box& box) {
    const Vec2 lo = glm::min(box.min, box.max()), hi = glm::max(box.min, box.max());
    return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
}

Polygon RoundedBoxPolygon(const Box& box, float radius, int segmentsPerCorner) {
    const Vec2 lo = glm::min(box.min, box.max()), hi = glm::max(box.min, box.max());
    // The cap keeps opposite corner circles from overlapping, which would fold the outline over
    // itself.
    const float r = std::min(radius, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
    if (!(r > 0) || segmentsPerCorner < 1) return BoxPolygon(box);
    // Lower right first, then counter-clockwise, so corner k sweeps from -90 + 90k degrees to 90k
    // and the arcs join end to end. In a capsule two neighbouring arcs meet at one point, and the
    // repeat is removed at the end.
    const Vec2 centres[4] = {{hi.x - r, lo.y + r}, {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r},
                             {lo.x + r, lo.y + r}};
    Polygon p;
    p.reserve(static_cast<std::size_t>(4 * (segmentsPerCorner + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        for (int j = 0; j <= segmentsPerCorner; ++j) {
            const float deg = -90 + 90.f * static_cast<float>(corner) +
                              90.f * static_cast<float>(j) / static_cast<float>(segmentsPerCorner);
            p.push_back(centres[corner] + r * Direction(deg));
        }
    }
    return WithoutRepeats(std::move(p));
}

Polygon EllipsePolygon(const Box& box, int segments) {
    const Vec2 c = box.center(), r = glm::abs(box.size) * 0.5f;
    Polygon p;
    const int n = std::max(segments, 3);
    p.reserve(static_cast<std::size_t>(n));
    // Stops short of 360 degrees, since the outline closes by itself and a last point would repeat
    // the first.
    for (int k = 0; k < n; ++k) {
        p.push_back(c + r * Direction(360.f * static_cast<float>(k) / static_cast<float>(n)));
    }
    return p;
}

Polygon EllipseArcPolygon(const Box& box, float fromDegrees, float toDegrees, int segments) {
    const Vec2 c = box.center(), r = glm::abs(box.size) * 0.5f;
    const int n = std::max(segments, 1);
    Polygon p;
    p.reserve(static_cast<std::size_t>(n + 1));
    // Runs to n inclusive, so both end angles get a point and the closing edge is the chord.
    for (int k = 0; k <= n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        p.push_back(c + r * Direction(fromDegrees + (toDegrees - fromDegrees) * t));
    }
    return WithoutRepeats(std::move(p));
}

std::vector<Polygon> RingPieces(const Box& box, float thickness, int segments) {
    const Vec2 c = box.center(), outer = glm::abs(box.size) * 0.5f;
    // A thickness of 1 shrinks the inner ellipse to the centre, where each quad loses its doubled
    // point and becomes a triangle. A thickness of 0 leaves quads without width, which are dropped
    // below.
    const Vec2 inner = outer * (1 - std::clamp(thickness, 0.f, 1.f));
    const int n = std::max(segments, 3);
    std::vector<Polygon> pieces;
    pieces.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const Vec2 a = Direction(360.f * static_cast<float>(k) / static_cast<float>(n));
        const Vec2 b = Direction(360.f * static_cast<float>(k + 1) / static_cast<float>(n));
        Polygon q = WithoutRepeats({c + outer * a, c + outer * b, c + inner * b, c + inner * a});
        if (!q.empty()) pieces.push_back(std::move(q));
    }
    return pieces;
}

Polygon Transformed(const Polygon& polygon, const Mat4& m) {
    Polygon out;
    out.reserve(polygon.size());
    // The result is cut to x and y with no divide by w, which is why the map has to be affine.
    for (Vec2 p : polygon) out.emplace_back(m * Vec4(p, 0, 1));
    return out;
}

// The direction's cosine and sine form the rotation matrix: (1, 0) turned 90 degrees about the
// origin lands on (0, 1).
Polygon Rotated(const Polygon& polygon, Vec2 centre, float degrees) {
    const Vec2 d = Direction(degrees);
    Polygon out;
    out.reserve(polygon.size());
    for (Vec2 p : polygon) {
        const Vec2 v = p - centre;
        out.push_back(centre + Vec2(v.x * d.x - v.y * d.y, v.x * d.y + v.y * d.x));
    }
    return out;
}

}  // namespace dm::ui::draw
