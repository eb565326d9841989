#pragma once
// A crank engine that runs by itself at a fixed step per frame (set dressing: it turns at the
// same pace whatever the game-time multiplier).

#include "game/bridge/CrankModel.h"

namespace dm {

class Rotation : public CrankModel {
public:
    float d = 2;  // degrees added each frame

    void Update() override;
};

}  // namespace dm
