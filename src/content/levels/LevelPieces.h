#pragma once
// The fifteen hand-made harbours of the open-sea levels, easiest first. Each is a template
// holding its berth ("BaseLevel", where the mooring gate goes) and, where the way in is not
// straight, "DistPoint", the harbour mouth the start distance is measured through.
//
// Laid out north of the departure line (z = 0) with the mouth to the south, so a ship coming
// up from the start finds the way in ahead. The berthing side of each piece is the one the
// level builder expects of it: a piece berthing starboard side to has its quay to the east of
// the berth, one berthing port side to has it to the west.

#include <vector>

#include "core/Template.h"

namespace dm::content {

std::vector<Template> LevelPieces();

}  // namespace dm::content
