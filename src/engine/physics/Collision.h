#pragma once
// What a contact callback receives. Pointers are valid for the duration of the callback only;
// keep a Ref to anything needed later.

#include <vector>

#include "math/Types.h"

namespace dm {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0, 0, 0};   // world, midway between the two surfaces
    Vec3 normal{0, 1, 0};  // unit, from the other collider toward this one
    float separation = 0;  // negative while the surfaces overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// One touching pair of colliders, seen from one of them ("this"); the fields name the other.
struct Collision {
    GameObject* gameObject = nullptr;  // the other's rigid body object, else its collider's
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for a static collider
    Transform* transform = nullptr;  // of gameObject
    // Velocity of the other body minus this body's, as they were when the step began (before
    // the contact was resolved), so a ship driving into a quay sees the quay coming at it.
    Vec3 relativeVelocity{0, 0, 0};
    Vec3 impulse{0, 0, 0};  // total impulse the step applied to this side, along the normals
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

}  // namespace dm
