/*
 * Flattens each canvas's object tree into a bottom-first list of graphics with their clip boxes,
 * and puts the canvases themselves in the same order. The event system walks both backwards to
 * find what lies on top, so a change of order here also changes what the pointer hits. Layout
 * sizes derive from screenSize, which has to be set on the canvases again after a resize.
 */
#include "ui/Canvas.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/World.h"
#include "ui/Graphic.h"
#include "ui/WindowSpace.h"

namespace dm::ui {

namespace {

Box Intersect(const Box& a, const Box& b) {
    const Vec2 lo = glm::max(a.min, b.min);
    // Holding the upper corner at lo or above gives disjoint boxes a size of zero, not a negative
    // one, which Box::Contains would treat as real area. Spans 0..10 and 20..30 give lo 20, hi 20:
    // no point is inside.
    const Vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return {lo, hi - lo};
}

void Collect(const GameObject& o, std::optional<Box> clip, std::vector<DrawItem>& out) {
    for (Graphic* g : o.GetComponents<Graphic>()) {
        if (g->enabled() && g->rect()) out.push_back({g, clip});
    }
    const RectMask* mask = o.GetComponent<RectMask>();
    const Rect* rect = o.GetComponent<Rect>();
    // The object's own graphics were added above with the outer clip, so a mask narrows only its
    // descendants.
    if (mask && mask->enabled() && rect) {
        const Box box = rect->ScreenBounds();
        clip = clip ? Intersect(*clip, box) : box;
    }
    for (const Transform* child : o.transform().children()) {
        const GameObject& c = child->gameObject();
        // A canvas further down is a root of its own and is drawn in its own turn.
        if (c.activeSelf() && !c.GetComponent<Canvas>()) Collect(c, clip, out);
    }
}

}  // namespace

float Canvas::scaleFactor() const {
    return ReferenceScale(screenSize, referenceResolution);
}

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    // A 1440 × 1080 screen has factor 1.125 and measures 1280 × 960 units. The fallback avoids
    // dividing by zero for a screen without extent.
    return s > 0 ? screenSize / s : referenceResolution;
}

void Canvas::Awake() {
    if (!GetComponent<Rect>()) gameObject().AddComponent<Rect>();
}

std::vector<DrawItem> Canvas::DrawList() const {
    std::vector<DrawItem> items;
    if (isActiveAndEnabled()) Collect(gameObject(), std::nullopt, items);
    return items;
}

std::vector<Canvas*> Canvas::InDrawOrder(const World& world) {
    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    std::erase_if(canvases, [](const Canvas* c) { return !c->enabled(); });
    // Stable, so canvases of equal sortOrder keep the order the world listed them in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

void Canvas::SetScreenSize(World& world, Vec2 pixels) {
    for (Canvas* c : world.FindObjectsOfType<Canvas>(true))
        c->screenSize = pixels;
}

Canvas& CreateCanvas(World& world, std::string name) {
    GameObject& o = world.CreateObject(std::move(name));
    o.AddComponent<Rect>();
    return o.AddComponent<Canvas>();
}

}  // namespace dm::ui
