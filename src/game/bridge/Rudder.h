#pragma once
// The helm lever: the player points the lever at an angle, and the actual helm angle, which
// the ship reads every physics step, follows it at the steering gear's limited rate.

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "math/Types.h"

namespace dm {

class AudioSource;
namespace ui {
class Image;
class Rect;
}  // namespace ui

class Rudder : public Component {
public:
    static constexpr float kMaxAngle = 90;
    static constexpr float kRate = 25;          // degrees per second of game time
    static constexpr float kFarCap = 4.95f;     // most a frame may move far from the order
    static constexpr float kNearCap = 1.95f;    // ... and within kNearZone of it
    static constexpr float kNearZone = 5;
    static constexpr float kDeadBand = 2;       // the gear rests this close to the order

    // The scene's one helm (through Singleton); nullptr and a log line when absent.
    static Rudder* instance();

    Vec2 mousePos{0, 0};  // last pointer position, screen pixels
    Vec2 localPos{0, 0};  // the same point in the steering panel's space
    Ref<ui::Rect> steeringPan;
    Ref<ui::Rect> rudderLever;
    Ref<AudioSource> hydraulic;
    Ref<ui::Image> steeringStbd;
    Ref<ui::Image> steeringPort;
    bool isCorrecting = false;
    float rudderAngle = 0;     // actual helm angle, degrees, + = port, - = starboard
    float rudderSetAngle = 0;  // ordered angle taken from the lever
    Notification<> rudderAngleChange;

    // Bound to press and drag on the steering panel; `screenPoint` is where the finger is.
    void RudderSet(Vec2 screenPoint);
    // Bound to the amidships button.
    void RudderZero();

private:
    void OrderFromLever();
    void StartCorrection();
    Routine RudderCorrection();
    void SnapToStops();
    void UpdateIndicators();
};

}  // namespace dm
