#pragma once
// The distance indicator: an arrow at the screen edge pointing to the level's goal, with the
// distance in nautical miles and the relative bearing. It also measures the task's length for
// the efficiency, and sets the sea-state factor that calms the waves near the harbour (the sea
// and the ship's wind read `k_wave`).

#include "core/Component.h"
#include "core/Object.h"
#include "math/Types.h"

namespace dm {

class Camera;
class GameObject;
class Transform;
namespace ui {
class Rect;
class Text;
}  // namespace ui

class Indicator : public Component {
public:
    static constexpr float kCable = 185;  // metres; the indicator counts in cables
    static constexpr float kMile = 1850;  // metres; results count in nautical miles

    float k_wave = 1;  // sea-state factor, 0.4 near the goal (or the start, departing) to 1
    // The object measured from: the player's ship, set by the ship's own set-up.
    Ref<GameObject> ship;

    // Scene parts.
    Ref<GameObject> indicatorImage;  // the arrow and its labels
    Ref<ui::Rect> indicatorRect;     // the arrow's rectangle
    Ref<ui::Text> distanceLabel;     // nautical miles
    Ref<ui::Text> angleText;         // relative bearing, degrees
    Color indGreen{0, 1, 0, 1};      // bearing colour with the goal to starboard

    // Goals: the target marker of the first two arrival levels (as placed), the mooring
    // gate, and the exit of a departure level (set by level generation).
    Ref<Transform> target, targetGate, departureExit;

    float margin = 50;          // pixels kept clear at the screen edges
    float distance = 0;         // cables, ship to goal
    float startDistance = 0;    // nautical miles: the task's length; level generation sets it
                                // for the levels the indicator does not measure itself
    float distanceForWave = 0;  // cables: what sets k_wave
    Vec3 viewportPoint{0, 0, 0};
    Vec3 objToTarget{0, 0, 0};  // horizontal, ship to goal
    Vec3 startPos{0, 0, 0};     // where the ship began the level
    Vec2 screenPoint{0, 0};     // pixels, clamped inside the margins
    Vec2 localPos{0, 0};        // the same on the interface canvas
    Ref<Camera> mainCamera;
    bool isEngineRoom = false;  // the camera shows the engine room; the arrow hides

    void Start() override;

    // Distance to the goal and the sea-state factor, from where the ship is now.
    void DistancesCalc();

private:
    Routine StartDistance();
    Routine IndicatorPosUpdate();
    void ShowReadings();  // visibility, distance label, bearing and its colour
    void PlaceArrow();
    Vec2 ScreenSize() const;
    bool IsDeparture() const;

    Ref<ui::Rect> canvas_;  // the interface canvas of the scene registry
};

}  // namespace dm
