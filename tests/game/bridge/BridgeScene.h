#pragma once
// A headless display for the bridge consoles: one 1280 × 720 canvas (screen pixels equal
// reference units), the event system that carries pointer presses to the widgets, and ways
// to find a panel's widgets by name and press them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "core/GameObject.h"
#include "core/Time.h"
#include "game/bridge/BridgeCommon.h"
#include "support/HeadlessWorld.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Rect.h"

namespace dm::test {

inline constexpr float kEps = 1e-3f;

// Frames of 1/60 s in `s` seconds of game time at the multiplier 1.
inline int FramesIn(float s) { return static_cast<int>(std::lround(s * 60)); }

struct BridgeScene : HeadlessWorld {
    ui::EventSystem events{world};
    ui::Canvas& canvas = ui::CreateCanvas(world);

    ui::Rect& screen() { return *canvas.rect(); }

    // A widget anywhere below `root`, shown or not.
    static GameObject* FindIn(GameObject& root, std::string_view name) {
        if (root.name == name) return &root;
        for (Transform* child : root.transform().children()) {
            if (GameObject* found = FindIn(child->gameObject(), name)) return found;
        }
        return nullptr;
    }
    static GameObject& Widget(GameObject& root, std::string_view name) {
        GameObject* found = FindIn(root, name);
        if (!found) throw std::runtime_error("no widget " + std::string(name));
        return *found;
    }
    template <class T>
    static T& Part(GameObject& root, std::string_view name) {
        T* c = Widget(root, name).GetComponent<T>();
        if (!c) throw std::runtime_error("widget " + std::string(name) + " lacks the part");
        return *c;
    }

    // Where a widget's centre is on the screen.
    static Vec2 CentreOf(GameObject& root, std::string_view name) {
        const ui::Rect& r = Part<ui::Rect>(root, name);
        return r.LocalToScreenPoint(r.localRect().center());
    }

    void Press(GameObject& root, std::string_view name, int pointer = 0) {
        events.PointerDown(pointer, CentreOf(root, name));
    }
    void Release(GameObject& root, std::string_view name, int pointer = 0) {
        events.PointerUp(pointer, CentreOf(root, name));
    }
    void Tap(GameObject& root, std::string_view name, int pointer = 0) {
        Press(root, name, pointer);
        Release(root, name, pointer);
    }

    // Shows a panel as the ship's set-up does and runs the frame in which it starts.
    GameObject& Show(GameObject& panel) {
        panel.SetActive(true);
        Frames(1);
        return panel;
    }
};

inline float Angle(const GameObject& widget) { return bridge::ScreenAngle(widget); }

// Two angles the same on the dial, within `tol` degrees.
inline bool SameDirection(float a, float b, float tol = kEps) {
    float d = std::fmod(std::abs(a - b), 360.f);
    return std::min(d, 360.f - d) <= tol;
}

inline void ExpectColor(const Color& actual, const Color& expected, float tol = kEps) {
    EXPECT_NEAR(actual.r, expected.r, tol);
    EXPECT_NEAR(actual.g, expected.g, tol);
    EXPECT_NEAR(actual.b, expected.b, tol);
    EXPECT_NEAR(actual.a, expected.a, tol);
}

}  // namespace dm::test
