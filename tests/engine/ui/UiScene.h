#pragma once
// A headless world with an event system and one 1280 × 720 canvas, and small builders for
// the widgets the tests lay out. Coordinates are screen pixels, origin bottom-left.

#include <string>

#include "core/GameObject.h"
#include "support/HeadlessWorld.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Rect.h"

namespace dm::test {

struct UiScene : HeadlessWorld {
    ui::EventSystem events{world};
    ui::Canvas& canvas = ui::CreateCanvas(world);

    ui::Rect& root() { return *canvas.rect(); }

    // A fixed-size rect anchored at the parent's centre, pivot centred.
    ui::Rect& Widget(std::string name, ui::Rect& parent, Vec2 size, Vec2 position = {0, 0}) {
        ui::Rect& r = ui::CreateWidget(world, std::move(name), &parent);
        r.sizeDelta = size;
        r.anchoredPosition = position;
        return r;
    }
    // The same with an image that takes the pointer.
    ui::Image& Panel(std::string name, ui::Rect& parent, Vec2 size, Vec2 position = {0, 0}) {
        return Widget(std::move(name), parent, size, position)
            .gameObject()
            .AddComponent<ui::Image>();
    }

    void Tap(Vec2 at, int pointer = 0) {
        events.PointerDown(pointer, at);
        events.PointerUp(pointer, at);
    }
    // Press, move half-way (where a drag past the threshold starts), move on, release.
    void Drag(Vec2 from, Vec2 to, int pointer = 0) {
        events.PointerDown(pointer, from);
        events.PointerMove(pointer, (from + to) * 0.5f);
        events.PointerMove(pointer, to);
        events.PointerUp(pointer, to);
    }
    std::string HitName(Vec2 at) const {
        const GameObject* o = events.Raycast(at);
        return o ? o->name : "";
    }
};

inline constexpr float kTol = 1e-3f;

}  // namespace dm::test
