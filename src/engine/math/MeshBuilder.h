#pragma once
// Scratch lists that procedural geometry is appended to before it becomes a Mesh.

#include "math/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dm {

class Mesh;

class MeshBuilder {
public:
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::int32_t> indices;

    void AddTriangle(std::int32_t i0, std::int32_t i1, std::int32_t i2);

    // A new mesh with these vertices and triangles. Normals and uvs go in only when there is
    // exactly one per vertex, since partial lists cannot be matched to vertices. The bounds
    // are computed; normals are not.
    std::shared_ptr<Mesh> CreateMesh() const;
};

}  // namespace dm
