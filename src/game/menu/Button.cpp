/*
 * On waking, looks up the menu manager by its object name; a press on an open level then stores
 * the level's index in the game state, shows the loading panel and loads the game scene.
 */
#include "game/menu/Button.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "game/menu/MenuMgr.h"
#include "game/state/GameManager.h"

namespace dm {

void Button::Awake() {
    if (GameObject* manager = world().Find(MenuMgr::kObjectName)) {
        menuMgr = manager->GetComponent<MenuMgr>();
    }
}

void Button::ButtonClick() {
    if (!isActive) return;  // not yet unlocked by play
    MenuMgr* menu = menuMgr.get();
    GameManager* gm = GameManager::instance();
    if (!menu || !gm) return;
    menu->PlayClick();
    gm->levelDiff = buttonID;
    if (GameObject* cover = menu->loadingPanel.get()) cover->SetActive(true);
    gm->LoadGameScene();
}

}  // namespace dm
