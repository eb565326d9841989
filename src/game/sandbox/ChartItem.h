#pragma once
// What lies on the sandbox chart and answers the pointer there: a block, a placed ship, the
// player's ship marker. ChartPointer finds the item under a press by its chart colliders and
// hands it the press, its drag and its click, in chart units.

#include "math/Types.h"

namespace dm {

class ChartItem {
public:
    virtual ~ChartItem() = default;
    // Which item wins when several lie under one point: the highest.
    virtual int ChartPriority() const = 0;
    virtual void OnChartDown() {}
    virtual void OnChartBeginDrag() {}
    virtual void OnChartDrag(Vec2 /*chartPoint*/) {}
    virtual void OnChartEndDrag() {}
    virtual void OnChartClick() {}
};

// The 10-unit grid of the chart: each coordinate to the nearest multiple of 10, halves to
// the even one.
Vec2 SnapToGrid(Vec2 chartPoint);

}  // namespace dm
