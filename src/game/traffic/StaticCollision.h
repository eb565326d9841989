#pragma once
// A plain hull that does not sail — a rigid body held by a hinge, gravity off. Rammed by the
// player's ship it takes a weight at the point of impact, heels over, breaks loose and sinks;
// the hull stays in the scene.

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"

namespace dm {

class GameObject;

class StaticCollision : public Component {
public:
    bool isCollision = false;   // the hull has been hit
    Ref<GameObject> faultMass;  // inactive weight, switched on at the point of impact

    void OnCollisionEnter(const Collision& collision) override;

    Routine Fault();
};

}  // namespace dm
