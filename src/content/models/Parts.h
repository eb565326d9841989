#pragma once
// A model is gathered as one flat mesh per paint and emitted as one child object per paint,
// named after it, each with a single-material renderer. The names are what the rest of the
// game finds parts by: the night swap looks for "Windows" and "Portholes" again in the
// high-detail copy, the deformation walks every part.

#include <array>
#include <cstdint>
#include <string_view>

#include "content/models/ModelKit.h"
#include "render/Material.h"

namespace dm {
class GameObject;
class MeshRenderer;
class World;
}  // namespace dm

namespace dm::models {

enum class Paint : std::uint8_t {
    Hull,     // topsides
    BootTop,  // the stripe at the waterline
    Bottom,   // antifouling
    Deck,
    House,      // superstructure
    Windows,    // superstructure glass: the night swap's first renderer
    Portholes,  // hull glass: its second
    Funnel,
    FunnelTop,
    FunnelBand,
    Fittings,  // masts, winches, anchors, gun barrels: dark steel
    Metal,     // bare grey steel
    Rails,
    Boats,
    Wood,
    Hatches,
    Cranes,
    Accent,  // a kind's own colour: a pilot house roof, a ferry's stripe
    Cargo0,
    Cargo1,
    Cargo2,
    Cargo3,
    Cargo4,
    Count
};
inline constexpr int kPaintCount = static_cast<int>(Paint::Count);

std::string_view PaintName(Paint p);

// The materials of one model, one per paint.
using PaintBox = std::array<MaterialRef, kPaintCount>;

class Parts {
public:
    FlatMesh& operator[](Paint p) { return meshes_[static_cast<std::size_t>(p)]; }
    const FlatMesh& operator[](Paint p) const { return meshes_[static_cast<std::size_t>(p)]; }
    std::size_t triangleCount() const;

    // One child of `root` per paint that holds any triangle, in paint order.
    // Returns the renderers by paint; nullptr where a paint stayed empty.
    std::array<MeshRenderer*, kPaintCount> Emit(World& world, GameObject& root,
                                                const PaintBox& materials) const;

private:
    std::array<FlatMesh, kPaintCount> meshes_;
};

// A child of `parent` showing `mesh` with `material`.
GameObject& MeshObject(World& world, GameObject& parent, std::string_view name,
                       const FlatMesh& mesh, MaterialRef material);

}  // namespace dm::models
