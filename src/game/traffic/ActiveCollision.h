#pragma once
// A vessel that does not sail — a rigid body held by a hinge, gravity off — with lights and
// effects. Rammed by the player's ship it takes a weight at the point of impact, heels over,
// breaks loose and goes down with its smoke and wake stopped and its lights out; once it lies
// 100 m down the whole vessel is removed.

#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"

namespace dm {

class GameObject;
class ParticleSystem;

class ActiveCollision : public Component {
public:
    static constexpr float kRemovalDepth = -100;  // metres: a sunk vessel is removed below this
    static constexpr float kDepthCheckSeconds = 5;

    std::vector<Ref<ParticleSystem>> particleSystems;  // stop emitting when the vessel sinks
    bool isFault = false;                              // the vessel has been hit
    Ref<GameObject> activeMass;          // inactive weight, switched on at the point of impact
    Ref<GameObject> activeIllumination;  // the night lights; may be absent
    Ref<GameObject> activeShip;          // the whole vessel, removed once it has sunk

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

    Routine Fault();
};

}  // namespace dm
