/*
 * Stores the hinge axis and marks the joint for rebuilding.
 */
#include "physics/HingeJoint.h"

namespace dm {

void HingeJoint::SetAxis(const Vec3& local) {
    axis_ = local;
    Changed();
}

}  // namespace dm
