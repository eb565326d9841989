#pragma once
// The kit every procedural model is cut from: flat-shaded triangles gathered per paint, a few
// solids (box, prism, frustum, ellipsoid, swept profile), and a private random stream so that
// building a model never moves the game's own generator.
//
// Winding follows Mesh: clockwise seen from the front, so cross(b - a, c - a) is the outward
// normal. Every vertex belongs to one triangle and carries that triangle's normal, which keeps
// edges hard however the renderer interpolates.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "math/MeshBuilder.h"
#include "math/Types.h"

namespace dm {
class Mesh;
}

namespace dm::models {

// A small counter-based generator: the same seed gives the same model on every machine.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    std::uint32_t Bits();
    float Next();                   // [0, 1)
    float Range(float a, float b);  // [a, b)
    int Below(int n);               // [0, n); 0 when n <= 0

private:
    std::uint64_t state_;
};

// Where a solid is put: local points are rotated, then moved.
struct Place {
    Vec3 origin{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 operator()(const Vec3& p) const { return origin + rotation * p; }
    Vec3 Direction(const Vec3& d) const { return rotation * d; }
    // A place inside this one.
    Place Then(const Place& inner) const {
        return {(*this)(inner.origin), rotation * inner.rotation};
    }
};

Quat Yaw(float degrees);    // about +y: +z turns toward +x
Quat Pitch(float degrees);  // about +x: +z turns toward -y
Quat Roll(float degrees);   // about +z

// Triangles of one material.
class FlatMesh {
public:
    // Clockwise seen from the front. Slivers with no area are dropped.
    void Tri(const Vec3& a, const Vec3& b, const Vec3& c);
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
    // A convex ring, clockwise seen from the front, as a fan.
    void Fan(std::span<const Vec3> ring);
    // As Tri / Quad, but turned so that the face looks away from `inside`: for the faces of a
    // convex solid whose centre is known, where working out each winding by hand is error-prone.
    void TriOut(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& inside);
    void QuadOut(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& inside);
    // The whole ring flipped when it faces `inside`.
    void FanOut(std::span<const Vec3> ring, const Vec3& inside);

    void Append(const FlatMesh& other);
    std::size_t triangleCount() const { return data_.indices.size() / 3; }
    bool empty() const { return data_.indices.empty(); }
    const MeshBuilder& data() const { return data_; }
    std::shared_ptr<Mesh> ToMesh() const;

private:
    MeshBuilder data_;
};

// ----- solids, each closed and wound outward

void Box(FlatMesh& m, const Vec3& center, const Vec3& half, const Place& at = {});
// A box whose top face is shifted and scaled: a raked, tapering block (superstructure fronts,
// funnel casings). `topShift` moves the top face in (x, z); `topScale` scales it about its centre.
void TaperedBox(FlatMesh& m, const Vec3& center, const Vec3& half, Vec2 topShift, Vec2 topScale,
                const Place& at = {});
// An outline in the (x, z) plane, convex, extruded from y0 to y1; the top may be shifted.
void Prism(FlatMesh& m, std::span<const Vec2> outline, float y0, float y1, Vec2 topShift = {0, 0},
           const Place& at = {});
// A frustum from a to b; a radius of 0 makes a cone. Caps close the ends that have a radius.
void Frustum(FlatMesh& m, const Vec3& a, const Vec3& b, float ra, float rb, int sides,
             const Place& at = {});
void Ellipsoid(FlatMesh& m, const Vec3& center, const Vec3& radii, int rings, int segments,
               const Place& at = {});
// A convex profile (in the path's side/up plane) swept along a path, capped at both ends.
// `up` is the world direction the profile's y follows.
void Sweep(FlatMesh& m, std::span<const Vec3> path, std::span<const Vec2> profile, const Vec3& up,
           const Place& at = {});

// An ellipse outline of `n` points, radii rx (x) and rz (z).
std::vector<Vec2> EllipseOutline(float rx, float rz, int n);
// A rectangle with its corners cut by `chamfer` (0: square corners).
std::vector<Vec2> RoundedRect(float halfX, float zAft, float zFwd, float chamferFwd,
                              float chamferAft);

// Cuts a triangle by the horizontal planes y = levels[i] (ascending) and hands each piece to the
// band it lies in: bands[0] below levels[0], bands[i] between levels[i - 1] and levels[i], the last
// above every level. Neighbouring triangles cut their shared edge at the same points, so a
// closed surface stays closed across the bands.
void SplitByHeight(const Vec3& a, const Vec3& b, const Vec3& c, std::span<const float> levels,
                   std::span<FlatMesh* const> bands);

}  // namespace dm::models
