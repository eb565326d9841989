#pragma once
// Makes the depth tables from the ship models themselves: a template is built off stage and
// never woken, and the z range of every part of both its hull models is measured. Nothing is
// typed in by hand, so a changed model can never disagree with its table.

#include <cstddef>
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

    // Gives Z_Parent_GO one slot per template, in order, each table measured the first time it
    // is asked for (Z_Parent::TableFor): a template whose ship never sails this run costs
    // nothing, and a level started in the very frame the game starts still finds its table.
    void ZSet(const std::vector<Template>& shipTemplates);

    // Measures the table of template `templateInd` into its slot.
    Z_Array* ZSetOne(std::size_t templateInd);

    // The range of every model part under `setMesh`, in enumeration order; the model sits as
    // in its template, so its world z is the ship's own.
    static void ZValuesSet(const GameObject& setMesh, std::vector<ZRange>& z_values);

private:
    std::vector<Template> templates_;
};

}  // namespace dm
