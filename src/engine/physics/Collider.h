#pragma once
// The shape of an object for the physics scene. A collider belongs to the nearest rigid body at
// or above its object (one body gathers every collider of its subtree that has no body of its
// own); with no body above it, it is static. A trigger only reports what enters it.
// Colliders take the layer and tag of their object; disabling the component or deactivating
// the object takes the collider out of the scene until it is back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "math/Mesh.h"
#include "math/Types.h"

namespace dm {

class Rigidbody;

namespace physics_detail {
class Scene;
struct ColliderRecord;

// A collider's shape as plain data; the scene turns it into the library's shape.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};                           // box
    float radius = 0.5f;                          // sphere, capsule
    float height = 2;                             // capsule, end to end
    int direction = 1;                            // capsule axis: 0 x, 1 y, 2 z
    const std::vector<Vec3>* vertices = nullptr;  // mesh
    const std::vector<std::uint32_t>* indices = nullptr;
    bool convex = false;
    // An even height grid of this many columns (see MeshCollider::SetMesh), centred on
    // `center`; 0 for any other mesh.
    int gridColumns = 0;
};
}  // namespace physics_detail

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world box around the collider as the physics scene last placed it.
    Bounds bounds() const;

    int layer() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const { return tag() == t; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;
    // A copy takes the settings only; it joins the scene when it wakes.
    Collider(const Collider& other) : Component(), isTrigger_(other.isTrigger_) {}

    // Derived colliders call this whenever a setting of their shape changes.
    void ShapeChanged();
    virtual physics_detail::ShapeDesc Describe() const = 0;

private:
    friend class physics_detail::Scene;

    bool isTrigger_ = false;
    physics_detail::ColliderRecord* record_ = nullptr;
};

}  // namespace dm
