#pragma once
// The steps of building a ship model, for the builders that add to a ship's parts before
// they are emitted (the tug's fenders).

#include "content/models/Parts.h"
#include "content/models/ShipModel.h"
#include "content/models/ShipStyle.h"

namespace dm::models {

// The materials of every paint of a style.
PaintBox PaintsFor(const ShipStyle& style);
// Hull and superstructure of a sanitized shape, not yet made into objects.
Parts GatherShip(const HullShape& shape, Detail detail);
// One child of `root` per paint; the glass renderers for the night swap.
ShipModelInfo EmitShip(World& world, GameObject& root, const Parts& parts, const PaintBox& paints);

}  // namespace dm::models
