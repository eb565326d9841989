#pragma once
// The depth tables of every ship template, in template order; the game-state object keeps one
// for the whole run (GameManager::z_Parent).

#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "game/ship/Z_Array.h"

namespace dm {

class Z_Parent : public Component {
public:
    std::vector<Ref<Z_Array>> z_Arrays;

    // The table of template `templateInd`; nullptr when there is none (yet).
    const Z_Array* TableFor(int templateInd) const {
        if (templateInd < 0 || static_cast<std::size_t>(templateInd) >= z_Arrays.size())
            return nullptr;
        return z_Arrays[static_cast<std::size_t>(templateInd)].get();
    }
};

}  // namespace dm
