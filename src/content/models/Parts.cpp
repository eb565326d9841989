/*
 * Turns triangles gathered per paint into visible child objects. Emit walks the paints in enum
 * order, skips the empty ones and passes the rest to MeshObject, which builds the object, its
 * filter and its renderer. The paint's number is the one key throughout: it picks the mesh, the
 * material, the name and the slot in the returned array.
 */
#include "content/models/Parts.h"

#include <string>
#include <utility>

#include "core/GameObject.h"
#include "core/World.h"
#include "math/Mesh.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

namespace dm::models {

std::string_view PaintName(Paint p) {
    // Must follow the order of Paint, since the enum value is the index. A missing name would
    // still compile and leave an empty view at the end.
    static constexpr std::string_view kNames[kPaintCount] = {
        "Hull",      "BootTop", "Bottom",    "Deck",       "House",    "Windows",
        "Portholes", "Funnel",  "FunnelTop", "FunnelBand", "Fittings", "Metal",
        "Rails",     "Boats",   "Wood",      "Hatches",    "Cranes",   "Accent",
        "Cargo0",    "Cargo1",  "Cargo2",    "Cargo3",     "Cargo4"};
    const auto i = static_cast<std::size_t>(p);
    // Paint::Count itself, 23, falls outside and gives "Part".
    return i < static_cast<std::size_t>(kPaintCount) ? kNames[i] : "Part";
}

std::size_t Parts::triangleCount() const {
    std::size_t n = 0;
    for (const FlatMesh& m : meshes_)
        n += m.triangleCount();
    return n;
}

std::array<MeshRenderer*, kPaintCount> Parts::Emit(World& world, GameObject& root,
                                                   const PaintBox& materials) const {
    std::array<MeshRenderer*, kPaintCount> renderers{};
    for (int i = 0; i < kPaintCount; ++i) {
        const FlatMesh& mesh = meshes_[static_cast<std::size_t>(i)];
        if (mesh.empty()) continue;
        GameObject& part = MeshObject(world, root, PaintName(static_cast<Paint>(i)), mesh,
                                      materials[static_cast<std::size_t>(i)]);
        renderers[static_cast<std::size_t>(i)] = part.GetComponent<MeshRenderer>();
    }
    return renderers;
}

GameObject& MeshObject(World& world, GameObject& parent, std::string_view name,
                       const FlatMesh& mesh, MaterialRef material) {
    GameObject& o = world.CreateObject(std::string(name), &parent.transform());
    o.AddComponent<MeshFilter>().mesh = mesh.ToMesh();
    o.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
    return o;
}

}  // namespace dm::models
