/*
 * Generates flat-shaded solids from triangles. Each shape function works out its corners, passes
 * them through a Place and hands the faces to a FlatMesh with a point inside the solid; TriOut,
 * QuadOut and FanOut turn each face away from that point, so shape code need not track winding.
 * They end in Tri, which writes the vertices with one normal and drops slivers. SplitByHeight cuts
 * finished triangles into bands, and Rng supplies repeatable numbers.
 */
#include "content/models/ModelKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/Mesh.h"

namespace dm::models {

namespace {
// Twice the area below which a triangle is a sliver left over from cutting or a pointed end.
constexpr float kSliver = 1e-7f;
// Texture coordinates per metre: a renderer that wants them gets a box projection.
constexpr float kUvPerMetre = 0.1f;

// Drops the axis the face looks along most, which stretches the texture least. Ties go to y first,
// then to x.
Vec2 BoxUv(const Vec3& p, const Vec3& n) {
    const Vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z) return Vec2{p.x, p.z} * kUvPerMetre;
    if (a.x >= a.z) return Vec2{p.z, p.y} * kUvPerMetre;
    return Vec2{p.x, p.y} * kUvPerMetre;
}

Vec3 Centroid(std::span<const Vec3> ring) {
    Vec3 c{0};
    for (const Vec3& p : ring)
        c += p;
    return ring.empty() ? c : c / static_cast<float>(ring.size());
}

// Two unit vectors square to `axis` and to each other.
void Basis(const Vec3& axis, Vec3& u, Vec3& v) {
    // A helper nearly parallel to the axis would give a cross product close to zero, so steep axes
    // take x instead. `axis` must have unit length for v to have it too.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    u = glm::normalize(glm::cross(helper, axis));
    v = glm::cross(axis, u);
}

// The point where the plane y = level crosses segment pq. The ends are put in one fixed order
// first, so the two triangles sharing the edge compute the very same point.
Vec3 CutAt(Vec3 p, Vec3 q, float level) {
    const auto before = [](const Vec3& a, const Vec3& b) {
        if (a.y != b.y) return a.y < b.y;
        if (a.x != b.x) return a.x < b.x;
        return a.z < b.z;
    };
    if (before(q, p)) std::swap(p, q);
    // SplitByHeight calls this only for ends strictly on opposite sides of the level, so the
    // divisor is not zero.
    const float t = (level - p.y) / (q.y - p.y);
    Vec3 r = p + (q - p) * t;
    // Set outright, because the interpolation may miss the level by a rounding error.
    r.y = level;
    return r;
}
}  // namespace

// ----- random stream (splitmix64)

std::uint32_t Rng::Bits() {
    // The state moves by a fixed step and only a mixed copy of it is returned, so the same
    // starting state repeats the same numbers.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

float Rng::Next() {
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never 1.
    return static_cast<float>(Bits() >> 8) / 16777216.f;
}

float Rng::Range(float a, float b) {
    return a + (b - a) * Next();
}

int Rng::Below(int n) {
    // For n of zero or less no number is drawn, so the stream does not advance.
    return n <= 0 ? 0 : static_cast<int>(Bits() % static_cast<std::uint32_t>(n));
}

// The three turns follow the right-hand rule: a positive Yaw swings +z toward +x, a positive Pitch
// tips +z down, a positive Roll lifts +x toward +y.
Quat Yaw(float degrees) {
    return glm::angleAxis(degrees * kDeg2Rad, Vec3{0, 1, 0});
}
Quat Pitch(float degrees) {
    return glm::angleAxis(degrees * kDeg2Rad, Vec3{1, 0, 0});
}
Quat Roll(float degrees) {
    return glm::angleAxis(degrees * kDeg2Rad, Vec3{0, 0, 1});
}

// ----- flat triangles

void FlatMesh::Tri(const Vec3& a, const Vec3& b, const Vec3& c) {
    // The length of this product is twice the triangle's area, the measure kSliver is given in.
    // Triangles share no vertices, so each keeps its own normal and the edges stay hard.
    const Vec3 face = glm::cross(b - a, c - a);
    const float len = glm::length(face);
    if (!(len > kSliver)) return;  // also drops NaN
    const Vec3 n = face / len;
    const auto base = static_cast<std::int32_t>(data_.vertices.size());
    for (const Vec3* p : {&a, &b, &c}) {
        data_.vertices.push_back(*p);
        data_.normals.push_back(n);
        data_.uvs.push_back(BoxUv(*p, n));
    }
    data_.AddTriangle(base, base + 1, base + 2);
}

void FlatMesh::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    // Split along the shorter diagonal: the flatter pair of triangles on a warped quad.
    if (glm::length(c - a) <= glm::length(d - b)) {
        Tri(a, b, c);
        Tri(a, c, d);
    } else {
        Tri(a, b, d);
        Tri(b, c, d);
    }
}

void FlatMesh::Fan(std::span<const Vec3> ring) {
    // Right for a convex ring only. Fewer than three points draw nothing, and the ring's winding
    // is kept.
    for (std::size_t i = 1; i + 1 < ring.size(); ++i)
        Tri(ring[0], ring[i], ring[i + 1]);
}

void FlatMesh::TriOut(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& inside) {
    // The normal is compared with the direction from `inside` to the face's middle. A negative
    // product means the face looks inward, and swapping b and c turns it.
    const Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, (a + b + c) / 3.f - inside) < 0) {
        Tri(a, c, b);
    } else {
        Tri(a, b, c);
    }
}

void FlatMesh::QuadOut(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                       const Vec3& inside) {
    // The diagonals give a mean normal even when the quad is warped or one of its sides has shrunk
    // to a point.
    const Vec3 n = glm::cross(c - a, d - b);
    if (glm::dot(n, (a + b + c + d) * 0.25f - inside) < 0) {
        Quad(a, d, c, b);
    } else {
        Quad(a, b, c, d);
    }
}

void FlatMesh::FanOut(std::span<const Vec3> ring, const Vec3& inside) {
    if (ring.size() < 3) return;
    // Summed over the whole ring, so that no single straight corner decides the direction.
    Vec3 n{0};
    const Vec3 c = Centroid(ring);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        n += glm::cross(ring[i] - c, ring[(i + 1) % ring.size()] - c);
    }
    if (glm::dot(n, c - inside) >= 0) {
        Fan(ring);
        return;
    }
    std::vector<Vec3> reversed(ring.rbegin(), ring.rend());
    Fan(reversed);
}

void FlatMesh::Append(const FlatMesh& other) {
    // Taken before the insertion: the other mesh's indices count from 0 and must be moved past the
    // vertices already here.
    const auto base = static_cast<std::int32_t>(data_.vertices.size());
    const MeshBuilder& o = other.data_;
    data_.vertices.insert(data_.vertices.end(), o.vertices.begin(), o.vertices.end());
    data_.normals.insert(data_.normals.end(), o.normals.begin(), o.normals.end());
    data_.uvs.insert(data_.uvs.end(), o.uvs.begin(), o.uvs.end());
    for (std::int32_t i : o.indices)
        data_.indices.push_back(base + i);
}

std::shared_ptr<Mesh> FlatMesh::ToMesh() const {
    return data_.CreateMesh();
}

// ----- solids

void TaperedBox(FlatMesh& m, const Vec3& center, const Vec3& half, Vec2 topShift, Vec2 topScale,
                const Place& at) {
    Vec3 p[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: 1 for +x, 2 for +y, 4 for +z, so p[6] is port, top,
        // fore. Only the top corners are scaled, then shifted; the order matters, as the shift
        // itself is not scaled.
        const float sx = (i & 1) ? 1.f : -1.f, sy = (i & 2) ? 1.f : -1.f, sz = (i & 4) ? 1.f : -1.f;
        Vec3 local{sx * half.x, sy * half.y, sz * half.z};
        if (sy > 0) {
            local.x = local.x * topScale.x + topShift.x;
            local.z = local.z * topScale.y + topShift.y;
        }
        p[i] = at(center + local);
    }
    const Vec3 inside = at(center + Vec3{topShift.x, 0, topShift.y} * 0.5f);
    m.QuadOut(p[0], p[1], p[3], p[2], inside);  // aft
    m.QuadOut(p[4], p[5], p[7], p[6], inside);  // fore
    m.QuadOut(p[0], p[4], p[6], p[2], inside);  // port
    m.QuadOut(p[1], p[5], p[7], p[3], inside);  // starboard
    m.QuadOut(p[0], p[1], p[5], p[4], inside);  // bottom
    m.QuadOut(p[2], p[3], p[7], p[6], inside);  // top
}

void Box(FlatMesh& m, const Vec3& center, const Vec3& half, const Place& at) {
    TaperedBox(m, center, half, {0, 0}, {1, 1}, at);
}

void Prism(FlatMesh& m, std::span<const Vec2> outline, float y0, float y1, Vec2 topShift,
           const Place& at) {
    const std::size_t n = outline.size();
    if (n < 3) return;
    std::vector<Vec3> bottom, top;
    Vec2 mid{0, 0};
    for (const Vec2& o : outline) {
        bottom.push_back(at({o.x, y0, o.y}));
        top.push_back(at({o.x + topShift.x, y1, o.y + topShift.y}));
        mid += o;
    }
    mid /= static_cast<float>(n);
    // For a convex outline the mean of its points lies within it, which the walls need in order to
    // turn outward. Half the top shift keeps that true for a leaning prism.
    const Vec3 inside =
        at({mid.x + topShift.x * 0.5f, (y0 + y1) * 0.5f, mid.y + topShift.y * 0.5f});
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        m.QuadOut(bottom[i], top[i], top[j], bottom[j], inside);
    }
    m.FanOut(top, inside);
    m.FanOut(bottom, inside);
}

void Frustum(FlatMesh& m, const Vec3& a, const Vec3& b, float ra, float rb, int sides,
             const Place& at) {
    const Vec3 axis = b - a;
    if (glm::length(axis) <= 1e-6f || sides < 3) return;
    Vec3 u, v;
    Basis(glm::normalize(axis), u, v);
    std::vector<Vec3> ringA, ringB;
    for (int i = 0; i < sides; ++i) {
        // The half step puts flats rather than corners on the basis axes: four sides give corners
        // at 45, 135, 225 and 315 degrees.
        const float t = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        const Vec3 dir = u * std::cos(t) + v * std::sin(t);
        ringA.push_back(at(a + dir * ra));
        ringB.push_back(at(b + dir * rb));
    }
    const Vec3 inside = at((a + b) * 0.5f);
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        m.QuadOut(ringA[static_cast<std::size_t>(i)], ringB[static_cast<std::size_t>(i)],
                  ringB[static_cast<std::size_t>(j)], ringA[static_cast<std::size_t>(j)], inside);
    }
    // A radius of 0 makes a cone: the side quads shrink to triangles, Tri drops their empty
    // halves, and that end needs no cap.
    if (ra > 0) m.FanOut(ringA, inside);
    if (rb > 0) m.FanOut(ringB, inside);
}

void Ellipsoid(FlatMesh& m, const Vec3& center, const Vec3& radii, int rings, int segments,
               const Place& at) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto point = [&](int r, int s) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 unit{std::sin(phi) * std::cos(theta), std::cos(phi),
                        std::sin(phi) * std::sin(theta)};
        return at(center + unit * radii);
    };
    const Vec3 inside = at(center);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1),
                       d = point(r, s + 1);
            // In the first ring a and d are both the pole, in the last one b and c are, so a
            // single triangle is left of each quad.
            if (r == 0) {
                m.TriOut(a, b, c, inside);
            } else if (r == rings - 1) {
                m.TriOut(a, b, d, inside);
            } else {
                m.QuadOut(a, b, c, d, inside);
            }
        }
    }
}

void Sweep(FlatMesh& m, std::span<const Vec3> path, std::span<const Vec2> profile, const Vec3& up,
           const Place& at) {
    if (path.size() < 2 || profile.size() < 3) return;
    std::vector<std::vector<Vec3>> rings;
    std::vector<Vec3> centres;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The direction runs from the previous point to the next, which averages it at a bend; the
        // two ends use their one neighbour. Faces are drawn only after every ring is made, so the
        // return on coinciding points leaves the mesh untouched.
        const Vec3 ahead = path[std::min(i + 1, path.size() - 1)] - path[i == 0 ? 0 : i - 1];
        if (glm::length(ahead) <= 1e-6f) return;
        const Vec3 t = glm::normalize(ahead);
        Vec3 side = glm::cross(up, t);
        // Where the path runs along `up` there is no sideways direction to derive, so x stands in.
        if (glm::length(side) <= 1e-6f) side = Vec3{1, 0, 0};
        side = glm::normalize(side);
        const Vec3 upward = glm::cross(t, side);
        std::vector<Vec3> ring;
        Vec3 c{0};
        for (const Vec2& q : profile) {
            ring.push_back(at(path[i] + side * q.x + upward * q.y));
            c += ring.back();
        }
        rings.push_back(std::move(ring));
        centres.push_back(c / static_cast<float>(profile.size()));
    }
    const std::size_t n = profile.size();
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const Vec3 inside = (centres[i] + centres[i + 1]) * 0.5f;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t l = (k + 1) % n;
            m.QuadOut(rings[i][k], rings[i + 1][k], rings[i + 1][l], rings[i][l], inside);
        }
    }
    // The neighbouring ring's centre lies behind each cap, which turns the cap outward.
    m.FanOut(rings.front(), centres[1]);
    m.FanOut(rings.back(), centres[centres.size() - 2]);
}

std::vector<Vec2> EllipseOutline(float rx, float rz, int n) {
    std::vector<Vec2> out;
    n = std::max(n, 3);
    for (int i = 0; i < n; ++i) {
        const float t = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        out.push_back({rx * std::cos(t), rz * std::sin(t)});
    }
    return out;
}

std::vector<Vec2> RoundedRect(float halfX, float zAft, float zFwd, float chamferFwd,
                              float chamferAft) {
    const float len = std::max(zFwd - zAft, 0.01f);
    // Held to 95% of the smaller of half-width and half-length, so that two chamfers on one side
    // never meet: halfX 4 and a length of 6 allow at most 2.85.
    const float cf = std::clamp(chamferFwd, 0.f, std::min(halfX, len * 0.5f) * 0.95f);
    const float ca = std::clamp(chamferAft, 0.f, std::min(halfX, len * 0.5f) * 0.95f);
    std::vector<Vec2> out;
    auto corner = [&](float cx, float cz, float c, float sx, float sz) {
        if (c <= 0) {
            out.push_back({cx, cz});
            return;
        }
        out.push_back({cx, cz - sz * c});
        out.push_back({cx - sx * c * 0.3f, cz - sz * c * 0.3f});
        out.push_back({cx - sx * c, cz});
    };
    // Counter-clockwise seen from above; Prism fixes the winding anyway.
    corner(halfX, zFwd, cf, 1, 1);
    corner(-halfX, zFwd, cf, -1, 1);
    // The aft corners mirror the forward ones about z.
    if (ca <= 0) {
        out.push_back({-halfX, zAft});
        out.push_back({halfX, zAft});
    } else {
        out.push_back({-halfX, zAft + ca});
        // The middle of a quarter circle lies 0.293 of its radius in from both sides; 0.3 comes
        // close with a single point.
        out.push_back({-halfX + ca * 0.3f, zAft + ca * 0.3f});
        out.push_back({-halfX + ca, zAft});
        out.push_back({halfX - ca, zAft});
        out.push_back({halfX - ca * 0.3f, zAft + ca * 0.3f});
        out.push_back({halfX, zAft + ca});
    }
    return out;
}

void SplitByHeight(const Vec3& a, const Vec3& b, const Vec3& c, std::span<const float> levels,
                   std::span<FlatMesh* const> bands) {
    if (bands.empty()) return;
    // `rest` is what remains above the levels handled so far, so the levels must ascend. Cutting a
    // convex polygon by a plane leaves convex pieces in the same winding, which is why Fan is
    // enough and the faces keep their direction.
    std::vector<Vec3> rest{a, b, c};
    for (std::size_t i = 0; i < levels.size() && i + 1 < bands.size(); ++i) {
        const float level = levels[i];
        // A face lying in the cutting plane belongs above it, once.
        if (std::all_of(rest.begin(), rest.end(), [&](const Vec3& p) { return p.y == level; })) {
            continue;
        }
        std::vector<Vec3> below, above;
        for (std::size_t k = 0; k < rest.size(); ++k) {
            const Vec3& p = rest[k];
            const Vec3& q = rest[(k + 1) % rest.size()];
            const float dp = p.y - level, dq = q.y - level;
            // A point exactly on the level goes to both sides. For heights 0, 2, 2 cut at 1, below
            // gets the low corner and two cut points, above gets the same cut points and the two
            // high corners.
            if (dp <= 0) below.push_back(p);
            if (dp >= 0) above.push_back(p);
            if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) {
                const Vec3 x = CutAt(p, q, level);
                below.push_back(x);
                above.push_back(x);
            }
        }
        // Fewer than three points means that no area lies below, just a corner or an edge touching
        // the level. A null band discards its share.
        if (below.size() >= 3 && bands[i]) bands[i]->Fan(below);
        rest = std::move(above);
        if (rest.size() < 3) return;
    }
    // The remainder lies above the last level used; the min keeps the index in range when there
    // are more levels than the bands can take.
    if (FlatMesh* top = bands[std::min(levels.size(), bands.size() - 1)]) top->Fan(rest);
}

}  // namespace dm::models
