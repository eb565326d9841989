#include "game/ship/HullMeshes.h"

#include <memory>

#include "core/GameObject.h"
#include "math/Mesh.h"
#include "render/MeshFilter.h"

namespace dm {

std::vector<MeshFilter*> MeshPartsOf(const GameObject& model) {
    return model.GetComponentsInChildren<MeshFilter>(true);
}

Mesh* OwnMeshes::Writable(MeshFilter& part) {
    if (!part.mesh) return nullptr;
    if (!moved_.contains(part.mesh.get())) {
        part.mesh = std::make_shared<Mesh>(*part.mesh);
        moved_[part.mesh.get()].assign(part.mesh->vertexCount(), 0);
    }
    return part.mesh.get();
}

void OwnMeshes::MarkMoved(const Mesh& mesh, std::size_t index) {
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
