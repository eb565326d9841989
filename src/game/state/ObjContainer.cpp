/*
 * Wakes the scene registry, from Awake only if a GameManager exists, and starts the waves unless
 * its isPC is set.
 */
#include "game/state/ObjContainer.h"

#include "core/GameObject.h"
#include "game/state/GameManager.h"

namespace dm {

void ObjContainer::Awake() {
    if (GameManager::instance() && !isAwake) ObjAwake();
}

void ObjContainer::ObjAwake() {
    isAwake = true;
    GameManager* gm = GameManager::instance();
    const bool isPC = gm && gm->isPC;
    if (!isPC && waveGenerator) waveGenerator->SetActive(true);
}

}  // namespace dm
