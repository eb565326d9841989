#pragma once
// A hinge: the anchors stay together and the bodies turn relative to each other only about
// `axis` (a direction in this body's local frame).

#include "physics/Joint.h"

namespace dm {

class HingeJoint : public Joint {
public:
    Vec3 axis() const { return axis_; }
    void SetAxis(const Vec3& local);

private:
    Vec3 axis_{1, 0, 0};
};

}  // namespace dm
