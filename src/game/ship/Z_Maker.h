#pragma once
// Makes the depth tables from the ship models themselves: each template is built once, off
// stage and never woken, and the z range of every part of both its hull models is measured.
// Nothing is typed in by hand, so a changed model can never disagree with its table.

#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Template.h"
#include "game/ship/Z_Array.h"

namespace dm {

class GameObject;
class Z_Parent;

class Z_Maker : public Component {
public:
    Ref<Z_Parent> Z_Parent_GO;

    // Fills Z_Parent_GO with one table per template, in order. Runs at once: a level may be
    // started in the very frame the game starts.
    void ZSet(const std::vector<Template>& shipTemplates);

    // The range of every model part under `setMesh`, in enumeration order; the model sits as
    // in its template, so its world z is the ship's own.
    static void ZValuesSet(const GameObject& setMesh, std::vector<ZRange>& z_values);
};

}  // namespace dm
