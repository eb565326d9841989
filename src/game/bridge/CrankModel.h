#pragma once
// The three-crank engine model shared by the engine-room animations: a crank of radius `r`
// turning at `angleBase` drives three pistons through rods of length `l`, the cranks set 135
// degrees apart. Derived components say where the crank angle comes from each frame.

#include <array>

#include "core/Component.h"
#include "core/Object.h"

namespace dm {

class CrankModel : public Component {
public:
    static constexpr int kCylinders = 3;
    static constexpr std::array<float, kCylinders> kCrankOffsets{0, 135, -135};

    std::array<Ref<GameObject>, kCylinders> piston;
    std::array<Ref<GameObject>, kCylinders> rod;
    Ref<GameObject> shaft;
    float r = 0.5f;       // crank radius
    float l = 2;          // connecting-rod length
    float angleBase = 0;  // crank angle, degrees

    // Piston height above the crank centre at crank angle `degrees`.
    float PistonHeight(float degrees) const;
    // Lean of the rod from the cylinder's axis at crank angle `degrees`, degrees.
    float RodAngle(float degrees) const;

    // Sets one piston and its rod for the crank at `angleBase` + `dfi`.
    void RotateAngle(float dfi, GameObject* pistonBase, GameObject* rodBase) const;

protected:
    // Turns the shaft to the crank angle and sets every cylinder from it.
    void Animate();
};

}  // namespace dm
