/*
 * Keeps the fixed list of ships and turns it into templates in the same order, so a position in
 * one is the same position in the other.
 */
#include "content/ShipRoster.h"

#include <string>

#include "core/GameObject.h"
#include "core/World.h"

namespace dm::content {

const std::vector<ShipEntry>& ShipRoster() {
    // Built on the first call and kept for the whole run, so references to it stay valid.
    static const std::vector<ShipEntry> roster = {
        {"Wren", "single-screw steam coaster"},
        {"Heron", "twin-screw steam ferry"},
        {"Sovereign", "three-shaft express liner"},
        {"Marlin", "classic motor yacht"},
        {"Pelican", "coastal freighter"},
        {"Fulmar", "container feeder"},
        {"Petrel", "pilot launch"},
        {"Gannet", "ro-ro ferry"},
        {"Tern", "offshore supply vessel"},
        {"Aurora", "cruise ship"},
        {"Kittiwake", "double-ended ferry"},
        {"Skua", "triple-screw patrol ship"},
        {"Meridian", "four-funnel express liner"},
        {"Dauntless", "four-shaft battleship"},
        {"Albatross", "four-screw ocean liner"},
        {"Leviathan", "very large crude carrier"},
    };
    return roster;
}

std::vector<Template> ShipTemplates() {
    std::vector<Template> templates;
    for (const ShipEntry& ship : ShipRoster()) {
        const std::string name(ship.name);
        // The name is captured by copy, because the template may run long after this loop's
        // variable is gone.
        templates.emplace_back(name, [name](World& w) -> GameObject& {
            GameObject& o = w.CreateObject(name);
            o.tag = "Ship";
            return o;
        });
    }
    return templates;
}

}  // namespace dm::content
