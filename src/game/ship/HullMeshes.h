#pragma once
// The hull models' parts as the damage code sees them, and the ship's own copies of them.
// A template's copies may share one mesh between them (an object copy shares its meshes until
// one is given its own), so a ship never writes into a mesh it has not made its own: a dent on
// one ship must not show on every ship of its kind, nor on a level played after it.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "math/Types.h"

namespace dm {

class GameObject;
class Mesh;
class MeshFilter;

// Every model part under `model`, hidden ones too, in the order the tree enumerates them.
std::vector<MeshFilter*> MeshPartsOf(const GameObject& model);

// Where the model itself is nearest a world point, in world coordinates. The colliders are
// boxes, so a contact can lie metres off a hull that curves in at its ends; the dent belongs
// where the model would have been touched.
struct SurfacePoint {
    bool found = false;
    Vec3 point{0, 0, 0};   // on a triangle of the nearest part (a vertex, for a part without)
    Vec3 vertex{0, 0, 0};  // the model vertex nearest `point`: where the smallest dent shows
};
SurfacePoint NearestSurfacePoint(const std::vector<MeshFilter*>& parts, const Vec3& world);

class OwnMeshes {
public:
    // The part's mesh, replaced by this ship's own copy the first time it is written to;
    // nullptr when the part shows no mesh.
    Mesh* Writable(MeshFilter& part);
    // Vertex `index` of an own mesh moved; each vertex is counted once.
    void MarkMoved(const Mesh& mesh, std::size_t index);
    // Vertices moved by dents since the ship was made.
    std::size_t movedCount() const { return movedCount_; }

private:
    std::unordered_map<const Mesh*, std::vector<std::uint8_t>> moved_;
    std::size_t movedCount_ = 0;
};

}  // namespace dm
