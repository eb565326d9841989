/*
 * Moves a content rect inside a viewport and reports where it stands. Measure brings both rects
 * into the viewport's local space; clamping, reading the position and setting it all start from
 * that measurement and give up when it fails. Moves are worked out in viewport units and applied
 * by MoveContent, which changes the content's anchoredPosition. A drag needs OnBeginDrag first,
 * since OnDrag works from the two starting points stored there.
 */
#include "ui/ScrollContent.h"

#include <algorithm>

namespace dm::ui {

namespace {
constexpr float kEpsilon = 1e-4f;
}

Rect* ScrollContent::viewRect() const {
    if (Rect* v = viewport.get()) return v;
    return GetComponent<Rect>();
}

bool ScrollContent::HandlesPointer(PointerEvent kind) const {
    return kind == PointerEvent::BeginDrag || kind == PointerEvent::Drag ||
           kind == PointerEvent::EndDrag;
}

bool ScrollContent::Measure(Extent& out) const {
    const Rect* view = viewRect();
    const Rect* c = content.get();
    if (!view || !c) return false;
    out.view = view->localRect();
    Vec2 lo{0, 0}, hi{0, 0};
    bool first = true;
    // The box is built from the four corners, so a scaled or turned content still gets an upright
    // box around it. One corner that cannot be mapped fails the whole measurement.
    for (const Vec2& corner : c->ScreenCorners()) {
        const auto local = view->ScreenPointToLocalPoint(corner);
        if (!local) return false;
        lo = first ? *local : glm::min(lo, *local);
        hi = first ? *local : glm::max(hi, *local);
        first = false;
    }
    out.content = {lo, hi - lo};
    for (int a = 0; a < 2; ++a) {
        // With a view 300 high, a content 100 high and pivot 1, excess is 200: min drops by 200
        // and the top edge stays put. With pivot 0 the bottom edge stays instead.
        const float excess = out.view.size[a] - out.content.size[a];
        if (excess > 0) {
            out.content.min[a] -= excess * c->pivot[a];
            out.content.size[a] = out.view.size[a];
        }
    }
    return true;
}

void ScrollContent::MoveContent(Vec2 viewDelta) {
    Rect* c = content.get();
    const Rect* view = viewRect();
    if (!c || !view) return;
    // anchoredPosition is in the content's parent's units; go there through the screen.
    const Rect* parent = c->parentRect();
    if (!parent) return;
    // Two points are mapped and subtracted, so the offset between the two spaces cancels out and
    // only scale and rotation act on the delta.
    const auto from = parent->ScreenPointToLocalPoint(view->LocalToScreenPoint({0, 0}));
    const auto to = parent->ScreenPointToLocalPoint(view->LocalToScreenPoint(viewDelta));
    if (from && to) c->anchoredPosition += *to - *from;
}

void ScrollContent::Clamp() {
    Extent e;
    if (!Measure(e)) return;
    Vec2 offset{0, 0};
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        // Measure has made the content at least as large as the view, so a gap can open on one
        // side at a time and one correction per axis is enough.
        if (e.content.min[a] > e.view.min[a]) {
            offset[a] = e.view.min[a] - e.content.min[a];
        } else if (e.content.max()[a] < e.view.max()[a]) {
            offset[a] = e.view.max()[a] - e.content.max()[a];
        }
    }
    if (offset != Vec2(0, 0)) MoveContent(offset);
}

Vec2 ScrollContent::normalizedPosition() const {
    Extent e;
    if (!Measure(e)) return {0, 0};
    Vec2 n{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float hidden = e.content.size[a] - e.view.size[a];
        if (hidden <= kEpsilon) {
            n[a] = e.view.min[a] > e.content.min[a] + kEpsilon ? 1.f : 0.f;
        } else {
            // Content 500 and view 200 leave 300 hidden; a view starting 75 above the content's
            // lower edge gives 0.25.
            n[a] = (e.view.min[a] - e.content.min[a]) / hidden;
        }
    }
    return n;
}

void ScrollContent::SetNormalizedPosition(Vec2 n) {
    Extent e;
    if (!Measure(e)) return;
    Vec2 delta{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float hidden = e.content.size[a] - e.view.size[a];
        // With nothing hidden there is nowhere to scroll, so this axis keeps a delta of 0.
        if (hidden <= kEpsilon) continue;
        const float wantedMin = e.view.min[a] - std::clamp(n[a], 0.f, 1.f) * hidden;
        delta[a] = wantedMin - e.content.min[a];
    }
    if (glm::all(glm::lessThan(glm::abs(delta), Vec2(kEpsilon)))) return;
    MoveContent(delta);
    onValueChanged.Raise(normalizedPosition());
}

void ScrollContent::OnBeginDrag(const PointerEventData& e) {
    const Rect* view = viewRect();
    if (!content || !view) return;
    const auto local = view->ScreenPointToLocalPoint(e.position);
    if (!local) return;
    dragging_ = true;
    pointerStart_ = *local;
    contentStart_ = content->anchoredPosition;
}

void ScrollContent::OnDrag(const PointerEventData& e) {
    const Rect* view = viewRect();
    Rect* c = content.get();
    if (!dragging_ || !c || !view) return;
    const auto local = view->ScreenPointToLocalPoint(e.position);
    if (!local) return;
    Vec2 delta = *local - pointerStart_;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    const Vec2 before = c->anchoredPosition;
    // Each drag step starts again from the stored position and applies the whole distance, so
    // rounding and clamping do not add up. A finger that went past the end must come back the same
    // distance before the list moves.
    c->anchoredPosition = contentStart_;
    MoveContent(delta);
    Clamp();
    if (c->anchoredPosition != before) onValueChanged.Raise(normalizedPosition());
}

void ScrollContent::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

}  // namespace dm::ui
