#pragma once
// A square grid of S × S cells in the xz plane, built once after creation: (S + 1)² points
// `m_Width` apart across and `m_Length` apart along, each with its texture coordinate, and
// the mesh its normals. The grid is left to whoever takes `mesh`; no object is given it.

#include <cstdint>
#include <memory>

#include "core/Component.h"
#include "math/MeshBuilder.h"

namespace dm {

class Mesh;

class PlaneBuilder : public Component {
public:
    std::int32_t m_SegmentCount = 10;  // S
    std::int32_t m_StepCount = 10;  // T: the vertices of a row, less one (the layout wants T = S)
    float m_Length = 1;
    float m_Width = 1;

    std::shared_ptr<Mesh> mesh;  // the grid, once built

    // Appends one vertex and its texture coordinate; with `buildTriangles`, also the two
    // triangles closing the cell whose far corner it is.
    void BuildQuadForGrid(MeshBuilder& builder, const Vec3& position, const Vec2& uv,
                          bool buildTriangles) const;
    std::shared_ptr<Mesh> Build() const;

    void Awake() override;
};

}  // namespace dm
