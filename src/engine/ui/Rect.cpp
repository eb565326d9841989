/*
 * Resolves a widget's anchors, pivot and size against its parent, builds its local-to-screen
 * matrix and inverts that for pointer tests. Nothing is cached: sizes, positions and matrices are
 * worked out through the parents on each call, so a changed field counts at once. A Canvas ends
 * the climb because its size and scale come from the screen, and the size and position setters do
 * nothing on it. Those setters solve the same formulas backwards for the parent's present state.
 */
#include "ui/Rect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "core/GameObject.h"
#include "core/World.h"
#include "ui/Canvas.h"

namespace dm::ui {

bool Box::Contains(Vec2 p) const {
    // Sorting the corners lets a negative size work: min.y 10 with size.y -4 covers 6 up to, but
    // not including, 10.
    const Vec2 lo = glm::min(min, max());
    const Vec2 hi = glm::max(min, max());
    return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y;
}

Box Box::FromCorners(Vec2 a, Vec2 b) {
    const Vec2 lo = glm::min(a, b);
    return {lo, glm::max(a, b) - lo};
}

Rect* Rect::parentRect() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<Rect>() : nullptr;
}

Canvas* Rect::canvas() const {
    for (const Rect* r = this; r; r = r->parentRect()) {
        if (Canvas* c = r->GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

bool Rect::IsCanvasRoot() const {
    return GetComponent<Canvas>() != nullptr;
}

Vec2 Rect::parentSize() const {
    const Rect* parent = parentRect();
    return parent ? parent->size() : Vec2(0, 0);
}

Vec2 Rect::size() const {
    if (const Canvas* c = GetComponent<Canvas>()) return c->size();
    // With anchors 0 and 1 across a parent 1280 wide, a sizeDelta of -40 gives 1240. Anchors at
    // one point cancel the parent's share.
    return sizeDelta + (anchorMax - anchorMin) * parentSize();
}

void Rect::SetSize(Vec2 wanted) {
    if (IsCanvasRoot()) return;
    sizeDelta = wanted - (anchorMax - anchorMin) * parentSize();
}

Box Rect::localRect() const {
    const Vec2 s = size();
    return {-pivot * s, s};
}

Vec2 Rect::localPosition() const {
    if (IsCanvasRoot()) return {0, 0};
    const Rect* parent = parentRect();
    if (!parent) return anchoredPosition;
    const Box p = parent->localRect();
    // In a parent 1280 wide with a centred pivot, p.min.x is -640; both anchors at 1 put the
    // anchor point at 640, and an anchoredPosition of -20 gives 620.
    const Vec2 anchorPoint = p.min + p.size * (anchorMin + (anchorMax - anchorMin) * pivot);
    return anchorPoint + anchoredPosition;
}

void Rect::SetLocalPosition(Vec2 local) {
    if (IsCanvasRoot()) return;
    // anchoredPosition enters localPosition() as a plain sum, so adding the difference lands
    // exactly, whatever the anchors.
    anchoredPosition += local - localPosition();
}

Mat4 Rect::localToParentMatrix() const {
    const Transform& t = transform();
    // Applied right to left: scale, turn, then move. Local space has the pivot at its origin, so
    // scaling and turning leave the pivot in place.
    return glm::translate(Mat4(1), Vec3(localPosition(), 0)) * glm::mat4_cast(t.localRotation) *
           glm::scale(Mat4(1), t.localScale);
}

Mat4 Rect::localToScreenMatrix() const {
    if (const Canvas* c = GetComponent<Canvas>()) {
        const float s = c->scaleFactor();
        // Puts the canvas's lower-left corner at pixel (0, 0) for any pivot. At 1920 × 1080 with
        // factor 1.5 and a centred pivot, the pivot lands at x 960 and the left edge at 960 - 640
        // · 1.5 = 0.
        return glm::translate(Mat4(1), Vec3(pivot * c->screenSize, 0)) *
               glm::scale(Mat4(1), Vec3(s, s, 1));
    }
    const Rect* parent = parentRect();
    // With neither a canvas nor a parent rect above, local units count as pixels.
    return parent ? parent->localToScreenMatrix() * localToParentMatrix() : localToParentMatrix();
}

Vec2 Rect::LocalToScreenPoint(Vec2 local) const {
    return Vec2(localToScreenMatrix() * Vec4(local, 0, 1));
}

std::array<Vec2, 4> Rect::ScreenCorners() const {
    const Mat4 m = localToScreenMatrix();
    const Box r = localRect();
    const Vec2 lo = r.min, hi = r.max();
    auto at = [&m](float x, float y) { return Vec2(m * Vec4(x, y, 0, 1)); };
    return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

Box Rect::ScreenBounds() const {
    const auto c = ScreenCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

void Rect::SetScreenPosition(Vec2 screenPoint) {
    if (IsCanvasRoot()) return;
    const Rect* parent = parentRect();
    if (!parent) {
        anchoredPosition = screenPoint;
        return;
    }
    // If the parent is edge-on there is no answer, and the position stays as it was.
    if (auto local = parent->ScreenPointToLocalPoint(screenPoint)) SetLocalPosition(*local);
}

std::optional<Vec2> Rect::ScreenPointToLocalPoint(Vec2 screenPoint) const {
    // The screen looks straight down z at the widget's plane (local z = 0), so a local point
    // (u, v) lands at u·column0 + v·column1 + column3; undo that 2 × 2 map.
    const Mat4 m = localToScreenMatrix();
    // glm indexes by column first, so m[1][0] is the x part of column 1.
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // Measured against the axes' full lengths, so a turn of 90° that rounding leaves a hair
    // short still counts as edge-on, at any scale.
    const float full = glm::length(Vec3(m[0])) * glm::length(Vec3(m[1]));
    // Written as a negation so that a zero scale, where both sides are 0, and NaN also give no
    // point.
    if (!(std::abs(det) > 1e-5f * full)) return std::nullopt;
    const Vec2 p = screenPoint - Vec2(m[3][0], m[3][1]);
    return Vec2((d * p.x - b * p.y) / det, (a * p.y - c * p.x) / det);
}

bool Rect::ContainsScreenPoint(Vec2 screenPoint) const {
    const auto local = ScreenPointToLocalPoint(screenPoint);
    // Tested in local space, so a turned widget is hit in its turned shape, not across its
    // ScreenBounds.
    return local && localRect().Contains(*local);
}

Rect& CreateWidget(World& world, std::string name, Rect* parent) {
    GameObject& o = world.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
    return o.AddComponent<Rect>();
}

}  // namespace dm::ui
