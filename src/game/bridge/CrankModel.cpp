#include "game/bridge/CrankModel.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "math/Types.h"

namespace dm {

namespace {
// A rod shorter than the crank cannot reach round it; a model set up that way still moves,
// pinned at the furthest lean instead of falling apart.
float Reach(float r, float l, float phi) {
    return l > 0 ? std::clamp(r * std::sin(phi) / l, -1.f, 1.f) : 0.f;
}
}  // namespace

float CrankModel::PistonHeight(float degrees) const {
    const float phi = degrees * kDeg2Rad;
    const float side = r * std::sin(phi);
    return std::sqrt(std::max(l * l - side * side, 0.f)) + r * std::cos(phi);
}

float CrankModel::RodAngle(float degrees) const {
    return std::asin(Reach(r, l, degrees * kDeg2Rad)) * kRad2Deg;
}

void CrankModel::RotateAngle(float dfi, GameObject* pistonBase, GameObject* rodBase) const {
    const float crank = angleBase + dfi;
    if (pistonBase) pistonBase->transform().localPosition = Vec3{0, PistonHeight(crank), 0};
    if (!rodBase) return;
    if (pistonBase) rodBase->transform().localPosition = pistonBase->transform().localPosition;
    rodBase->transform().SetLocalEulerAngles({0, 0, RodAngle(crank)});
}

void CrankModel::Animate() {
    if (GameObject* s = shaft.get()) s->transform().SetLocalEulerAngles({0, 0, -angleBase});
    for (int i = 0; i < kCylinders; ++i) RotateAngle(kCrankOffsets[i], piston[i].get(), rod[i].get());
}

}  // namespace dm
