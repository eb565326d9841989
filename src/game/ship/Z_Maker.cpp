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
constexpr int kNoLowest = 1000, kNoHighest = -1000;
}

void Z_Maker::ZSet(const std::vector<Template>& shipTemplates) {
    Z_Parent* parent = Z_Parent_GO.get();
    if (!parent) return;
    parent->z_Arrays.assign(shipTemplates.size(), nullptr);
    for (std::size_t i = 0; i < shipTemplates.size(); ++i) {
        GameObject& table = world().CreateObject("Z_Array", &parent->transform());
        Z_Array& z = table.AddComponent<Z_Array>();
        parent->z_Arrays[i] = &z;
        // Built but never placed or woken: the ship stands at the origin, unturned, and never
        // sets itself up.
        GameObject& ship = shipTemplates[i].Build(world());
        if (const ShipNew* s = ship.GetComponent<ShipNew>()) {
            if (s->shipMesh) ZValuesSet(*s->shipMesh, z.z_values_low);
            if (s->shipMeshPC) ZValuesSet(*s->shipMeshPC, z.z_values_high);
        }
        world().DestroyImmediate(ship);
    }
}

void Z_Maker::ZValuesSet(const GameObject& setMesh, std::vector<ZRange>& z_values) {
    z_values.clear();
    for (const MeshFilter* part : MeshPartsOf(setMesh)) {
        ZRange range{kNoLowest, kNoHighest};
        if (part->mesh) {
            const Mat4 toWorld = part->transform().localToWorldMatrix();
            for (const Vec3& v : part->mesh->vertices()) {
                const int z = static_cast<int>(Vec3(toWorld * Vec4(v, 1)).z);
                range.x = std::min(range.x, z);
                range.y = std::max(range.y, z);
            }
        }
        z_values.push_back(range);
    }
}

}  // namespace dm
