/*
 * Copies the held keys, wheel and finger count into a fresh `CamInput`, leaving both touch
 * positions at zero for the caller to fill in.
 */
#include "game/camera/CamInput.h"

#include "core/World.h"
#include "input/Input.h"

namespace dm {

CamInput ReadCamInput(World& world) {
    CamInput in;
    const Input* input = Input::Of(world);
    if (!input) return in;
    in.keyW = input->GetKey(Key::W);
    in.keyS = input->GetKey(Key::S);
    in.keyLeft = input->GetKey(Key::Left);
    in.keyRight = input->GetKey(Key::Right);
    in.keyUp = input->GetKey(Key::Up);
    in.keyDown = input->GetKey(Key::Down);
    in.wheel = input->mouseWheel();
    in.touchCount = input->touchCount();
    return in;
}

}  // namespace dm
