#pragma once
// The player's ships, in menu order. Each is a template; ship i opens after 10 × i − 20
// passed levels, so the easy small ships come early within each band of kinds.

#include <string_view>
#include <vector>

#include "core/Template.h"

namespace dm::content {

struct ShipEntry {
    std::string_view name;
    std::string_view kind;
};

const std::vector<ShipEntry>& ShipRoster();

// Templates for every roster ship. Until the ship's model and dynamics are wired in, a
// template builds a bare named object.
std::vector<Template> ShipTemplates();

}  // namespace dm::content
