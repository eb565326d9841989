#pragma once
// A spring between the anchors that acts only outside [minDistance, maxDistance]: stretched
// past maxDistance it pulls the anchors together, squeezed below minDistance it pushes them
// apart, in between it is slack. With the defaults (both 0) it always pulls toward zero
// length; with minDistance 0 and a maxDistance it is a line that only pulls when taut, like a
// tug's towline. Force = spring × excess length + damper × rate of stretch, and never the
// other way round (a line never pushes). It acts as a continuous force on both bodies at the
// anchors, added in each physics step.

#include "physics/Joint.h"

namespace dm {

class SpringJoint : public Joint {
public:
    float spring = 10;    // force per metre of excess length
    float damper = 0.2f;  // force per metre per second of stretching
    float minDistance = 0;
    float maxDistance = 0;

    // Distance between the two anchors in the last step.
    float currentDistance() const { return currentDistance_; }

private:
    friend class physics_detail::Scene;
    float currentDistance_ = 0;
};

}  // namespace dm
