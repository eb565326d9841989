#pragma once
// What the camera rig reads from the player each frame, as plain values. The rig never asks
// the input layer itself: tests hand it these values directly, and the game fills them with
// ReadCamInput once per frame.

#include "math/Types.h"

namespace dm {

class World;

struct CamInput {
    // Keys held this frame.
    bool keyW = false, keyS = false;
    bool keyLeft = false, keyRight = false, keyUp = false, keyDown = false;
    float wheel = 0;     // wheel notches this frame, positive turned away from the player
    int touchCount = 0;  // fingers on the screen
    Vec2 touch0{0, 0};   // the first two fingers, screen pixels
    Vec2 touch1{0, 0};
};

// This frame's keys, wheel and finger count from the world's input service; all empty when
// it has none. The input layer does not say where the fingers are: the rig takes their
// places from the pointer events of its view area.
CamInput ReadCamInput(World& world);

}  // namespace dm
