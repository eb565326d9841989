/*
 * Appends triangles as flat index triples and makes a fresh mesh on each call, leaving the
 * builder's lists unchanged.
 */
#include "math/MeshBuilder.h"

#include "math/Mesh.h"

namespace dm {

void MeshBuilder::AddTriangle(std::int32_t i0, std::int32_t i1, std::int32_t i2) {
    indices.push_back(i0);
    indices.push_back(i1);
    indices.push_back(i2);
}

std::shared_ptr<Mesh> MeshBuilder::CreateMesh() const {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetTriangles(indices);
    // Three normals for four vertices are left out; with no vertices, an empty list matches and is
    // still set.
    if (normals.size() == vertices.size()) mesh->SetNormals(normals);
    if (uvs.size() == vertices.size()) mesh->SetUV(uvs);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace dm
