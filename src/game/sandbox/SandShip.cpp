/*
 * Keeps the player's ship on the chart: its look, its berthing side, and its answers to drags,
 * clicks and turns. Start restores the stored side, then borrows the hull of the chosen template,
 * whose length has to be known before the collider and the clear water are sized. A drag selects
 * the ship and begins a hold, moves it over the grid at a raised depth, and on release returns it
 * to the chart's depth and clears the manager's pressed flag. A click waits a frame, so that this
 * same flag can cancel it.
 */
#include "game/sandbox/SandShip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/sandbox/SandMgr.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "game/state/Prefs.h"
#include "physics2d/Collider2D.h"
#include "render/MeshRenderer.h"

namespace dm {

namespace {

void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

// The hull seen from above: its bow (+z of the model) up the chart, its deck toward the eye.
const Vec3 kHullTurn{-90, 0, 0};

}  // namespace

void SandShip::Start() {
    GameManager* gm = GameManager::instance();
    // 2: the stored side, then the buttons and marks that show it.
    if (gm && Prefs::HasKey(keys::kSandSide))
        gm->isSandPort = Prefs::GetInt(keys::kSandSide, 0) == 1;
    SideSet();
    // 1 and 3: the chosen ship's length sets the clear water; its hull shows on the chart.
    TakeHull();
    // The hull is drawn at half scale, so a quarter of the length is half the drawn hull: a length
    // of 400 is drawn 200 long, and a radius of 100 reaches bow and stern.
    if (CircleCollider2D* c = shipCollider.get()) c->radius = shipLength / 4;
    if (MeshRenderer* area = clearArea.get()) {
        area->transform().localScale = {shipLength / 2.5f, shipLength / 2.5f, 1};
    }
}

// Leaves shipLength at its default when there is no game state or no template. A template without
// a ShipNew counts as kMinLength long and gives no hull.
void SandShip::TakeHull() {
    const GameManager* gm = GameManager::instance();
    Transform* holder = hullHolder.get();
    if (!gm || gm->shipTemplates.empty()) return;
    // A stored index out of range falls to the nearest template. The empty list has to be turned
    // away first, as clamp needs an upper bound of at least 0.
    const auto ind = static_cast<std::size_t>(std::clamp(gm->shipInd, 0, gm->ShipCount() - 1));
    float length = kMinLength;
    {
        // Built and taken apart before anything of it wakes: only the hull's model stays.
        World::CreationBatch batch(world());
        GameObject& copy = world().Instantiate(gm->shipTemplates[ind]);
        const ShipNew* ship = copy.GetComponent<ShipNew>();
        if (ship) length = ship->targetLenght;
        GameObject* hull = ship ? ship->shipMesh.get() : nullptr;
        if (hull && holder) {
            // The hull must change parent before the copy is destroyed, or it would go with it.
            hull->transform().SetParent(holder, false);
            hull->transform().localPosition = {0, 0, 0};
            hull->transform().localScale = Vec3{kHullScale};
            hull->transform().SetLocalEulerAngles(kHullTurn);
        }
        world().DestroyImmediate(copy);
    }
    if (Transform* plate = silhouette.get()) {
        // Uses the ship's real length, not the clamped one, to match the hull: 300 gives a plate
        // of 150 by 24.
        plate->localScale = {length * kHullScale, length * kHullScale * kBeamShare, 1};
    }
    // Only the clear water and the collider follow the clamped value; a ship of 150 is given the
    // room of one of 220.
    shipLength = std::clamp(length, kMinLength, kMaxLength);
}

void SandShip::SideChange() {
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    gm->isSandPort = !gm->isSandPort;
    Prefs::SetInt(keys::kSandSide, gm->isSandPort ? 1 : 0);
    SideSet();
}

// Without a game state the ship shows as starboard.
void SandShip::SideSet() {
    const GameManager* gm = GameManager::instance();
    const bool port = gm && gm->isSandPort;
    Show(portImageButton, port);
    Show(shipPort, port);
    Show(stbdImageButton, !port);
    Show(shipStbd, !port);
}

void SandShip::ShipSelect() {
    if (SandMgr* mgr = SandMgr::Instance()) mgr->SelectPlayerShip();
}

bool SandShip::MoveTo(Vec2 chartPoint) {
    // Snapped before the test, so the point judged is the one the ship would take. Both axes must
    // be strictly inside for a refusal; a point on the edge of the square is accepted.
    const Vec2 p = SnapToGrid(chartPoint);
    if (std::abs(p.x) < SandMgr::kShipKeepOut && std::abs(p.y) < SandMgr::kShipKeepOut)
        return false;
    transform().SetPosition({p, kDraggedZ});
    return true;
}

Routine SandShip::ShipTurn(float step) {
    return RepeatWhileHeld([this, step] {
        // The step, in degrees, is applied on the left, so the ship turns about its parent's z
        // axis whatever its present rotation.
        transform().localRotation =
            glm::angleAxis(glm::radians(step), Vec3{0, 0, 1}) * transform().localRotation;
    });
}

void SandShip::OnChartBeginDrag() {
    ShipSelect();
    if (SandMgr* mgr = SandMgr::Instance()) mgr->BeginHold();
}

void SandShip::OnChartDrag(Vec2 chartPoint) {
    MoveTo(chartPoint);
}

void SandShip::OnChartEndDrag() {
    // Starts from the ship's own position, not the pointer's: after a refused move it is the last
    // accepted point that stays, and only the depth changes.
    const Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y, SandMgr::kChartZ});
    if (SandMgr* mgr = SandMgr::Instance()) mgr->isPressed = false;
}

void SandShip::OnShipClick() {
    StartRoutine(DelayedSelect());
}

Routine SandShip::DelayedSelect() {
    co_await next_frame();
    const SandMgr* mgr = SandMgr::Instance();
    if (mgr && !mgr->isPressed) ShipSelect();
}

}  // namespace dm
