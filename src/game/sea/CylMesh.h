#pragma once
// A curved band: a quarter-and-a-half turn of a unit cylinder, one unit high, from -67.5° to
// +67.5° in steps of 22.5°, built once after creation and shown by the object's mesh filter
// when it has one.

#include <memory>

#include "core/Component.h"
#include "math/MeshBuilder.h"

namespace dm {

class Mesh;

class CylMesh : public Component {
public:
    MeshBuilder meshBuilder;     // made afresh at start
    std::shared_ptr<Mesh> mesh;  // the band, once built

    // Appends one vertex; with `buildTriangles`, also the two triangles joining this pair of
    // vertices to the pair before.
    void BuildQuadForGrid(MeshBuilder& builder, const Vec3& position, bool buildTriangles) const;
    std::shared_ptr<Mesh> Build();

    void Awake() override;
};

}  // namespace dm
