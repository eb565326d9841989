#pragma once
// The depth tables of every ship template, in template order; the game-state object keeps one
// for the whole run (GameManager::z_Parent). A table is measured the first time a ship of its
// template asks for it (Z_Maker), so a run pays only for the ships it sails.

#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "game/ship/Z_Array.h"

namespace dm {

class Z_Maker;

class Z_Parent : public Component {
public:
    std::vector<Ref<Z_Array>> z_Arrays;  // one slot per template; empty until first asked for
    Ref<Z_Maker> maker;                  // measures a slot's table; set by Z_Maker::ZSet

    // The table of template `templateInd`, measured now if it has not been yet; nullptr when
    // there is no such template.
    const Z_Array* TableFor(int templateInd);
};

}  // namespace dm
