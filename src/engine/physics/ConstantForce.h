#pragma once
// Forces the body on this object receives in every physics step, as continuous forces:
// world and local force, world and local torque.

#include <memory>

#include "core/Component.h"
#include "math/Types.h"

namespace dm {

class ConstantForce : public Component {
public:
    Vec3 force{0, 0, 0};
    Vec3 relativeForce{0, 0, 0};
    Vec3 torque{0, 0, 0};
    Vec3 relativeTorque{0, 0, 0};

    void FixedUpdate() override;

    std::unique_ptr<Component> Clone() const override;
};

}  // namespace dm
