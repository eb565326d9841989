// Pause, the time multiplier, and leaving the level.

#include <string>

#include "audio/AudioListener.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "game/state/Prefs.h"
#include "ui/Text.h"

namespace dm {

namespace {

constexpr int kMenuScene = 0;
constexpr int kSandboxScene = 2;

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void GameDisp::GamePause() {
    Show(exitButton, false);
    // A ship going down is not paused: the sequence plays out. A finished level's clock is
    // stopped already, and resuming from a pause over its result would start it again.
    if (isEnd) return;
    if (const GameObject* done = completePan.get(); done && done->activeSelf()) return;
    Time::SetTimeScale(0);
    AudioListener::SetMasterVolume(0);
    Show(pausePan, true);
}

void GameDisp::NoPause() {
    Show(exitButton, true);
    if (timeInd >= 0 && static_cast<std::size_t>(timeInd) < timeValue.size()) {
        Time::SetTimeScale(static_cast<float>(timeValue[static_cast<std::size_t>(timeInd)]));
    } else {
        Time::SetTimeScale(1);
    }
    AudioListener::SetMasterVolume(Prefs::Get(keys::kVolumeSetting));
    Show(pausePan, false);
}

void GameDisp::TimeScale() {
    if (timeValue.empty()) return;
    timeInd = (timeInd + 1) % static_cast<std::int32_t>(timeValue.size());
    if (timeInd < 0) timeInd = 0;
    const std::int32_t multiplier = timeValue[static_cast<std::size_t>(timeInd)];
    Time::SetTimeScale(static_cast<float>(multiplier));
    if (ui::Text* caption = timeText.get()) caption->text = std::to_string(multiplier) + "X";
}

void GameDisp::Replay() {
    Show(loadPan, true);
    world().LoadScene(world().activeScene());
}

void GameDisp::NextLevel() {
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    Show(loadPan, true);
    gm->levelDiff += 1;
    gm->LoadGameScene();
}

void GameDisp::ExitGame() {
    const GameManager* gm = GameManager::instance();
    world().LoadScene(gm && gm->isSandBox ? kSandboxScene : kMenuScene);
}

}  // namespace dm
