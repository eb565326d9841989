#include "game/level/GameDisp.h"

#include "core/GameObject.h"
#include "core/Singleton.h"
#include "math/Angles.h"
#include "ui/Rect.h"

namespace dm {

GameDisp* GameDisp::instance() { return Singleton<GameDisp>::instance(); }

float GameDisp::WindAngle() const {
    return windBase ? windBase->transform().localEulerAngles().z : 0.f;
}

}  // namespace dm
