// Completion of a level: the distance sailed against the distance needed, the result on the
// title line, the better score kept, and the completion panel.

#include <algorithm>
#include <string>

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Time.h"
#include "game/level/DecimalText.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/InterstitialController.h"
#include "game/state/Keys.h"
#include "game/state/Save.h"
#include "game/state/SaveRecords.h"
#include "math/MathUtil.h"
#include "ui/Text.h"

namespace dm {

namespace {

constexpr float kInterstitialAbove = 0.2f;  // four completions in five show the advert

}  // namespace

GameDisp::Result GameDisp::Efficiency(float startMiles, float passedMiles) {
    // Both distances to two decimals, in hundredths, so the ratio is exact.
    const int startHundredths = math::nearest(startMiles * 100);
    const int passedHundredths = math::nearest(passedMiles * 100);
    Result r;
    r.start = static_cast<float>(startHundredths) / 100;
    r.passed = static_cast<float>(passedHundredths) / 100;
    // Nothing to sail and nothing sailed (a level without a measured start) is no loss.
    r.eff = passedHundredths > 0
                ? math::nearest(static_cast<double>(startHundredths) * 100 / passedHundredths)
                : 100;
    return r;
}

std::string GameDisp::ResultText(const Result& r) {
    const std::string start = ShortestDecimal(r.start);
    const std::string passed = ShortestDecimal(r.passed);
    return "START DISTANCE = " + start + "NM\nDISTANCE PASSED = " + passed +
           "NM\nEFFICIENCY: " + start + "/" + passed + " = " + std::to_string(r.eff) + "%";
}

void GameDisp::Complete() {
    if (offGame) return;
    StartRoutine(CompleteRoutine());
}

Routine GameDisp::CompleteRoutine() {
    offGame = true;
    GameManager* gm = GameManager::instance();
    const bool departure = gm && gm->departure;
    const bool sandbox = gm && gm->isSandBox;

    // A departure is measured to the line, not to the far end of the hull beyond it.
    float sailed = distSum;
    if (departure) {
        if (const ShipNew* s = ship.get()) sailed -= 0.5f * s->targetLenght;
    }
    const float startMiles = indicator ? indicator->startDistance : 0.f;
    distSum = std::max(sailed / kMetresPerMile, startMiles);
    distInMiles_ = true;
    const Result result = Efficiency(startMiles, distSum);
    eff = result.eff;

    if (AudioSource* bell = rynda.get()) bell->Play();
    SetTitle(kCompleteTitle);
    co_await seconds(1);

    if (!sandbox) {
        if (ui::Text* title = titleText.get()) {
            title->fontSize = kResultFontSize;
            title->text = ResultText(result);
        }
        if (gm) {
            if (departure) {
                SaveResults(keys::kSaveDep, gm->svDep);
            } else {
                SaveResults(keys::kSave, gm->sv);
            }
        }
    }
    co_await seconds(1.5f);

    if (gm && gm->isRobot) {
        gm->RobotNextLevel();
    } else if (Random::value() > kInterstitialAbove && gm && gm->ads) {
        InterstitialController::ShowAtLevelEnd();
    }
    co_await seconds(0.5f);
    AfterCompletion();
}

void GameDisp::AfterCompletion() {
    const GameManager* gm = GameManager::instance();
    if (GameObject* panel = completePan.get()) panel->SetActive(true);
    const bool lastLevel = gm && gm->levelDiff >= kLastLevel;
    const bool sandbox = gm && gm->isSandBox;
    if (GameObject* next = nextButton.get()) next->SetActive(!lastLevel && !sandbox);
    AudioListener::SetMasterVolume(0);
    Time::SetTimeScale(0);
}

bool GameDisp::SaveResults(std::string_view key, Save& save) {
    const GameManager* gm = GameManager::instance();
    if (!gm) return false;
    const std::int32_t level = gm->levelDiff;
    // Out of range, the index would land on another ship's levels.
    if (shipInd < 0 || level < 0 || level >= GameManager::kLevelsPerShip) return false;
    const auto index = static_cast<std::size_t>(shipInd * GameManager::kLevelsPerShip + level);
    // A record shorter than the ship list grows with zeros; what it held stays. What another
    // copy of the game stored meanwhile is merged in, entry by entry.
    return records::StoreBest(key, save, index, eff);
}

}  // namespace dm
