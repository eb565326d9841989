#pragma once
// The in-level director: titles, completion, failure, pause and the instruments. For now it
// holds what the ship and the bridge controls exchange through it; the level flow fills in
// the rest.

#include <array>

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "render/Material.h"

namespace dm {

class GameObject;
class ShipNew;
namespace ui {
class Rect;
class Slider;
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
};

}  // namespace dm
