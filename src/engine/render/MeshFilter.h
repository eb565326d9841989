#pragma once
// Which mesh an object shows. Data only: a renderer, when there is one, draws it with the
// object's MeshRenderer; headless runs keep the reference so the game can swap and read it.

#include <memory>

#include "core/Component.h"
#include "math/Mesh.h"

namespace dm {

class MeshFilter : public CopyableComponent<MeshFilter> {
public:
    // Shared: copies of an object show the same mesh until one is given its own (a dented hull).
    std::shared_ptr<Mesh> mesh;
};

}  // namespace dm
