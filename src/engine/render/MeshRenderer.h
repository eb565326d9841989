#pragma once
// How an object's mesh is drawn: one material per submesh. Data only: materials hold their
// parameters whether or not a renderer ever reads them, so tests check what would be drawn.
// Drawing is switched with the component's own enabled flag.

#include <utility>
#include <vector>

#include "core/Component.h"
#include "render/Material.h"

namespace dm {

class MeshRenderer : public CopyableComponent<MeshRenderer> {
public:
    std::vector<MaterialRef> materials;

    // The first material, the one a single-submesh mesh is drawn with; nullptr when none.
    MaterialRef sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    void SetSharedMaterial(MaterialRef material) {
        if (materials.empty()) {
            materials.push_back(std::move(material));
        } else {
            materials.front() = std::move(material);
        }
    }
};

}  // namespace dm
