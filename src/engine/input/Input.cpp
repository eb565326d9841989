/*
 * Turns SDL events into key, wheel and pinch state that is read once a frame, and into pointer
 * calls on the world's ui::EventSystem. HandleEvent sorts the events: keys pass through HandleKey
 * to KeyChanged, while the mouse and the fingers meet in PointerDown, PointerMove and PointerUp,
 * which update the touch state first and then hand the point to Route. A focused text field
 * changes the key path, since letters pressed then are not recorded as held. Edges and movement
 * pile up until EndFrame clears them, so it has to run after the game has read them.
 */
#include "input/Input.h"

#include <SDL.h>

#include <optional>

#include "core/World.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/TextInput.h"
#include "ui/WindowSpace.h"

namespace dm {

namespace {

std::optional<Key> KeyOf(SDL_Scancode code) {
    // Scancodes: the throttle keys stay where they are on any keyboard layout.
    switch (code) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_O:
            return Key::O;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        default:
            return std::nullopt;
    }
}

// The keys that type letters into a focused text field instead of driving the ship.
bool TypesText(Key key) {
    // Arrows and Escape are left out, so they still register while a field has the focus.
    return key == Key::W || key == Key::S || key == Key::O;
}

}  // namespace

Input::Input(World& world) : world_(world) {
    world_.ProvideService<Input>(this);
}

Input::~Input() {
    // Another Input may have registered itself in this world since; its entry must survive this
    // one's destruction.
    if (world_.Service<Input>() == this) world_.ProvideService<Input>(nullptr);
}

Input* Input::Of(World& world) {
    return world.Service<Input>();
}

void Input::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;  // minimised: keep the last real size
    windowSize_ = {static_cast<float>(width), static_cast<float>(height)};
    ui::Canvas::SetScreenSize(world_, windowSize_);
    canvasesSized_ = true;
}

void Input::EndFrame() {
    // Only the edges go; held stays, so a key kept down still reads as held next frame.
    for (KeyState& k : keys_) k.pressed = k.released = false;
    wheel_ = 0;
    pinch_ = 0;
    canvasesSized_ = false;  // a scene loaded in the step may have brought new canvases
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            // SDL sends a typed letter twice, as a key event and as text. The text goes to the
            // field here, and KeyChanged drops the key press.
            if (auto* events = world_.Service<ui::EventSystem>()) events->InputText(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL repeats each touch as a mouse press; the finger is already on its way.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            const Vec2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                PointerDown(kMousePointer, at);
            } else {
                PointerUp(kMousePointer, at);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            PointerMove(kMousePointer, {static_cast<float>(event.motion.x),
                                        static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
#if SDL_VERSION_ATLEAST(2, 0, 18)
            // Fractions of a notch, as smooth wheels and trackpads send them; older SDL offers
            // whole notches only.
            float notches = event.wheel.preciseY;
#else
            float notches = static_cast<float>(event.wheel.y);
#endif
            // With flipped scrolling SDL reports the opposite sign; negating it keeps positive as
            // away from the user.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            Scroll(notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SetWindowSize(event.window.data1, event.window.data2);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAll();
            }
            break;
        default:
            break;
    }
}

void Input::HandleKey(const SDL_Event& event, bool down) {
    const SDL_Scancode code = event.key.keysym.scancode;
    if (down && Typing()) {
        // Needs no null check: Typing() is true only when this service exists.
        auto* events = world_.Service<ui::EventSystem>();
        if (code == SDL_SCANCODE_BACKSPACE) events->Backspace();  // repeats delete on
        if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && !event.key.repeat)
            events->Submit();
    }
    // A letter swallowed by a text field was never marked held, so without this its repeats would
    // count as a fresh press once the field lost the focus.
    if (event.key.repeat) return;
    if (const std::optional<Key> key = KeyOf(code)) KeyChanged(*key, down);
}

bool Input::Typing() const {
    const auto* events = world_.Service<ui::EventSystem>();
    const ui::TextInput* field = events ? events->focusedInput() : nullptr;
    return field && field->isFocused();
}

void Input::KeyChanged(Key key, bool down) {
    // The enum value is the index, and kKeyCount is computed from Escape, so Escape has to stay
    // the last Key.
    KeyState& k = keys_[static_cast<std::size_t>(key)];
    // No change, no edge: a second Press is ignored, and so is the release of a letter that went
    // into a text field.
    if (down == k.held) return;
    // A letter typed into a name is not an order; letting go always counts, so nothing sticks.
    if (down && TypesText(key) && Typing()) return;
    k.held = down;
    (down ? k.pressed : k.released) = true;
}

void Input::Press(Key key) {
    KeyChanged(key, true);
}

void Input::Release(Key key) {
    KeyChanged(key, false);
}

void Input::Scroll(float notches) {
    wheel_ += notches;
}

void Input::Pinch(float referenceUnits) {
    pinch_ += referenceUnits;
}

void Input::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    if (f.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse as a touch
    // Fingers come in shares of the window.
    const Vec2 at{f.x * windowSize_.x, f.y * windowSize_.y};
    // Only a touch-down may claim an id. Fingers forgotten by ReleaseAll therefore stay ignored
    // until they touch again.
    const int id = FingerPointer(f.fingerId, event.type == SDL_FINGERDOWN);
    if (id == 0) return;  // a finger that went down before we listened
    if (event.type == SDL_FINGERDOWN) {
        PointerDown(id, at);
    } else if (event.type == SDL_FINGERMOTION) {
        PointerMove(id, at);
    } else {
        PointerUp(id, at);
        fingerIds_.erase(f.fingerId);
    }
}

// Looks for a free id in touches_, so touches scripted through PointerDown count as taken too. A
// new id is not in touches_ yet; the caller must pass it to PointerDown before another finger
// asks, or both would get the same one. With 1 and 2 down and 1 lifted, the next finger gets 1.
int Input::FingerPointer(std::int64_t finger, bool allocate) {
    if (const auto it = fingerIds_.find(finger); it != fingerIds_.end()) return it->second;
    if (!allocate) return 0;
    // The lowest id no finger holds, so ids stay small and the mouse's 0 is never one.
    int id = 1;
    while (touches_.contains(id)) ++id;
    fingerIds_[finger] = id;
    return id;
}

void Input::PointerDown(int id, Vec2 windowPoint) {
    if (id == kMousePointer) {
        mouseDown_ = true;
    } else {
        touches_[id] = windowPoint;
        // Must follow the change to touches_, since it measures the pair as it now stands.
        UpdatePinchBaseline();
    }
    Route(id, windowPoint, Phase::Down);
}

void Input::PointerMove(int id, Vec2 windowPoint) {
    if (id == kMousePointer) {
        if (!mouseDown_) return;  // hovering: the widgets do not listen
    } else {
        const auto it = touches_.find(id);
        if (it == touches_.end()) return;
        it->second = windowPoint;
        if (touches_.size() == 2) {
            const float d = glm::distance(touches_.begin()->second, touches_.rbegin()->second);
            // Each move adds only its own change, so several in one frame sum up: a gap going 100,
            // 110, 130 pixels adds 10 and then 20, converted to reference units.
            pinch_ += (d - pinchDistance_) * ui::ReferenceUnitsPerPixel(windowSize_);
            pinchDistance_ = d;
        }
    }
    Route(id, windowPoint, Phase::Move);
}

void Input::PointerUp(int id, Vec2 windowPoint) {
    if (id == kMousePointer) {
        // An up whose down was dropped by ReleaseAll ends here, so the widgets get no release
        // without a press.
        if (!mouseDown_) return;
        mouseDown_ = false;
    } else {
        if (touches_.erase(id) == 0) return;
        UpdatePinchBaseline();
    }
    Route(id, windowPoint, Phase::Up);
}

void Input::UpdatePinchBaseline() {
    // A finger arriving or leaving changes the pair; the pinch starts over without a jump.
    pinchDistance_ = touches_.size() == 2
                         ? glm::distance(touches_.begin()->second, touches_.rbegin()->second)
                         : 0.f;
}

void Input::ReleaseAll() {
    // Going through KeyChanged gives each held key its released edge, so GetKeyUp reports it this
    // frame.
    for (int k = 0; k < kKeyCount; ++k) KeyChanged(static_cast<Key>(k), false);
    // Ends the widgets' pointers in one call; the later up events find no touch or button here and
    // are not routed.
    if (auto* events = world_.Service<ui::EventSystem>()) events->CancelAll();
    mouseDown_ = false;
    touches_.clear();
    fingerIds_.clear();
    pinchDistance_ = 0;
}

void Input::Route(int id, Vec2 windowPoint, Phase phase) {
    auto* events = world_.Service<ui::EventSystem>();
    // Without an event system only the widgets miss out; touches and pinch were already updated by
    // the caller.
    if (!events) return;
    // Done before the first pointer of a frame reaches the widgets, and at most once until
    // EndFrame clears the flag.
    if (!canvasesSized_) {
        ui::Canvas::SetScreenSize(world_, windowSize_);
        canvasesSized_ = true;
    }
    const Vec2 screen = ui::WindowToScreen(windowPoint, windowSize_);
    switch (phase) {
        case Phase::Down:
            events->PointerDown(id, screen);
            break;
        case Phase::Move:
            events->PointerMove(id, screen);
            break;
        case Phase::Up:
            events->PointerUp(id, screen);
            break;
    }
}

}  // namespace dm
