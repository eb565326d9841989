#include "game/level/TurnPrompt.h"

#include "core/GameObject.h"
#include "core/Singleton.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"

namespace dm {

void TurnPrompt::Awake() {
    if (!KeepOnlyFirstAcrossLoads(*this, [](const TurnPrompt& other) { return other.registered_; }))
        return;
    registered_ = true;
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void TurnPrompt::Update() {
    const ui::Canvas* canvas = GetComponent<ui::Canvas>();
    if (!canvas) return;
    const bool upright = IsUpright(canvas->screenSize);
    if (upright != shown_) Show(upright);
}

void TurnPrompt::Show(bool upright) {
    shown_ = upright;
    if (GameObject* p = panel.get()) p->SetActive(upright);
    if (!upright) return;
    // A finger on a control as the screen turns lets go of it.
    if (auto* events = world().Service<ui::EventSystem>()) events->CancelAll();
    // A decided level has its own panel up and its clock stopped, or running out its end.
    GameDisp* display = world().FindObjectOfType<GameDisp>();
    if (display && display->isLevel && !display->offGame) display->GamePause();
}

}  // namespace dm
