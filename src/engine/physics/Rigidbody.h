#pragma once
// A body moved by the physics scene. Its shape is every collider of its subtree that has no body
// of its own; its inertia comes from those colliders (uniform density). Forces and torques are
// continuous: everything added between two physics steps is applied in the next step, and a
// force F on mass m changes the velocity by F / m × step. Damping acts as v <- v / (1 + step ×
// drag). Bodies never fall asleep: a ship drifting at a crawl must keep drifting.
//
// Local points and directions are in the object's local frame as Transform reads them; world
// vectors are in the world frame (left-handed, y up, z forward). A positive torque about +y
// turns +z toward +x, like the ordinary rotation matrices.

#include <cstdint>

#include "core/Component.h"
#include "math/Types.h"

namespace dm {

namespace physics_detail {
class Scene;
struct BodyRecord;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // continuous, mass-dependent: dv = F / m × step
    Acceleration,    // continuous, mass-independent: dv = a × step
    Impulse,         // instant, mass-dependent: dv = J / m
    VelocityChange,  // instant, mass-independent: dv = v
};

// Motion a body is not allowed, per world axis.
enum class Freeze : std::uint8_t {
    None = 0,
    PositionX = 1 << 0,
    PositionY = 1 << 1,
    PositionZ = 1 << 2,
    RotationX = 1 << 3,
    RotationY = 1 << 4,
    RotationZ = 1 << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Freeze operator&(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool Has(Freeze set, Freeze flag) {
    return (set & flag) == flag && flag != Freeze::None;
}

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);  // kept above a tiny positive floor
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on) { useGravity_ = on; }
    // A kinematic body ignores forces, pushes dynamic bodies and follows its transform.
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    Freeze constraints() const { return constraints_; }
    void SetConstraints(Freeze constraints);  // frozen velocity components become 0

    // Centre of mass in the local frame: computed from the colliders until set by hand. The
    // inertia stays the one the colliders give about their own centre.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    Vec3 inertiaTensor() const;  // principal moments

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // world axis × radians per second
    void SetAngularVelocity(const Vec3& w);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // The body's pose; setting it teleports body and transform at once.
    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    // Reach this pose in the next step (a kinematic body gets the velocity that takes it there).
    void MovePosition(const Vec3& world);
    void MoveRotation(const Quat& world);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const { return false; }
    void WakeUp() {}

    void Awake() override;
    void OnDestroy() override;

private:
    friend class physics_detail::Scene;

    // What the next step adds, by force mode.
    struct Pending {
        Vec3 force{0, 0, 0};
        Vec3 acceleration{0, 0, 0};
        Vec3 impulse{0, 0, 0};
        Vec3 velocityChange{0, 0, 0};
        void Add(const Vec3& v, ForceMode mode);
    };

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    Freeze constraints_ = Freeze::None;
    bool centerOfMassSet_ = false;
    Vec3 centerOfMass_{0, 0, 0};
    // Velocities while the body is out of the scene (inactive); the scene holds them otherwise.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    Pending linear_;
    Pending angular_;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec3 movePosition_{0, 0, 0};
    Quat moveRotation_{1, 0, 0, 0};
    physics_detail::BodyRecord* record_ = nullptr;
};

}  // namespace dm
