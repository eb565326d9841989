#pragma once
// The keys, the wheel, touches and the pointer, as the game reads them each frame.
//
// The application feeds every SDL event to HandleEvent before stepping the world and calls
// EndFrame after the step, which forgets this frame's edges (a key just pressed or let go)
// and its wheel and pinch movement. Presses, drags and releases of the mouse's left button
// and of each finger go on to the widgets (ui::EventSystem) as pointers: the mouse is
// pointer 0, fingers get 1, 2, ... while they touch. Window points are pixels from the
// window's top-left corner; ui/WindowSpace.h turns them into the widgets' screen space.
//
// Tests drive it with Press, Scroll, PointerDown and the rest, which take the same path as
// the SDL events. It is a service of its world (Input::Of) from construction to destruction.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "math/Types.h"

union SDL_Event;

namespace dm {

class World;

// The keys the game uses.
enum class Key { W, S, Left, Right, Up, Down, O, Escape };
inline constexpr int kKeyCount = static_cast<int>(Key::Escape) + 1;

class Input {
public:
    static constexpr int kMousePointer = 0;

    explicit Input(World& world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    static Input* Of(World& world);

    void HandleEvent(const SDL_Event& event);
    void EndFrame();
    // Window pixels; a resize event sets it too. Every canvas is told at once.
    void SetWindowSize(int width, int height);
    Vec2 windowSize() const { return windowSize_; }

    bool GetKey(Key key) const { return state(key).held; }
    bool GetKeyDown(Key key) const { return state(key).pressed; }
    bool GetKeyUp(Key key) const { return state(key).released; }

    // Wheel notches this frame, positive turned away from the user (scroll up).
    float mouseWheel() const { return wheel_; }
    // How much the distance between two touching fingers grew this frame, in reference
    // units (negative: pinched together). Nothing with one finger or three.
    float pinchDelta() const { return pinch_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Where the fingers touch now, in window pixels, by pointer id.
    std::vector<Vec2> touchPoints() const {
        std::vector<Vec2> points;
        for (const auto& [id, at] : touches_) points.push_back(at);
        return points;
    }

    // Scripted input, along the path real events take.
    void Press(Key key);
    void Release(Key key);
    void Scroll(float notches);
    void Pinch(float referenceUnits);
    // Pointer 0 is the mouse, any other id a finger.
    void PointerDown(int id, Vec2 windowPoint);
    void PointerMove(int id, Vec2 windowPoint);
    void PointerUp(int id, Vec2 windowPoint);

private:
    enum class Phase { Down, Move, Up };
    struct KeyState {
        bool held = false;
        bool pressed = false;   // went down this frame
        bool released = false;  // came up this frame
    };

    const KeyState& state(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
    void KeyChanged(Key key, bool down);
    void HandleKey(const SDL_Event& event, bool down);
    void HandleFinger(const SDL_Event& event);
    int FingerPointer(std::int64_t finger, bool allocate);
    // Everything held is let go: the window lost the focus.
    void ReleaseAll();
    void UpdatePinchBaseline();
    void Route(int id, Vec2 windowPoint, Phase phase);
    bool Typing() const;

    World& world_;
    Vec2 windowSize_{1280, 720};
    bool canvasesSized_ = false;  // this frame's canvases know the window size
    std::array<KeyState, kKeyCount> keys_{};
    float wheel_ = 0;
    float pinch_ = 0;
    float pinchDistance_ = 0;  // window pixels between the two fingers, while exactly two touch
    bool mouseDown_ = false;
    std::map<int, Vec2> touches_;            // pointer id to window point
    std::map<std::int64_t, int> fingerIds_;  // SDL finger to pointer id
};

}  // namespace dm
