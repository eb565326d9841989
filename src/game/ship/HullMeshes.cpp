/*
 * Finds where a model's surface lies nearest a world point, and gives a ship private copies of the
 * meshes it writes to. MeshPartsOf collects the parts; NearestSurfacePoint orders them by a cheap
 * bounding-sphere distance, then tests triangles part by part until the next sphere is too far to
 * win. OwnMeshes works apart from that search: its map holds a flag per vertex for each copied
 * mesh, and being a key there is what marks a mesh as the ship's own, so Writable must come before
 * MarkMoved.
 */
#include "game/ship/HullMeshes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "math/Mesh.h"
#include "render/MeshFilter.h"

namespace dm {

std::vector<MeshFilter*> MeshPartsOf(const GameObject& model) {
    return model.GetComponentsInChildren<MeshFilter>(true);
}

namespace {

// The point of triangle abc nearest p (by its regions: corners, edges, face).
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc, vb and va are the unscaled weights of c, b and a; one at or below zero puts p beyond the
    // opposite edge. With a=(0,0,0), b=(4,0,0), c=(0,4,0) and p=(1,-2,0), d1=4, d3=-12 and
    // vc=-128, so the result is a + ab * 4/16 = (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // The same triangle with p=(1,1,5) gives va=128, vb=64, vc=64: a quarter of each edge, hence
    // (1,1,0).
    const float denom = va + vb + vc;
    if (!(denom > 0)) return a;  // a triangle with no area: its first corner
    return a + ab * (vb / denom) + ac * (vc / denom);
}

float SquaredDistance(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return glm::dot(d, d);
}

struct Candidate {
    MeshFilter* part;
    Mat4 toWorld;
    float nearest;  // no point of the part lies closer than this
};

// A sphere round the part's bounds, in world space: the least distance any of its points can be.
float LeastDistance(const Mesh& mesh, const Mat4& toWorld, const Vec3& world) {
    const Bounds& b = mesh.bounds();
    const Vec3 centre = Vec3(toWorld * Vec4(b.center, 1));
    const float scale = std::max({glm::length(Vec3(toWorld[0])), glm::length(Vec3(toWorld[1])),
                                  glm::length(Vec3(toWorld[2]))});
    // A centre 10 away with extents of length 3 at scale 2 gives 10 - 6 = 4; a point inside the
    // sphere gives 0.
    return std::max(0.f, glm::length(world - centre) - glm::length(b.extents) * scale);
}

// Turns, moves and scales alike on every axis: distances in its frame are the world's, scaled.
bool IsSimilarity(const Mat4& m, float& scale) {
    constexpr float kTolerance = 1e-4f;
    const Vec3 x(m[0]), y(m[1]), z(m[2]);
    scale = glm::length(x);
    // The negated test turns away NaN as well as zero; a zero scale would leave the caller a
    // matrix it cannot invert.
    if (!(scale > 0)) return false;
    // The dot products below are squared lengths, so the tolerance grows with the squared scale:
    // 0.0004 at scale 2.
    const float tolerance = kTolerance * scale * scale;
    return std::abs(glm::dot(y, y) - scale * scale) < tolerance &&
           std::abs(glm::dot(z, z) - scale * scale) < tolerance &&
           std::abs(glm::dot(x, y)) < tolerance && std::abs(glm::dot(y, z)) < tolerance &&
           std::abs(glm::dot(z, x)) < tolerance &&
           std::abs(m[0][3]) + std::abs(m[1][3]) + std::abs(m[2][3]) < kTolerance;
}

}  // namespace

SurfacePoint NearestSurfacePoint(const std::vector<MeshFilter*>& parts, const Vec3& world) {
    std::vector<Candidate> candidates;
    for (MeshFilter* part : parts) {
        // If nothing passes this test, the result comes back with found still false.
        if (!part || !part->mesh || part->mesh->vertexCount() == 0) continue;
        const Mat4 toWorld = part->transform().localToWorldMatrix();
        candidates.push_back({part, toWorld, LeastDistance(*part->mesh, toWorld, world)});
    }
    // Nearest first, so the parts that cannot beat the best found are never opened.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.nearest < b.nearest; });
    SurfacePoint best;
    float bestD2 = std::numeric_limits<float>::infinity();
    std::vector<Vec3> transformed;
    for (const Candidate& c : candidates) {
        // bestD2 starts infinite, so the first candidate is searched. The sort makes stopping here
        // enough: with bestD2 at 9, a part whose nearest is 4 (squared 16) ends the search, as
        // those after it are no closer.
        if (c.nearest * c.nearest > bestD2) break;
        const Mesh& mesh = *c.part->mesh;
        // A part turned and scaled alike on every axis is searched in its own frame, which
        // spares moving every vertex into the world; any other is moved.
        float scale = 1;
        const bool ownFrame = IsSimilarity(c.toWorld, scale);
        // Takes results back to world space; the identity serves when the vertices were already
        // moved there.
        const Mat4 back = ownFrame ? c.toWorld : Mat4{1};
        const Vec3 p = ownFrame ? Vec3(glm::inverse(c.toWorld) * Vec4(world, 1)) : world;
        const float scale2 = scale * scale;
        if (!ownFrame) {
            transformed.resize(mesh.vertexCount());
            for (std::size_t i = 0; i < mesh.vertexCount(); ++i)
                transformed[i] = Vec3(c.toWorld * Vec4(mesh.vertices()[i], 1));
        }
        const std::vector<Vec3>& v = ownFrame ? mesh.vertices() : transformed;
        const auto consider = [&](const Vec3& onSurface,
                                  std::initializer_list<std::size_t> corners) {
            const float d2 = SquaredDistance(onSurface, p) * scale2;
            // Ties keep the earlier find, and a NaN distance is rejected too.
            if (!(d2 < bestD2)) return;
            bestD2 = d2;
            best.found = true;
            best.point = Vec3(back * Vec4(onSurface, 1));
            float nearestCorner = std::numeric_limits<float>::infinity();
            for (std::size_t k : corners) {
                const float dk = SquaredDistance(v[k], onSurface);
                if (dk < nearestCorner) {
                    nearestCorner = dk;
                    best.vertex = Vec3(back * Vec4(v[k], 1));
                }
            }
        };
        const std::vector<std::int32_t>& tris = mesh.triangles();
        // Without triangles each vertex stands as its own surface, so point and vertex come out
        // equal.
        if (tris.empty()) {
            for (std::size_t i = 0; i < v.size(); ++i)
                consider(v[i], {i});
            continue;
        }
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const auto i0 = static_cast<std::size_t>(tris[t]);
            const auto i1 = static_cast<std::size_t>(tris[t + 1]);
            const auto i2 = static_cast<std::size_t>(tris[t + 2]);
            // A negative index becomes a huge size_t in the casts above, so this one test drops it
            // too.
            if (i0 >= v.size() || i1 >= v.size() || i2 >= v.size()) continue;
            consider(ClosestOnTriangle(p, v[i0], v[i1], v[i2]), {i0, i1, i2});
        }
    }
    return best;
}

Mesh* OwnMeshes::Writable(MeshFilter& part) {
    if (!part.mesh) return nullptr;
    // Two parts sharing a mesh each get their own copy, since only the copy enters the map. The
    // swap makes pointers taken from the part earlier refer to the old mesh.
    if (!moved_.contains(part.mesh.get())) {
        part.mesh = std::make_shared<Mesh>(*part.mesh);
        moved_[part.mesh.get()].assign(part.mesh->vertexCount(), 0);
    }
    return part.mesh.get();
}

void OwnMeshes::MarkMoved(const Mesh& mesh, std::size_t index) {
    // find, not operator[]: inserting a foreign mesh here would make Writable take it for an own
    // one and hand it out uncopied.
    auto it = moved_.find(&mesh);
    if (it == moved_.end()) return;
    std::vector<std::uint8_t>& flags = it->second;
    if (flags.size() <= index) flags.resize(index + 1, 0);
    if (!flags[index]) {
        flags[index] = 1;
        ++movedCount_;
    }
}

}  // namespace dm
