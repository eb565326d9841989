#include "game/sandbox/ChartPointer.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "game/sandbox/ChartItem.h"
#include "game/sandbox/HandlerSandbox.h"
#include "game/sandbox/SandMgr.h"
#include "physics2d/Collider2D.h"
#include "ui/Canvas.h"
#include "ui/Rect.h"

namespace dm {

namespace {

// The item a collider belongs to: the nearest ChartItem on its object or above it.
Component* ItemOf(const Collider2D& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            if (component->IsAlive() && dynamic_cast<ChartItem*>(component.get()))
                return component.get();
        }
    }
    return nullptr;
}

}  // namespace

ChartItem* ChartPointer::ItemAt(Vec2 screenPoint) const {
    const SandMgr* mgr = SandMgr::Instance();
    if (!mgr) return nullptr;
    const Vec2 at = mgr->ScreenToChart(screenPoint);
    ChartItem* best = nullptr;
    for (const Collider2D* c : Collider2D::OverlapPointAll(world(), at)) {
        auto* item = dynamic_cast<ChartItem*>(ItemOf(*c));
        // The later of equals wins: it was placed over the other.
        if (item && (!best || item->ChartPriority() >= best->ChartPriority())) best = item;
    }
    return best;
}

ChartItem* ChartPointer::Item(const Held& h) const {
    return dynamic_cast<ChartItem*>(h.item.get());
}

bool ChartPointer::HandlesPointer(ui::PointerEvent) const {
    return true;
}

void ChartPointer::OnPointerDown(const ui::PointerEventData& e) {
    Held h;
    if (ChartItem* item = ItemAt(e.position)) {
        h.item = dynamic_cast<Component*>(item);
        item->OnChartDown();
    }
    held_[e.pointerId] = h;
}

void ChartPointer::OnPointerClick(const ui::PointerEventData& e) {
    const auto it = held_.find(e.pointerId);
    if (it == held_.end() || it->second.dragging) return;  // a drag ends with its own end
    if (ChartItem* item = Item(it->second)) item->OnChartClick();
    held_.erase(it);
}

void ChartPointer::OnPointerUp(const ui::PointerEventData& e) {
    const auto it = held_.find(e.pointerId);
    // A press that neither dragged nor clicked (let go elsewhere) is forgotten; a click
    // comes after the release and still finds it.
    if (it != held_.end() && !it->second.dragging && !Item(it->second)) held_.erase(it);
}

void ChartPointer::OnBeginDrag(const ui::PointerEventData& e) {
    Held& h = held_[e.pointerId];
    h.dragging = true;
    if (SandMgr* mgr = SandMgr::Instance()) mgr->PointerMoved(e.position);
    if (ChartItem* item = Item(h)) item->OnChartBeginDrag();
}

void ChartPointer::OnDrag(const ui::PointerEventData& e) {
    const auto it = held_.find(e.pointerId);
    SandMgr* mgr = SandMgr::Instance();
    if (mgr) mgr->PointerMoved(e.position);
    ChartItem* item = it == held_.end() ? nullptr : Item(it->second);
    if (item && mgr) {
        item->OnChartDrag(mgr->ScreenToChart(e.position));
    } else if (HandlerSandbox* pan = panner.get()) {
        // Open water pans the chart, locked or not.
        pan->OnDrag(e);
    }
}

void ChartPointer::OnEndDrag(const ui::PointerEventData& e) {
    const auto it = held_.find(e.pointerId);
    if (it == held_.end()) return;
    if (ChartItem* item = Item(it->second)) item->OnChartEndDrag();
    held_.erase(it);
}

}  // namespace dm
