#pragma once
// One ship placed on the sandbox chart: STATIC (moored, tested by its hull outline) or MOVED
// (sailing, tested by the disc of water it needs). Dragged anywhere on the grid, turned by
// the held turn buttons.

#include <cstdint>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "game/sandbox/ChartItem.h"

namespace dm {

class BoxCollider2D;
class CircleCollider2D;
class MeshRenderer;

class ShipHandler : public Component, public ChartItem {
public:
    bool isStatic = true;
    std::int32_t shipInd = 0;
    // ----- set by the template
    Ref<GameObject> shipFill, circleFill, circleFrame;
    Ref<MeshRenderer> shipFrame;
    Ref<CircleCollider2D> circleCollider;
    Ref<BoxCollider2D> hullCollider;

    void ActiveSelect(bool staticValue);
    // Shows the look of a deselected ship: outline only.
    void Deselect();
    Routine ShipTurn(float step);
    // The area check of this ship; on contact the offending fill shows.
    bool IsTouching();

    int ChartPriority() const override { return 1; }
    void OnChartBeginDrag() override;
    void OnChartDrag(Vec2 chartPoint) override;
    void OnChartEndDrag() override;
    void OnChartClick() override { OnShipClick(); }
    // A click chooses the ship a frame later, unless a drag or a hold began meanwhile.
    void OnShipClick();

private:
    Routine DelayedSelect();
};

}  // namespace dm
