#pragma once
// Small builders the bridge panels share: rectangles, pictures, labels, push buttons and
// sounds, all in the canvas's reference units.

#include <functional>
#include <string>
#include <string_view>

#include "audio/AudioSource.h"
#include "math/Types.h"

namespace dm {
class Component;
class GameObject;
class World;
namespace ui {
class Button;
class Image;
class Rect;
class Text;
}  // namespace ui
}  // namespace dm

namespace dm::content::panel {

inline constexpr Vec2 kBottomCentre{0.5f, 0};
inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTopCentre{0.5f, 1};

inline constexpr Color kConsole{0.07f, 0.09f, 0.11f, 0.88f};
inline constexpr Color kFace{0.14f, 0.17f, 0.2f, 1};
inline constexpr Color kBrass{0.55f, 0.42f, 0.2f, 1};
inline constexpr Color kButtonFace{0.24f, 0.28f, 0.32f, 1};
inline constexpr Color kCaption{0.92f, 0.94f, 0.96f, 1};
inline constexpr Color kLockBar{0.95f, 0.78f, 0.2f, 1};

// A rect under `parent` with both anchors at `anchor`.
ui::Rect& Widget(World& world, std::string name, ui::Rect& parent, Vec2 size, Vec2 position,
                 Vec2 anchor = kCentre, Vec2 pivot = kCentre);
// A picture on a widget. Pictures that take the pointer keep presses from reaching the sea
// view behind the console.
ui::Image& Picture(ui::Rect& rect, std::string sprite, Color color, bool takesPointer = true);
ui::Text& Label(World& world, std::string name, ui::Rect& parent, Vec2 size, Vec2 position,
                std::string caption, int fontSize, Color color = kCaption, Vec2 anchor = kCentre);
// A push button with a caption across it.
ui::Button& PushButton(World& world, std::string name, ui::Rect& parent, Vec2 size, Vec2 position,
                       std::string caption, int fontSize = 16, Vec2 anchor = kCentre,
                       Vec2 pivot = kCentre);
// Press and release of a hold-to-repeat button, dropped once `owner` is gone.
void OnHold(ui::Button& button, const Component& owner, std::function<void()> press,
            std::function<void()> release);
void OnClick(ui::Button& button, const Component& owner, std::function<void()> click);

// A sound source playing the sound bank's clip of that name.
AudioSource& Sound(GameObject& on, std::string_view clip, bool loop, bool playOnAwake = false);

// A panel root, inactive until the ship's set-up wants it: anchored at the bottom centre of
// `parent`, pivot at its own bottom edge.
ui::Rect& PanelRoot(World& world, std::string name, ui::Rect& parent, Vec2 size, Vec2 position,
                    bool active);

}  // namespace dm::content::panel
