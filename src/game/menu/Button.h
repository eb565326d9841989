#pragma once
// One level button of the menu's level pages. The menu fills its texts and opens or closes it;
// a press on a closed level does nothing.

#include <cstdint>

#include "core/Component.h"
#include "core/Object.h"

namespace dm {

class MenuMgr;
namespace ui {
class Text;
}

class Button : public Component {
public:
    std::int32_t buttonID = 0;  // level index 0..59 within the ship and kind
    Ref<ui::Text> levelText;
    Ref<ui::Text> percentText;
    Ref<GameObject> lockMark;  // shown while the level is still closed
    bool isActive = false;  // the level may be played
    Ref<MenuMgr> menuMgr;
    bool isTerrain = false;

    void ButtonClick();

    void Awake() override;
};

}  // namespace dm
