#pragma once
// Scene 2 as the program opens it, headless, driven by a player's pointer: taps on the drawn
// controls, drags across the chart from one chart point to another.

#include <gtest/gtest.h>

#include <string>

#include "LevelFixture.h"
#include "core/GameObject.h"
#include "game/sandbox/BlockHandler.h"
#include "game/sandbox/SandMgr.h"
#include "game/sandbox/SandShip.h"
#include "game/sandbox/ShipHandler.h"
#include "render/Camera.h"
#include "ui/EventSystem.h"
#include "ui/Text.h"

namespace dm::app {

inline LevelOptions InSandbox(const char* chart = nullptr, std::string storePath = {}) {
    LevelOptions o;
    o.scene = content::kSandboxScene;
    o.sandbox = true;
    o.ship = 4;
    o.chart = chart;
    o.storePath = std::move(storePath);
    return o;
}

struct Sandbox : SeaLevel {
    explicit Sandbox(const LevelOptions& o) : SeaLevel(o) {}

    SandMgr& mgr() {
        SandMgr* m = SandMgr::Instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    Camera& camera() { return *mgr().mainCamera; }

    // A chart point as a window pixel, through the chart's camera.
    Vec2 Window(Vec2 chart) {
        const Camera& cam = camera();
        const Vec3 eye = cam.transform().position();
        const float pixelsPerUnit = kWindow.y / (2 * cam.orthographicSize);
        const Vec2 screen = (chart - Vec2{eye.x, eye.y}) * pixelsPerUnit + kWindow * 0.5f;
        return ui::ScreenToWindow(screen, kWindow);
    }
    Vec2 WidgetWindow(const char* name) {
        GameObject* widget = world.Find(name);
        EXPECT_NE(widget, nullptr) << name;
        const ui::Rect& r = *widget->GetComponent<ui::Rect>();
        return ui::ScreenToWindow(r.LocalToScreenPoint(r.localRect().center()), kWindow);
    }

    // The pointer pressed at one window point, moved in steps to another, and let go.
    void DragWindow(Vec2 from, Vec2 to, int steps = 12) {
        Input& in = *Input::Of(world);
        in.PointerDown(Input::kMousePointer, from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            in.PointerMove(Input::kMousePointer, glm::mix(from, to, static_cast<float>(i) / steps));
            Frames(1);
        }
        in.PointerUp(Input::kMousePointer, to);
        Frames(2);
    }
    void Drag(Vec2 chartFrom, Vec2 chartTo) { DragWindow(Window(chartFrom), Window(chartTo)); }
    // The add button dragged out onto the chart.
    void AddAt(Vec2 chart) { DragWindow(WidgetWindow("Add"), Window(chart), 20); }
    void HoldButton(const char* name, float seconds) {
        const Vec2 at = WidgetWindow(name);
        Input::Of(world)->PointerDown(Input::kMousePointer, at);
        GameSeconds(seconds);
        Input::Of(world)->PointerUp(Input::kMousePointer, at);
        Frames(2);
    }
    void Type(const std::string& text) {
        ui::EventSystem::Current()->InputText(text);
        Frames(1);
    }
    bool Shown(const char* name) {
        const GameObject* o = world.Find(name);
        return o && o->activeInHierarchy();
    }
    std::string Warning() {
        return mgr().shipWarning->activeInHierarchy() ? mgr().warningText->text : std::string{};
    }
    std::string Tmp() { return store->GetString(keys::kTmp, ""); }
    Vec2 At(const Component& c) {
        const Vec3 p = c.transform().position();
        return {p.x, p.y};
    }
};

}  // namespace dm::app
