/*
 * Binds a game world to its physics scene and forwards stepping, contact dispatch, gravity and
 * queries to that scene. Construction registers with the world and then enrols the components that
 * already exist; destruction detaches every component before it leaves the world. Ray queries end
 * in one scene call and volume queries in another, and the count variants measure the list the
 * matching query returns. The static query class finds the current world's physics on each call
 * and supplies a fallback when there is none.
 */
#include "physics/PhysicsWorld.h"

#include <algorithm>

#include "physics/Collider.h"
#include "physics/Joint.h"
#include "physics/PhysicsScene.h"
#include "physics/Rigidbody.h"

namespace dm {

using physics_detail::ToBt;

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), scene_(std::make_unique<physics_detail::Scene>(*this)) {
    world_.AddSubsystem(*this);
    // Rigidbody::Awake finds the physics through this service, so a body waking after this line
    // enrols itself. Scene::Add ignores a component that already has a record, so one met by both
    // routes is not added twice.
    world_.ProvideService<PhysicsWorld>(this);
    // Components that woke before the physics existed join now.
    for (Rigidbody* b : world_.FindObjectsOfType<Rigidbody>(true))
        scene_->Add(*b);
    // Bodies, colliders and joints take serial numbers in that order, and each list keeps its
    // order of enrolment.
    for (Collider* c : world_.FindObjectsOfType<Collider>(true))
        scene_->Add(*c);
    for (Joint* j : world_.FindObjectsOfType<Joint>(true))
        scene_->Add(*j);
}

PhysicsWorld::~PhysicsWorld() {
    // This clears the record pointer in every component, so one that outlives the physics does not
    // reach into a destroyed scene.
    scene_->DetachAll();
    world_.RemoveSubsystem(*this);
    // Clear the service only while it still names this object; another physics registered since
    // then keeps its place.
    if (world_.Service<PhysicsWorld>() == this) world_.ProvideService<PhysicsWorld>(nullptr);
}

PhysicsWorld* PhysicsWorld::Of(const World& world) {
    return world.Service<PhysicsWorld>();
}

Vec3 PhysicsWorld::gravity() const {
    return scene_->gravity;
}
void PhysicsWorld::SetGravity(const Vec3& g) {
    // The value lives on the scene because the library world's own gravity is held at zero.
    scene_->gravity = g;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, LayerMask mask,
                                                bool hitTriggers) {
    std::vector<RaycastHit> hits =
        scene_->Ray(origin, direction, maxDistance, mask, hitTriggers, false);
    // The last argument is what differs from RaycastAll: false here, true there. The answer is the
    // first entry, so this relies on the scene's order.
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 bool hitTriggers) {
    return scene_->Ray(origin, direction, maxDistance, mask, hitTriggers, true);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   bool hitTriggers) {
    // A negative radius counts as 0.
    btSphereShape sphere(std::max(radius, 0.f));
    return scene_->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), mask,
                           hitTriggers);
}

int PhysicsWorld::OverlapSphereCount(const Vec3& center, float radius, LayerMask mask,
                                     bool hitTriggers) {
    // This builds the whole list and drops it, so it costs no less than OverlapSphere.
    return static_cast<int>(OverlapSphere(center, radius, mask, hitTriggers).size());
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& rotation, LayerMask mask,
                                                bool hitTriggers) {
    // Signs are dropped and each axis is kept at 1e-4 or more: (-2, 0, 1) becomes (2, 0.0001, 1).
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape box(ToBt(half));
    // The margin may take at most half of the thinnest half extent. A box of (1, 0.02, 1) gets
    // 0.01, while (1, 1, 1) gets the full 0.04.
    box.setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    return scene_->Overlap(box, ToBt(center, glm::normalize(rotation)), mask, hitTriggers);
}

int PhysicsWorld::OverlapBoxCount(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                  LayerMask mask, bool hitTriggers) {
    return static_cast<int>(OverlapBox(center, halfExtents, rotation, mask, hitTriggers).size());
}

void PhysicsWorld::SyncTransforms() {
    // The second argument leaves MovePosition and MoveRotation targets pending instead of applying
    // them here.
    scene_->Refresh(true, false);
}

std::size_t PhysicsWorld::objectCount() const {
    // Solid colliders on a body are children of its compound, so a body with five of them counts
    // as one object.
    return static_cast<std::size_t>(scene_->world().getNumCollisionObjects());
}

std::size_t PhysicsWorld::jointCount() const {
    return scene_->jointCount();
}

void PhysicsWorld::Simulate(float step) {
    scene_->Step(step);
}
void PhysicsWorld::DispatchContacts() {
    scene_->Dispatch();
}

void PhysicsWorld::OnObjectDestroyed(GameObject&) {
    // Each physics component has left the scene in its own destruction hook already.
}

void PhysicsWorld::OnSceneLoaded(int) {
    // Every component of the old scene has left in its own destruction hook; take up the new
    // one now so queries made before the first step see it whole.
    scene_->Refresh(true, false);
}

// ----- the live world's physics

PhysicsWorld* Physics::Live() {
    // Null covers both a missing world and a world without physics, so callers need one test.
    World* w = World::CurrentOrNull();
    return w ? PhysicsWorld::Of(*w) : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance, LayerMask mask, bool hitTriggers) {
    PhysicsWorld* p = Live();
    return p ? p->Raycast(origin, direction, maxDistance, mask, hitTriggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, LayerMask mask, bool hitTriggers) {
    PhysicsWorld* p = Live();
    return p ? p->RaycastAll(origin, direction, maxDistance, mask, hitTriggers)
             : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                              bool hitTriggers) {
    PhysicsWorld* p = Live();
    return p ? p->OverlapSphere(center, radius, mask, hitTriggers) : std::vector<Collider*>{};
}

int Physics::OverlapSphereCount(const Vec3& center, float radius, LayerMask mask,
                                bool hitTriggers) {
    PhysicsWorld* p = Live();
    return p ? p->OverlapSphereCount(center, radius, mask, hitTriggers) : 0;
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& rotation, LayerMask mask, bool hitTriggers) {
    PhysicsWorld* p = Live();
    return p ? p->OverlapBox(center, halfExtents, rotation, mask, hitTriggers)
             : std::vector<Collider*>{};
}

int Physics::OverlapBoxCount(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                             LayerMask mask, bool hitTriggers) {
    PhysicsWorld* p = Live();
    return p ? p->OverlapBoxCount(center, halfExtents, rotation, mask, hitTriggers) : 0;
}

Vec3 Physics::gravity() {
    PhysicsWorld* p = Live();
    // Without physics this reports 9.81 downward, not zero.
    return p ? p->gravity() : Vec3(0, -9.81f, 0);
}

}  // namespace dm
