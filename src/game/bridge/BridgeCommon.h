#pragma once
// What every bridge control shares: the order scale of the lever telegraphs, the colours and
// sizes their readouts use, and small helpers for widgets that turn about the screen normal.

#include <functional>

#include "core/Object.h"
#include "core/Routine.h"
#include "math/Types.h"

namespace dm {

class AudioSource;
class Component;
class GameObject;

namespace bridge {

// Order positions: 0 full astern .. 4 stop .. 8 full ahead.
inline constexpr int kOrderCount = 9;
inline constexpr int kFullAstern = 0;
inline constexpr int kStop = 4;
inline constexpr int kFullAhead = 8;

// Hold-to-repeat timing of every stepping button, seconds of game time.
inline constexpr float kFirstRepeatDelay = 0.25f;
inline constexpr float kRepeatInterval = 0.1f;

// Readout colours: grey at stop (or zero), red astern (below zero), green ahead.
inline constexpr Color kStopGrey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color kAsternRed{1, 0, 0, 1};
inline constexpr Color kAheadGreen{0, 1, 0, 1};
// Propeller dials fade from this yellow toward green ahead and red astern.
inline constexpr Color kDialYellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr float kDialFullRpm = 100;
// A dial turns 6 degrees per second for each rpm: one turn a minute per rpm, like the shaft.
inline constexpr float kDialDegreesPerRpmSecond = 6;

// The two "DEAD SLOW" orders next to stop carry the longest names and get the smaller font.
inline constexpr int kOrderFontSmall = 22;
inline constexpr int kOrderFont = 28;

int ClampOrder(int position);
// Grey at 0, red below, green above.
Color SignColor(int value);
Color OrderColor(int position);
int OrderFontSize(int position);
// Handles stand upright at stop and lean 30 degrees per step, clockwise when ahead.
float HandleAngle(int position);
Color DialTint(float rpm);

// Rotation about the screen normal, in [0, 360).
float ScreenAngle(const GameObject& widget);
void SetScreenAngle(GameObject& widget, float degrees);
// Clockwise on screen is a negative turn about the normal.
void TurnClockwise(GameObject& widget, float degrees);

// Holding a telegraph's order button: one step at once with the bell, then another after the
// first delay and at each repeat while the button stays pressed. `telegraph` has `modeID`,
// `isPressed`, `ring` and `ModeChange(propID)`.
template <class Telegraph>
Routine StepWhileHeld(Telegraph& telegraph, int propID, int isAhd);

void PlaySound(const Ref<AudioSource>& source);
void StopSound(const Ref<AudioSource>& source);
void SetPitch(const Ref<AudioSource>& source, float pitch);
void SetVisible(const Ref<GameObject>& object, bool visible);

// Hooks `onFault` to the level director's telegraph-fault event. A scene without a director
// (the menu, a test bench) simply has no fault to hear.
void SubscribeToFault(const Component& owner, std::function<void()> onFault);

template <class Telegraph>
Routine StepWhileHeld(Telegraph& telegraph, int propID, int isAhd) {
    PlaySound(telegraph.ring);
    telegraph.modeID[propID] += isAhd;
    telegraph.ModeChange(propID);
    co_await seconds(kFirstRepeatDelay);
    while (telegraph.isPressed) {
        telegraph.modeID[propID] += isAhd;
        telegraph.ModeChange(propID);
        co_await seconds(kRepeatInterval);
    }
}

}  // namespace bridge
}  // namespace dm
