#pragma once
// The in-level director: titles, completion, failure, pause and the instruments. For now it
// holds what the ship and the bridge controls exchange through it; the level flow fills in
// the rest.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "render/Material.h"

namespace dm {

class AudioSource;
class GameObject;
class ShipNew;
namespace ui {
class Rect;
class Slider;
class Text;
}  // namespace ui

class GameDisp : public Component {
public:
    static GameDisp* instance();  // through Singleton; nullptr (and a log line) when absent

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
};

}  // namespace dm
