#include "game/bridge/EngineRoom.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "game/bridge/BridgeCommon.h"
#include "game/bridge/TitanicTelegraph.h"
#include "ui/Image.h"

namespace dm {

void EngineRoom::Update() {
    // Only the active liner pan counts: ships of other kinds leave it asleep.
    if (!telegraph) telegraph = world().FindObjectOfType<TitanicTelegraph>();
    const TitanicTelegraph* t = telegraph.get();
    if (!t || propInd < 0 || propInd >= TitanicTelegraph::kEntries) return;
    const ui::Image* dial = t->propeller[propInd].get();
    if (!dial) return;
    angleBase = bridge::ScreenAngle(dial->gameObject());
    Animate();
}

}  // namespace dm
