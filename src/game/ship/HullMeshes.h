#pragma once
// The hull models' parts as the damage code sees them, and the ship's own copies of them.
// A template's copies may share one mesh between them (an object copy shares its meshes until
// one is given its own), so a ship never writes into a mesh it has not made its own: a dent on
// one ship must not show on every ship of its kind, nor on a level played after it.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace dm {

class GameObject;
class Mesh;
class MeshFilter;

// Every model part under `model`, hidden ones too, in the order the tree enumerates them.
std::vector<MeshFilter*> MeshPartsOf(const GameObject& model);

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
