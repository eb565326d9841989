#pragma once
// The physics scene of a world. Create one after the world it serves:
//     World world;
//     PhysicsWorld physics(world);
// It joins the world's frame as a subsystem and as a service, and leaves both when destroyed.
// Each physics step of the frame it
//   1. takes up what game code changed: transforms moved by hand, objects (de)activated,
//      components added or removed, shapes and joints edited;
//   2. applies the forces gathered since the last step, gravity and damping (see Rigidbody);
//   3. advances exactly one fixed step and writes the bodies' poses to their transforms;
// and then raises the contact and trigger callbacks of that step. The same calls in the same
// order give the same motion.
//
// Queries see every body where its transform is now, and every collider added, removed,
// switched on or off or edited since the last step. A static collider moved by hand is seen
// from the next physics step, or at once after SyncTransforms(): looking over every static
// collider before each of the many rays a step casts would cost more than the rays.
// A layer mask holds bit i for layer i; `hitTriggers` decides whether trigger colliders
// count. A ray that starts inside a collider does not hit that collider.

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/World.h"
#include "math/Types.h"
#include "physics/Layers.h"

namespace dm {

class Collider;
class Rigidbody;
class Transform;

namespace physics_detail {
class Scene;
}

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, or null
    Transform* transform = nullptr;  // the body's transform, else the collider's
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class PhysicsWorld : public Subsystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of `world`, or nullptr when it has none.
    static PhysicsWorld* Of(const World& world);

    World& world() const { return world_; }
    Vec3 gravity() const;
    void SetGravity(const Vec3& g);

    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kInfiniteDistance,
                                      LayerMask mask = layers::kAll, bool hitTriggers = true);
    // Every collider on the ray, nearest first, one hit each.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kInfiniteDistance,
                                       LayerMask mask = layers::kAll, bool hitTriggers = true);
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         LayerMask mask = layers::kAll, bool hitTriggers = true);
    int OverlapSphereCount(const Vec3& center, float radius, LayerMask mask = layers::kAll,
                           bool hitTriggers = true);
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                      const Quat& rotation = Quat{1, 0, 0, 0},
                                      LayerMask mask = layers::kAll, bool hitTriggers = true);
    int OverlapBoxCount(const Vec3& center, const Vec3& halfExtents,
                        const Quat& rotation = Quat{1, 0, 0, 0}, LayerMask mask = layers::kAll,
                        bool hitTriggers = true);

    // Take up everything game code changed, static colliders moved by hand included, now
    // rather than at the next step.
    void SyncTransforms();

    // What the scene holds: collision objects (bodies, static colliders, triggers) and joints.
    std::size_t objectCount() const;
    std::size_t jointCount() const;

    // ----- Subsystem
    void Simulate(float step) override;
    void DispatchContacts() override;
    void OnObjectDestroyed(GameObject& object) override;
    void OnSceneLoaded(int buildIndex) override;

    physics_detail::Scene& scene() const { return *scene_; }

private:
    World& world_;
    std::unique_ptr<physics_detail::Scene> scene_;
};

// The same queries on the live world's physics (World::Current()); with no live world or no
// physics they find nothing.
class Physics {
public:
    static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance = kInfiniteDistance,
                                             LayerMask mask = layers::kAll,
                                             bool hitTriggers = true);
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfiniteDistance,
                                              LayerMask mask = layers::kAll,
                                              bool hitTriggers = true);
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                LayerMask mask = layers::kAll,
                                                bool hitTriggers = true);
    static int OverlapSphereCount(const Vec3& center, float radius, LayerMask mask = layers::kAll,
                                  bool hitTriggers = true);
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& rotation = Quat{1, 0, 0, 0},
                                             LayerMask mask = layers::kAll,
                                             bool hitTriggers = true);
    static int OverlapBoxCount(const Vec3& center, const Vec3& halfExtents,
                               const Quat& rotation = Quat{1, 0, 0, 0},
                               LayerMask mask = layers::kAll, bool hitTriggers = true);
    static Vec3 gravity();

private:
    static PhysicsWorld* Live();
};

}  // namespace dm
