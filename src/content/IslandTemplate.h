#pragma once
// The generated island a level places: land raised by ProcIsland in one of three materials
// (with their night variants), and four cardinal marks round it whose lights flash at night.

#include "core/Template.h"

namespace dm::content {

Template IslandTemplate();

}  // namespace dm::content
