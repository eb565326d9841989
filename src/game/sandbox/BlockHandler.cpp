/*
 * Changes one block of the chart step by step while a hold lasts, and takes the change back if it
 * ends on the target. Each repeat in BlockModify first saves the state, provided it is clear of
 * the target, and then applies a step. When the repeats end, BlockTouchCheck returns a block that
 * touches the target to that saved state. A drag runs through the same path as a move.
 */
#include "game/sandbox/BlockHandler.h"

#include <algorithm>
#include <cstdint>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/sandbox/SandMgr.h"
#include "physics2d/Collider2D.h"

namespace dm {

namespace {

bool Pressed() {
    const SandMgr* mgr = SandMgr::Instance();
    return mgr && mgr->isPressed;
}

}  // namespace

Vec2 BlockHandler::size() const {
    const Transform* s = sprite.get();
    return s ? Vec2{s->localScale.x, s->localScale.y} : Vec2{1, 1};
}

// Picture and collider get the same clamped size, because size() reads the picture while the
// target test uses the collider.
void BlockHandler::SetSize(Vec2 wanted) {
    const Vec2 s{std::clamp(wanted.x, kMinSize, kMaxSize),
                 std::clamp(wanted.y, kMinSize, kMaxSize)};
    if (Transform* picture = sprite.get()) picture->localScale = {s.x, s.y, 1};
    if (BoxCollider2D* b = box.get()) b->size = s;
}

bool BlockHandler::TouchesTarget() const {
    const BoxCollider2D* b = box.get();
    return b && b->IsTouching(layers::GetMask({SandMgr::kTargetLayer}), &transform());
}

void BlockHandler::ActiveSelect() {
    if (SandMgr* mgr = SandMgr::Instance()) mgr->SelectBlock(*this);
}

void BlockHandler::BlockSave() {
    // A state on the target is not saved, so blockTransform and eulerZ keep the last clear one.
    if (TouchesTarget()) return;
    const Vec3 p = transform().position();
    const Vec2 s = size();
    blockTransform = {p.x, p.y, s.x, s.y};
    eulerZ = transform().localEulerAngles().z;
}

void BlockHandler::BlockTouchCheck() {
    if (!TouchesTarget()) return;
    transform().SetPosition({blockTransform.x, blockTransform.y, SandMgr::kChartZ});
    transform().SetLocalEulerAngles({0, 0, eulerZ});
    SetSize({blockTransform.z, blockTransform.w});
}

void BlockHandler::BlockAction(float step, Action action) {
    const float a = kResizeStep * step;
    const Vec2 s = size();
    switch (action) {
        case kWidth:
            SetSize({s.x + a, s.y});
            break;
        case kHeight:
            SetSize({s.x, s.y + a});
            break;
        case kTurn:
            // The step is in degrees, and a positive one turns the block negatively about z.
            transform().localRotation =
                glm::angleAxis(glm::radians(-step), Vec3{0, 0, 1}) * transform().localRotation;
            break;
        case kMove:
            if (const SandMgr* mgr = SandMgr::Instance()) {
                transform().SetPosition({SnapToGrid(mgr->PointerChart()), SandMgr::kChartZ});
            }
            break;
    }
}

Routine BlockHandler::BlockModify(float step, Action action) {
    co_await RepeatWhileHeld([this, step, action] {
        BlockSave();
        BlockAction(step, action);
    });
    // A drag shorter than the hold delay still takes the block where it was let go.
    if (action == kMove) {
        // Saving comes before the move, so BlockTouchCheck can return the block to where it was.
        BlockSave();
        BlockAction(step, action);
    }
    BlockTouchCheck();
}

void BlockHandler::OnChartDown() {
    const SandMgr* mgr = SandMgr::Instance();
    if (mgr && mgr->isLock) StartRoutine(DelayedSelect());
}

Routine BlockHandler::DelayedSelect() {
    co_await next_frame();
    // If isPressed is set a frame after the press, the block is not selected here; a drag selects
    // it in OnChartBeginDrag.
    if (!Pressed()) ActiveSelect();
}

void BlockHandler::OnChartBeginDrag() {
    ActiveSelect();
    if (SandMgr* mgr = SandMgr::Instance()) mgr->BeginHold();
    StartRoutine(BlockModify(1, kMove));
}

void BlockHandler::OnChartEndDrag() {
    if (SandMgr* mgr = SandMgr::Instance()) mgr->isPressed = false;
}

}  // namespace dm
