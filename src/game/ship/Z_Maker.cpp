/*
 * Measures how far each part of a ship's hull models reaches along the ship, keeping one table per
 * template. ZSet has to run first: it stores the templates, empties the slots and links the parent
 * to this maker. TableFor then answers from a filled slot, or has ZSetOne build a temporary ship
 * and measure it through ZValuesSet.
 */
#include "game/ship/Z_Maker.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "game/ship/HullMeshes.h"
#include "game/ship/ShipNew.h"
#include "game/ship/Z_Parent.h"
#include "render/MeshFilter.h"

namespace dm {

namespace {
// Start values for the min and max below, which work while z stays between them; a part without
// vertices keeps 1000 to -1000, an inverted range.
constexpr int kNoLowest = 1000, kNoHighest = -1000;
}

void Z_Maker::ZSet(const std::vector<Template>& shipTemplates) {
    Z_Parent* parent = Z_Parent_GO.get();
    if (!parent) return;
    templates_ = shipTemplates;
    parent->z_Arrays.assign(templates_.size(), nullptr);
    parent->maker = this;
}

Z_Array* Z_Maker::ZSetOne(std::size_t templateInd) {
    Z_Parent* parent = Z_Parent_GO.get();
    if (!parent || templateInd >= templates_.size() || templateInd >= parent->z_Arrays.size())
        return nullptr;
    GameObject& table = world().CreateObject("Z_Array", &parent->transform());
    Z_Array& z = table.AddComponent<Z_Array>();
    parent->z_Arrays[templateInd] = &z;
    // Built but never placed or woken: the ship stands at the origin, unturned, and never
    // sets itself up.
    GameObject& ship = templates_[templateInd].Build(world());
    if (const ShipNew* s = ship.GetComponent<ShipNew>()) {
        if (s->shipMesh) ZValuesSet(*s->shipMesh, z.z_values_low);
        if (s->shipMeshPC) ZValuesSet(*s->shipMeshPC, z.z_values_high);
    }
    world().DestroyImmediate(ship);
    return &z;
}

const Z_Array* Z_Parent::TableFor(int templateInd) {
    if (templateInd < 0 || static_cast<std::size_t>(templateInd) >= z_Arrays.size()) return nullptr;
    const auto i = static_cast<std::size_t>(templateInd);
    if (const Z_Array* made = z_Arrays[i].get()) return made;
    Z_Maker* m = maker.get();
    return m ? m->ZSetOne(i) : nullptr;
}

void Z_Maker::ZValuesSet(const GameObject& setMesh, std::vector<ZRange>& z_values) {
    z_values.clear();
    for (const MeshFilter* part : MeshPartsOf(setMesh)) {
        ZRange range{kNoLowest, kNoHighest};
        if (part->mesh) {
            const Mat4 toWorld = part->transform().localToWorldMatrix();
            for (const Vec3& v : part->mesh->vertices()) {
                // The cast drops the fraction, so vertices from -12.7 to 8.9 give -12 to 8, short
                // of the true ends by less than a metre.
                const int z = static_cast<int>(Vec3(toWorld * Vec4(v, 1)).z);
                range.x = std::min(range.x, z);
                range.y = std::max(range.y, z);
            }
        }
        // Pushed even when the part has no mesh, so index i stays the i-th enumerated part.
        z_values.push_back(range);
    }
}

}  // namespace dm
