#pragma once
// The in-level director: it opens each level with its title, watches the arrival of the first
// two levels, warns when the ship comes in too fast, runs the completion and the failure
// sequences, and handles pause, the time multiplier, replay, next level and exit. It is also
// the hub through which the ship, the controls, the tugs and the goals exchange level state.
//
// The definitions are split by concern: GameDisp.cpp (start, titles, the first-levels monitor,
// the warning), GameDispResults.cpp (completion and saving), GameDispFailure.cpp (the lost
// ship), GameDispPause.cpp (pause, time multiplier, leaving the level) and
// GameDispInstruments.cpp (the readouts, the wind, the map, the thrusters, lights and horn).
//
// The camera rig, the day cycle and the ship's lights are built above this library, so the
// failure sequence reaches them through the hooks below, which the scene wires. An unwired
// hook is skipped, like every absent panel.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class AudioSource;
class Camera;
class GameManager;
class GameObject;
class Indicator;
class ParticleSystem;
class Rigidbody;
class ShipNew;
class Transform;
struct Save;
namespace ui {
class Rect;
class Slider;
class Text;
}  // namespace ui

class GameDisp : public Component {
public:
    static GameDisp* instance();  // through Singleton; nullptr (and a log line) when absent

    // Texts of the level flow.
    static constexpr std::string_view kFaultTitle = "FAULT!";
    static constexpr std::string_view kCompleteTitle = "COMPLETE!";
    static constexpr std::string_view kSlowDownTitle = "SLOW DOWN <1 KT!";
    static constexpr int kResultFontSize = 60;
    static constexpr int kLastLevel = 59;
    static constexpr float kMetresPerMile = 1850;

    bool offGame = false;  // the level is decided
    bool isEnd = false;    // the failure sequence has started

    // Raised once when a level fails: every telegraph and pod control stops.
    Notification<> telegraphFault;

    // Bow and stern thruster sliders; signed settings read by the ship each physics step.
    std::array<Ref<ui::Slider>, 2> thrusterSlider;
    // Wind direction relative to the ship: the local rotation of this dial about the screen
    // normal, in degrees.
    Ref<ui::Rect> windBase;

    // Panels that the ship's set-up moves or shows to suit its controls.
    Ref<ui::Rect> rudderPan, movedButton, mapMask, tugSlidersAssy;
    Ref<GameObject> tugStartTrigger, portSide, stbdSide;
    Ref<GameObject> tugOffButton;  // releases the tugs of a departure, once both are fast
    Ref<ui::Rect> target;  // the target marker, sized to the ship

    Ref<ShipNew> ship;

    // The wind's current direction as sine and cosine; the ship's smoke leans with it.
    float realWindSin = 0, realWindCos = 1;
    // The lit-window material the ships wear at night.
    MaterialRef nightBritannic;

    // Wind angle of the dial, degrees; 0 when there is no dial.
    float WindAngle() const;

    // ----- what a ship's damage reaches on the display
    // The centre message line; the ship shows "COLLISION!!!" there.
    Ref<ui::Text> titleText;
    // The three collision sounds; a damaging contact plays one when none is sounding.
    std::array<Ref<AudioSource>, 3> collisionSound;
    // The player's damage gauge: five times the ship's flooding, full at failure.
    Ref<ui::Slider> damageSlider;
    // The game-time multipliers of the time button, the one in use, and the button's caption.
    std::vector<std::int32_t> timeValue{1, 2, 4};
    std::int32_t timeInd = 0;
    Ref<ui::Text> timeText;
    // The player's ship is lost. Decides the level once; the failure sequence starts here.
    void ShipCollision();
    // Steps the game-time multiplier to the next one offered, wrapping to the first.
    void TimeScale();

    // ----- what the target gate and the departure line reach on the display
    // The ship's forward speed through the water, m/s; the instruments keep it each frame.
    float v = 0;
    // The slow-down warning is showing.
    bool vCheck = false;
    // The level is won. Decides it once; the completion sequence starts here.
    void Complete();
    // Shows "SLOW DOWN <1 KT!" for a moment, on the real clock.
    void SlowDown();

    // ----- panels and buttons of the level flow; each is skipped while absent
    Ref<GameObject> endPan, completePan, pausePan, loadPan;
    Ref<GameObject> nextButton, exitButton, spotButton, hornButton, sideButton;
    Ref<GameObject> gateBase;  // the mooring gate of the level
    Ref<GameObject> screwPan;  // the propulsion panel; blinks as the ship is lost
    Ref<GameObject> tugBlue, tugYellow;
    Ref<ui::Rect> tugMapBlue, tugMapYellow;  // the tugs' symbols on the map
    Ref<AudioSource> beep, rynda, spark, rudderSound, thrusterSound;
    Ref<Indicator> indicator;  // found at start when not given

    float f1 = 1;              // pitch of the warning beep
    float distSum = 0;         // metres sailed; nautical miles once the level is complete
    Vec3 shipPosOld{0, 0, 0};  // the ship's position at the previous frame
    std::int32_t eff = 0;      // percent, of the completed level
    std::int32_t shipInd = 0;  // copied from the game state at start
    std::string faultText;     // the failure title, "FAULT!" from the start
    bool spotOn = false;       // the search lights are on
    // The scene plays a level: the level's title and the first-levels monitor start. A bare
    // console (a sea trial, a ship on the test bench) leaves it off and shows no titles.
    bool isLevel = false;

    // ----- the instruments, updated every frame (GameDispInstruments.cpp)
    static constexpr float kMapSize = 256;              // map window, units a side
    static constexpr Vec2 kMapShip{128, 75};            // where the ship sits on it
    static constexpr float kMapUnitsPerMetre = 0.128f;  // at kMap 1: 1000 m centre to side
    static constexpr float kMapCameraHeight = 1000;
    static constexpr float kDeadBand = 0.05f;  // thruster settings nearer 0 snap to it

    // The player's ship's body; taken from the ship as it becomes known when not given.
    Ref<Rigidbody> shipBaseRigid;
    // Speed in knots, turn rate in degrees a minute, heading in degrees.
    Ref<ui::Text> tugSpeed, degSec, tugAngle;
    // The wind's mean direction for the level, degrees, and where gusts have turned it now.
    float realWindDirStart = 0, realWindDirCurrent = 0;
    Ref<ui::Rect> windStick;  // the arrow of a strong wind on the dial
    // The heading-up map: its camera looks down on the ship; kMap is the scale (1: 1000 m
    // from the ship to the side edge), one of the zoom steps.
    Ref<Camera> mapCamera;
    float kMap = 1;
    std::array<float, 3> mapZoomValue{2, 1, 0.5f};  // from close in to far out
    std::int32_t mapZoomInd = 1;
    Ref<GameObject> mapMinus, mapPlus;  // the zoom buttons
    Ref<ui::Rect> targetMapImage;       // the goal's symbol on the map
    Vec3 targetTugPos{0, 0, 0};         // the last symbol's object, metres right and ahead
    // Per thruster: the astern and ahead bars, the spinning propeller handle, the foam.
    std::array<Ref<ui::Rect>, 2> sliderRed, sliderGreen, thrusterHandle;
    std::array<Ref<ParticleSystem>, 2> thrusterFoam;
    // The desktop variant leaves the foam to whoever listens, with the slider's number.
    Notification<std::int32_t> thrusterFoamPC;
    Ref<AudioSource> spotSwitch, shipHorn;

    // Bound to on-screen controls.
    void MapZoom(int isMinus);  // +1 from the "-" button (farther out), -1 from "+"
    void ThrusterSliderChange(int sliderID);
    void SpotSwitch();
    void HornPlay();
    void HornStop();
    // Heard from the day cycle: the search-light button is a thing of the night.
    void DaySwitchMethod(bool isDay);
    // The tug controls shut down; nothing while no tugs are wired.
    void TugControlOff();

    // ----- hooks into the parts built above this library, wired by the scene
    // The camera at failure: stop the under-water view, leave the engine-room view and take
    // the engine room out of the view cycle.
    std::function<void()> cameraAtFailure;
    // The day cycle's under-water look, started as the ship goes down.
    std::function<void()> underWaterStart;
    // Toggles the visibility of both search lights.
    std::function<void()> searchLightsToggle;
    // The player's ship's own lights on or off.
    std::function<void(bool)> shipIllumination;
    // The tug controls shut down at failure.
    std::function<void()> tugControlOff;
    // Raised as the tugs are taken out of a level, so they stop following day and night.
    Notification<> tugsRemoved;

    // ----- bound to on-screen buttons
    void GamePause();
    void NoPause();
    void Replay();
    void NextLevel();
    void ExitGame();

    // The ship's own thrusters replace the tugs.
    void TugsSetFalse();
    void TugsAnddGateDelete();

    // Keeps `eff` at this ship and level in `save` when it beats what is there, and writes the
    // whole record under `key` at once. True when something was written.
    bool SaveResults(std::string_view key, Save& save);

    // The arithmetic of a result, in nautical miles to two decimals.
    struct Result {
        float start = 0, passed = 0;
        std::int32_t eff = 0;
    };
    static Result Efficiency(float startMiles, float passedMiles);
    // "START DISTANCE = 0.37NM\nDISTANCE PASSED = 0.52NM\nEFFICIENCY: 0.37/0.52 = 71%"
    static std::string ResultText(const Result& r);

    void Start() override;
    void Update() override;

private:
    void StartInstruments();
    void Instruments();
    void MapCameraFollow(const Transform& frame);
    void WindStep(const Transform& frame);
    void Readouts(const Rigidbody& body);
    void RadarDraw(ui::Rect* dispSymbol, const Transform* dispObject, bool correction);
    void ShipBecomesKnown();
    const Transform* ShipFrame() const;  // the ship, or its body when only that is given
    Routine HornEnd();
    RoutineHandle hornEnd_;
    bool distInMiles_ = false;  // distSum holds the completed level's miles

    Routine FirstLevelDisp();
    Routine StartDisplay();
    Routine DepartureDisplay();
    Routine DistSumReset();
    Routine SlowDownWarning();
    Routine CompleteRoutine();
    Routine EndGame();
    Routine EndBlink();
    void SetTitle(std::string_view text);
    void AfterCompletion();
    void HideForFailure();
};

}  // namespace dm
