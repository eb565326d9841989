/*
 * Shows, drags and checks one placed ship, whose look and collider depend on whether it is static.
 * Selection goes through SandMgr, while ActiveSelect and Deselect set the fills, the frames and
 * the water disc. IsTouching draws on the same fills to mark a contact, so its marks last until
 * one of those two resets them. Drags hold the manager's pressed flag, which a delayed click reads
 * before it selects.
 */
#include "game/sandbox/ShipHandler.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "game/sandbox/SandMgr.h"
#include "physics2d/Collider2D.h"
#include "render/MeshRenderer.h"

namespace dm {

namespace {

constexpr Color kWaterChosen{0, 1, 0, 0.75f};
constexpr Color kOffender{1, 0, 0, 1};

void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

void TintFill(const Ref<GameObject>& fill, const Color& c) {
    GameObject* g = fill.get();
    MeshRenderer* r = g ? g->GetComponentInChildren<MeshRenderer>(true) : nullptr;
    // The colour goes to the shared material and stays there until the next tint, also for
    // anything else drawn with it.
    if (r && r->sharedMaterial()) r->sharedMaterial()->SetColor(c);
}

}  // namespace

void ShipHandler::Deselect() {
    Show(shipFill, false);
    Show(circleFill, false);
    // A ship not chosen shows the outline of what the check will test.
    if (MeshRenderer* frame = shipFrame.get()) frame->SetEnabled(true);
    Show(circleFrame, !isStatic);
    // A static ship is tested by its hull, so its water disc is switched off and gives no contacts
    // to others.
    if (CircleCollider2D* c = circleCollider.get()) c->SetEnabled(!isStatic);
}

void ShipHandler::ActiveSelect(bool staticValue) {
    // The hull's outline stays in view over the water a sailing ship is given.
    if (MeshRenderer* frame = shipFrame.get()) frame->SetEnabled(true);
    Show(shipFill, staticValue);
    Show(circleFrame, !staticValue);
    Show(circleFill, !staticValue);
    // A failed check may have left this fill red, so each selection of a sailing ship paints it
    // again.
    TintFill(circleFill, kWaterChosen);
    if (CircleCollider2D* c = circleCollider.get()) c->SetEnabled(!staticValue);
}

// A contact turns the fill on, but a miss turns nothing off: a mark from an earlier check remains
// until the ship is selected or deselected. A ship lacking the collider for its kind reports no
// contact.
bool ShipHandler::IsTouching() {
    if (isStatic) {
        BoxCollider2D* hull = hullCollider.get();
        if (!hull || !hull->IsTouching(layers::kAll, &transform())) return false;
        Show(shipFill, true);
        return true;
    }
    CircleCollider2D* water = circleCollider.get();
    if (!water) return false;
    // The check needs the disc whether or not the ship is chosen.
    water->SetEnabled(true);
    if (!water->IsTouching(layers::kAll, &transform())) return false;
    Show(circleFill, true);
    TintFill(circleFill, kOffender);
    return true;
}

Routine ShipHandler::ShipTurn(float step) {
    return RepeatWhileHeld([this, step] {
        transform().localRotation =
            glm::angleAxis(glm::radians(step), Vec3{0, 0, 1}) * transform().localRotation;
    });
}

void ShipHandler::OnChartBeginDrag() {
    if (SandMgr* mgr = SandMgr::Instance()) {
        mgr->SelectShip(*this, isStatic);
        mgr->BeginHold();
    }
}

void ShipHandler::OnChartDrag(Vec2 chartPoint) {
    // Every snapped point is accepted, with no keep-out square, and the ship stays at the chart's
    // depth throughout.
    transform().SetPosition({SnapToGrid(chartPoint), SandMgr::kChartZ});
}

void ShipHandler::OnChartEndDrag() {
    if (SandMgr* mgr = SandMgr::Instance()) mgr->isPressed = false;
}

void ShipHandler::OnShipClick() {
    StartRoutine(DelayedSelect());
}

Routine ShipHandler::DelayedSelect() {
    co_await next_frame();
    // Looked up after the wait, so the flag tested is that of the later frame.
    SandMgr* mgr = SandMgr::Instance();
    if (mgr && !mgr->isPressed) mgr->SelectShip(*this, isStatic);
}

}  // namespace dm
