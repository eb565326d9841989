/*
 * Lofts a HullForm into triangles and sorts them by paint. BuildHull first makes the whole shell
 * as one scratch mesh, then cuts it at fixed heights so that each piece lands in the mesh of its
 * colour; deck, bulwark, rails, portholes and underwater appendages go straight into theirs.
 * Shell, deck, bulwark and rails sample the form at the same StationU stations, which is why their
 * edges line up.
 */
#include "content/models/HullMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace dm::models {

namespace {

struct Resolution {
    int stations, lower, upper, deckStrips;
};
Resolution ResolutionOf(Detail d) {
    // High gives 45 cross-sections of 8 + 4 + 1 = 13 points a side and a deck 8 strips wide, since
    // deckStrips counts one side only.
    return d == Detail::High ? Resolution{44, 8, 4, 4} : Resolution{18, 4, 2, 2};
}

// Stations crowd toward the ends, where the lines change fastest.
float StationU(int i, int n) {
    // Blends even spacing with a cosine. With 44 stations the gap is about 0.010 of the length at
    // the ends and 0.030 amidships.
    const float t = static_cast<float>(i) / static_cast<float>(n);
    return 0.4f * t + 0.6f * (0.5f - 0.5f * std::cos(kPi * t));
}

Vec3 Mirror(const Vec3& p) {
    return {-p.x, p.y, p.z};
}

// Paints every triangle of `shell` into the bands it crosses.
void PaintBands(const FlatMesh& shell, std::span<const float> levels,
                std::span<FlatMesh* const> bands) {
    // FlatMesh stores three fresh vertices for each triangle, in order, so the list can be read in
    // threes without the indices.
    const auto& v = shell.data().vertices;
    for (std::size_t t = 0; t + 2 < v.size(); t += 3)
        SplitByHeight(v[t], v[t + 1], v[t + 2], levels, bands);
}

// Section returns the same number of points at every station, so neighbouring rows pair up point
// by point. The faces are turned away from a point on the centre line halfway between keel and
// deck, which lets the port side use the starboard order unreversed.
void Shell(FlatMesh& shell, const HullForm& form, const Resolution& r) {
    std::vector<std::vector<Vec3>> rows;
    std::vector<float> middle;
    for (int i = 0; i <= r.stations; ++i) {
        const float u = StationU(i, r.stations);
        std::vector<Vec3> row;
        for (const Vec2& p : form.Section(u, r.lower, r.upper))
            row.push_back(form.At(u, p));
        rows.push_back(std::move(row));
        middle.push_back((form.KeelY(u) + form.Sheer(u)) / 2);
    }
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const std::vector<Vec3>& a = rows[i];
        const std::vector<Vec3>& b = rows[i + 1];
        const Vec3 inside{0, (middle[i] + middle[i + 1]) / 2, (a[0].z + b[0].z) / 2};
        for (std::size_t k = 0; k + 1 < a.size(); ++k) {
            shell.QuadOut(a[k], b[k], b[k + 1], a[k + 1], inside);
            shell.QuadOut(Mirror(a[k]), Mirror(b[k]), Mirror(b[k + 1]), Mirror(a[k + 1]),
                          Mirror(inside));
        }
    }
    // The transom: the aftmost section closed across.
    const std::vector<Vec3>& aft = rows.front();
    // A stern that closes to the centre line has nothing to cover. The reference point lies 1
    // ahead of the deck edge, so the faces look aft. At the keel the two halves share a point, and
    // Tri drops the empty triangle that results.
    if (aft.back().x > 0.05f) {
        std::vector<Vec3> ring(aft.begin(), aft.end());
        for (auto it = aft.rbegin(); it != aft.rend(); ++it)
            ring.push_back(Mirror(*it));
        const Vec3 inside{0, middle.front(), aft.back().z + 1};
        for (std::size_t k = 0; k + 1 < aft.size(); ++k) {
            shell.TriOut(aft[k], aft[k + 1], Mirror(aft[k + 1]), inside);
            shell.TriOut(aft[k], Mirror(aft[k + 1]), Mirror(aft[k]), inside);
        }
    }
}

void DeckSurface(FlatMesh& deck, const HullForm& form, const Resolution& r) {
    std::vector<std::vector<Vec3>> rows;
    for (int i = 0; i <= r.stations; ++i) {
        const float u = StationU(i, r.stations);
        const float half = form.HalfDeck(u), ys = form.Sheer(u);
        const float z = form.At(u, {half, ys}).z;
        std::vector<Vec3> row;
        for (int k = 0; k <= 2 * r.deckStrips; ++k) {
            // s runs from -1 at the port edge to 1 at the starboard edge. The crown is zero at
            // both, so the deck ends on the shell's top points; the curve is the one
            // HullForm::DeckY uses.
            const float s = static_cast<float>(k) / static_cast<float>(r.deckStrips) - 1;
            const float x = s * half;
            const float crown = form.Camber() * (1 - s * s);
            row.push_back({x, ys + crown, z});
        }
        rows.push_back(std::move(row));
    }
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t k = 0; k + 1 < rows[i].size(); ++k) {
            const Vec3 below = (rows[i][k] + rows[i + 1][k + 1]) * 0.5f - Vec3{0, 1, 0};
            deck.QuadOut(rows[i][k], rows[i + 1][k], rows[i + 1][k + 1], rows[i][k + 1], below);
        }
    }
}

// A solid bulwark on the forecastle: the side carried up, white inside.
void Bulwark(Parts& parts, const HullForm& form, const Resolution& r, float fromU) {
    const float h = std::clamp(0.25f * form.freeboard(), 0.8f, 1.6f);
    const float t = std::clamp(0.02f * form.beam(), 0.12f, 0.4f);
    for (int i = 0; i < r.stations; ++i) {
        const float u0 = StationU(i, r.stations), u1 = StationU(i + 1, r.stations);
        // The strip that straddles fromU is kept, so the bulwark begins at the last station at or
        // before it, just where Rails stops for the same value.
        if (u1 <= fromU) continue;
        for (float side : {1.f, -1.f}) {
            const auto edge = [&](float u, float lift, float in) {
                const float half = form.HalfDeck(u), ys = form.Sheer(u);
                const float z = form.At(u, {half, ys}).z;
                return Vec3{side * std::max(half - in, 0.f), ys + lift, z};
            };
            // Outer foot a, outer top b, inner top c, inner foot d. The underside is left open, as
            // it rests on the deck. `mid` lies within the wall's thickness, so the outer and inner
            // faces turn away from each other.
            const Vec3 a0 = edge(u0, 0, 0), a1 = edge(u1, 0, 0), b0 = edge(u0, h, 0),
                       b1 = edge(u1, h, 0);
            const Vec3 c0 = edge(u0, h, t), c1 = edge(u1, h, t), d0 = edge(u0, 0, t),
                       d1 = edge(u1, 0, t);
            const Vec3 mid = (a0 + a1) * 0.5f - Vec3{side * t * 0.5f, -h * 0.5f, 0};
            parts[Paint::Hull].QuadOut(a0, a1, b1, b0, mid);
            parts[Paint::Rails].QuadOut(b0, b1, c1, c0, mid);
            parts[Paint::House].QuadOut(c0, c1, d1, d0, mid);
        }
    }
}

// Rails round the open deck: a top rail and a stanchion at every station.
void Rails(Parts& parts, const HullForm& form, const Resolution& r, float toU) {
    const float h = 1.0f, bar = 0.05f;
    const std::array<Vec2, 4> profile{Vec2{-bar, -bar}, Vec2{-bar, bar}, Vec2{bar, bar},
                                      Vec2{bar, -bar}};
    for (float side : {1.f, -1.f}) {
        std::vector<Vec3> path;
        for (int i = 0; i <= r.stations; ++i) {
            const float u = StationU(i, r.stations);
            if (u > toU) break;
            const float half = form.HalfDeck(u), ys = form.Sheer(u);
            // Close to a pointed end the rails of the two sides would run into each other.
            if (half < 0.3f) continue;
            const Vec3 foot{side * (half - 0.1f), ys, form.At(u, {half, ys}).z};
            path.push_back(foot + Vec3{0, h, 0});
            Box(parts[Paint::Rails], foot + Vec3{0, h / 2, 0}, {bar, h / 2, bar});
        }
        if (path.size() >= 2) Sweep(parts[Paint::Rails], path, profile, {0, 1, 0});
    }
}

void Portholes(FlatMesh& glass, const HullForm& form, const HullShape& shape) {
    const float L = form.length(), F = form.freeboard();
    const float size = std::clamp(L / 500, 0.25f, 0.6f);
    const int rows = L > 200 ? 2 : 1;
    // For L = 270 the half-size is 0.54, the pitch max(2.7, 3.0) = 3.0, and there are two rows, at
    // 0.45 and 0.75 of the freeboard.
    const float pitch = std::max(size * 5, L / 90);
    for (int row = 0; row < rows; ++row) {
        const float y = rows == 1 ? 0.6f * F : F * (0.45f + 0.3f * static_cast<float>(row));
        for (float z = -0.36f * L; z <= 0.36f * L; z += pitch) {
            if (std::abs(z - shape.bridgeAt * L) < size * 2) continue;
            const float u = form.UAtZ(z);
            // The 0.04 holds the pane off the hull's side, since coincident surfaces would
            // flicker.
            const float x = SideHalfBreadth(form, u, y) + 0.04f;
            for (float side : {1.f, -1.f}) {
                const float sx = side * x;
                glass.QuadOut({sx, y - size, z - size}, {sx, y + size, z - size},
                              {sx, y + size, z + size}, {sx, y - size, z + size}, {0, y, z});
            }
        }
    }
}

// A bulbous bow under the stem, or a skeg ahead of a centre-line screw.
void Appendages(Parts& parts, const HullForm& form, const HullShape& shape, const ShipStyle& style,
                Detail detail) {
    const float L = form.length(), B = form.beam(), T = form.draught();
    const int rings = detail == Detail::High ? 6 : 3, segments = detail == Detail::High ? 10 : 6;
    if (style.lines.bulb) {
        const float rz = 0.035f * L;
        // Set back by its own radius, so that the tip ends at L / 2.
        Ellipsoid(parts[Paint::Bottom], {0, -0.55f * T, L / 2 - rz}, {0.09f * B, 0.24f * T, rz},
                  rings, segments);
    }
    if (!shape.pods && shape.shafts % 2 == 1) {
        const float zProp = shape.sternGearAt * L;
        const float hub = 0.12f * T;
        const float zA = zProp + hub, zF = -0.28f * L;
        const float top = form.KeelY(form.UAtZ(zA)) + 0.05f * T;
        // Down past the screw's hub to carry its shaft, then along to the keel.
        const float foot = -std::min(shape.propellerDepth + 0.2f, 1.f) * T;
        const std::array<Vec2, 4> outline{Vec2{top, zA}, Vec2{foot, zA}, Vec2{-T, zF},
                                          Vec2{top, zF}};
        const float half = std::clamp(0.02f * B, 0.1f, 0.6f);
        // The outline's first number is a height, not an x: Roll(90) turns the prism's x up into y
        // and lays its thickness, -half to half, across the ship.
        Prism(parts[Paint::Bottom], outline, -half, half, {0, 0}, Place{{0, 0, 0}, Roll(90)});
    }
}

}  // namespace

Waterline BootTop(const HullForm& form) {
    const float T = form.draught();
    // A draught of 10 gives a stripe from -0.6 to 0.52. The constant terms keep some width on
    // shallow hulls.
    return {-0.05f * T - 0.1f, 0.04f * T + 0.12f};
}

float SideHalfBreadth(const HullForm& form, float u, float y) {
    u = std::clamp(u, 0.f, 1.f);
    const float ys = std::max(form.Sheer(u), 0.01f);
    // The same flare curve as the upper part of HullForm::Section, so that what is placed with it
    // meets the shell. Heights outside 0 to the sheer are held to the nearer end.
    const float t = std::clamp(y / ys, 0.f, 1.f);
    const float a = form.HalfWater(u), d = form.HalfDeck(u);
    return a + (d - a) * std::pow(t, form.lines().flare);
}

void BuildHull(Parts& parts, const HullForm& form, const HullShape& shape, const ShipStyle& style,
               Detail detail) {
    const Resolution r = ResolutionOf(detail);
    FlatMesh shell;
    Shell(shell, form, r);
    const Waterline w = BootTop(form);
    const float F = form.freeboard();
    if (style.stripeHigh > style.stripeLow) {
        // SplitByHeight cuts from the bottom up, so the levels must ascend, with one band more
        // than there are levels. Hull stands twice because its colour resumes above the accent
        // stripe.
        const std::array<float, 4> levels{w.low, w.high, style.stripeLow * F, style.stripeHigh * F};
        const std::array<FlatMesh*, 5> bands{&parts[Paint::Bottom], &parts[Paint::BootTop],
                                             &parts[Paint::Hull], &parts[Paint::Accent],
                                             &parts[Paint::Hull]};
        PaintBands(shell, levels, bands);
    } else {
        const std::array<float, 2> levels{w.low, w.high};
        const std::array<FlatMesh*, 3> bands{&parts[Paint::Bottom], &parts[Paint::BootTop],
                                             &parts[Paint::Hull]};
        PaintBands(shell, levels, bands);
    }
    DeckSurface(parts[Paint::Deck], form, r);
    // Stations end at u = 1, so 1.1 is never reached and the rails run on to the bow when there is
    // no bulwark.
    const float bulwarkFrom = style.bulwarkFwd ? 0.84f : 1.1f;
    if (style.bulwarkFwd) Bulwark(parts, form, r, bulwarkFrom);
    if (detail == Detail::High) Rails(parts, form, r, bulwarkFrom);
    if (style.portholes) Portholes(parts[Paint::Portholes], form, shape);
    Appendages(parts, form, shape, style, detail);
}

}  // namespace dm::models
