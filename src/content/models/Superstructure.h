#pragma once
// Everything that stands on the deck, from a ShipPlan: houses with their window bands, the
// wheelhouse and its wings, funnels in their livery, masts, boats, hatches, cranes, gun
// turrets, container stacks and a tanker's pipe runs.

#include "content/models/HullForm.h"
#include "content/models/ModelKit.h"
#include "content/models/Parts.h"
#include "content/models/ShipModel.h"
#include "content/models/ShipPlan.h"

namespace dm::models {

void BuildSuperstructure(Parts& parts, const ShipPlan& plan, const HullForm& form, Detail detail,
                         Rng& rng);

// The height of the wheelhouse roof.
float BridgeRoofY(const Bridge& bridge);

}  // namespace dm::models
