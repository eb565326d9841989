#pragma once
// One block of the sandbox chart (a quay, a breakwater): moved by dragging while the chart is
// locked, resized and turned by the held buttons, and never left over the target: each
// change that would cover it is undone to the last state that did not.

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "game/sandbox/ChartItem.h"
#include "math/Types.h"

namespace dm {

class BoxCollider2D;
class MeshRenderer;

class BlockHandler : public Component, public ChartItem {
public:
    static constexpr float kMinSize = 0.2f, kMaxSize = 1000;
    static constexpr float kResizeStep = 0.2f;  // per repeat of a ±1 button
    enum Action { kWidth = 0, kHeight = 1, kTurn = 2, kMove = 3 };

    // ----- set by the template
    Ref<Transform> sprite;  // the picture, scaled to the block's size
    Ref<MeshRenderer> spriteRenderer;
    Ref<BoxCollider2D> box;

    // The last accepted state: x, y, width, height; and the turn.
    Vec4 blockTransform{0, 0, 1, 1};
    float eulerZ = 0;

    // Width and height in the block's own units (the template's scale makes chart units).
    Vec2 size() const;
    void SetSize(Vec2 size);

    void ActiveSelect();
    Routine BlockModify(float step, Action action);
    void BlockAction(float step, Action action);
    void BlockSave();
    void BlockTouchCheck();
    bool TouchesTarget() const;

    int ChartPriority() const override { return 0; }
    // A press chooses the block while the chart is locked; unlocked, a tap on it only pans.
    void OnChartDown() override;
    void OnChartBeginDrag() override;
    void OnChartEndDrag() override;

private:
    Routine DelayedSelect();
};

}  // namespace dm
