#pragma once
// The hull itself: the shell lofted through the sections of a HullForm and painted in bands at
// the waterline (antifouling, boot-top, topsides), the transom, the deck with its crown, the
// forward bulwark, a bulb or a skeg where the kind has one, the rows of portholes and, in the
// high-detail model, the deck rails.

#include "content/models/HullForm.h"
#include "content/models/Parts.h"
#include "content/models/ShipModel.h"
#include "content/models/ShipStyle.h"

namespace dm::models {

// Heights of the boot-top stripe's lower and upper edges.
struct Waterline {
    float low, high;
};
Waterline BootTop(const HullForm& form);

void BuildHull(Parts& parts, const HullForm& form, const HullShape& shape, const ShipStyle& style,
               Detail detail);

// Half-breadth of the hull's side at station u and height y above the waterline (y >= 0).
float SideHalfBreadth(const HullForm& form, float u, float y);

}  // namespace dm::models
