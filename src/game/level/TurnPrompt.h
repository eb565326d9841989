#pragma once
// The game is laid out for a screen lying on its side. Stood upright (a phone turned, a window
// made taller than it is wide), the screen is covered by a request to turn it back, which
// takes every press; a level in play pauses, so nothing happens to the ship unseen, and
// shows its pause panel when the screen is turned back.
//
// Lives on its own canvas, over the game's panels, on an object of the first scene that
// survives every scene load; a later copy (the menu loaded again) goes at once.

#include <string_view>

#include "core/Component.h"
#include "core/Object.h"
#include "math/Types.h"

namespace dm {

class GameObject;

class TurnPrompt : public Component {
public:
    static constexpr std::string_view kTurnText = "TURN THE SCREEN SIDEWAYS";
    static constexpr std::string_view kWhyText =
        "THE GAME IS PLAYED WITH THE SCREEN ON ITS SIDE;\n"
        "ON A COMPUTER, MAKE THE WINDOW WIDER THAN TALL";

    Ref<GameObject> panel;  // the cover with the request, shown while the screen is upright

    // Taller than wide; a square screen still lays the game out.
    static bool IsUpright(Vec2 screenSize) { return screenSize.y > screenSize.x; }
    bool isShown() const { return shown_; }

    void Awake() override;
    void Update() override;

private:
    void Show(bool upright);

    bool registered_ = false;
    bool shown_ = false;
};

}  // namespace dm
