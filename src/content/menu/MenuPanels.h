#pragma once
// The main menu's panels at the reference resolution (1280 × 720, wider screens show more at
// the sides): the ship panel with its open and closed faces, three level pages, settings, the
// advert-consent question and the loading cover. Every control calls its operation on `menu`,
// and every panel, text, slider and picture the menu works is set on it.

namespace dm {
class MenuMgr;
class World;
namespace ui {
class Rect;
}
}  // namespace dm

namespace dm::content {

void BuildMenuPanels(World& world, MenuMgr& menu, ui::Rect& canvas);

}  // namespace dm::content
