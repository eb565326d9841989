#pragma once
// The harbour tug of the mooring levels: its model, a floating body a unit in mass (the tug
// scales itself to the ship it is sent to), the spring line from its bow, the drawn cable,
// the funnel smoke, the propeller wash and the bell.

#include "core/Template.h"

namespace dm::content {

inline constexpr float kTugLength = 24;

// The master (blue) tug or the other (yellow) one.
Template TugTemplate(bool isMaster);

}  // namespace dm::content
