#pragma once
// The player's ship on the sandbox chart: the hull of the chosen ship seen from above, the
// clear water it needs, and the side it berths (port or starboard, stored under "SandSide").
// It keeps out of the square round the target.

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "game/sandbox/ChartItem.h"

namespace dm {

class CircleCollider2D;
class MeshRenderer;

class SandShip : public Component, public ChartItem {
public:
    static constexpr float kMinLength = 220, kMaxLength = 1000;
    static constexpr float kHullScale = 0.5f;   // metres of the model to chart units
    static constexpr float kBeamShare = 0.16f;  // the plate's width, in lengths
    static constexpr float kDraggedZ = 99;      // over the chart while it is dragged

    // ----- set on the scene object
    Ref<MeshRenderer> clearArea;
    Ref<GameObject> portImageButton, stbdImageButton, shipPort, shipStbd;
    Ref<CircleCollider2D> shipCollider;
    Ref<Transform> hullHolder;  // the chosen ship's hull goes under it
    Ref<Transform> silhouette;  // the tinted plate under the hull, scaled to its length

    float shipLength = kMinLength;  // the clamped length the clear area follows

    void SideChange();
    void SideSet();
    void ShipSelect();
    Routine ShipTurn(float step);
    // Refused inside the square round the target.
    bool MoveTo(Vec2 chartPoint);

    int ChartPriority() const override { return 2; }
    void OnChartBeginDrag() override;
    void OnChartDrag(Vec2 chartPoint) override;
    void OnChartEndDrag() override;
    void OnChartClick() override { OnShipClick(); }
    // A click chooses the ship a frame later, unless a drag or a hold began meanwhile.
    void OnShipClick();

    void Start() override;

private:
    void TakeHull();
    Routine DelayedSelect();
};

}  // namespace dm
