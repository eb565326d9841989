#pragma once
// Private to the physics module: the library's world and what each component stands for in it.
// Nothing outside src/engine/physics includes this header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/Object.h"
#include "math/Types.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/Layers.h"
#include "physics/PhysicsWorld.h"

namespace dm {
class Joint;
class Rigidbody;
class Transform;
}  // namespace dm

namespace dm::physics_detail {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// The local values of a transform and of each ancestor up to (not including) `stop`. Comparing
// them tells a move made by game code from the poses the scene wrote itself, exactly and
// without recomputing world matrices.
class ChainSnapshot {
public:
    void Capture(const Transform& t, const Transform* stop);
    bool Matches(const Transform& t, const Transform* stop) const;
    void Clear() { links_.clear(); }

private:
    struct Link {
        const Transform* transform;
        const Transform* parent;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<Link> links_;
};

// Broadphase groups: which kinds of object ever meet. Static and kinematic objects only meet
// dynamic bodies and triggers; a static trigger needs something with a body to report.
enum Group : int {
    kDynamic = 1 << 0,
    kKinematic = 1 << 1,
    kStatic = 1 << 2,
    kStaticTrigger = 1 << 3,
    kBodyTrigger = 1 << 4,
};
int MaskOf(int group);

class Scene;
struct BodyRecord;
struct ColliderRecord;

// What a library collision object stands for (its user pointer).
struct ObjectOwner {
    BodyRecord* body = nullptr;          // a body, or the body a trigger follows
    ColliderRecord* collider = nullptr;  // a collider with an object of its own
};

struct ColliderRecord {
    Scene* scene = nullptr;
    Collider* component = nullptr;
    std::uint64_t serial = 0;
    bool needsResolve = true;    // find the owning body again
    bool touched = true;         // added, switched on or off, or edited: look at it next time
    bool inScene = false;        // has its own object in the world, or is a part of its body
    bool trigger = false;        // as placed
    BodyRecord* body = nullptr;  // the body it moves with
    int partIndex = -1;          // child index in the body's compound
    bool shapeDirty = true;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    Vec3 builtScale{1, 1, 1};
    bool builtHull = false;
    float volume = 0;
    btVector3 shapeOffset{0, 0, 0};  // centre of the shape's own frame (hulls are off-centre)
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    ChainSnapshot seen;  // to the root (static) or to its body (part, body trigger)
    btTransform local = btTransform::getIdentity();  // pose in its body's unscaled frame
    ObjectOwner owner;
};

struct BodyRecord {
    Scene* scene = nullptr;
    Rigidbody* component = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape emptyShape;
    std::vector<ColliderRecord*> parts;                 // compound children, by child index
    btTransform comFrame = btTransform::getIdentity();  // library frame in the object frame
    Vec3 autoCenter{0, 0, 0};
    Vec3 inertia{1, 1, 1};
    Vec3 objectScale{1, 1, 1};
    bool inWorld = false;
    bool kinematicInWorld = false;
    bool shapeDirty = true;
    int frameRevision = 0;  // bumps whenever comFrame changes: joints rebuild
    bool movedByTarget = false;
    ChainSnapshot seen;
    Vec3 stepVelocity{0, 0, 0};
    ObjectOwner owner;
};

struct JointRecord {
    Scene* scene = nullptr;
    Joint* component = nullptr;
    std::uint64_t serial = 0;
    bool dirty = true;
    bool live = false;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    int revisionA = -1;
    int revisionB = -1;
    std::unique_ptr<btTypedConstraint> constraint;  // hinges; springs are our own forces
    btVector3 pivotA{0, 0, 0};                      // in a's library frame
    btVector3 pivotB{0, 0, 0};                      // in b's library frame, or world when b is null
};

// One touching pair of colliders found by the last step; a has the lower serial.
struct Touch {
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Point {
        btVector3 onA, onB, normalOnB;  // normal from b toward a
        float distance;
        float impulse;
    };
    Key key;
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    std::vector<Point> points;
};

class Scene {
public:
    explicit Scene(PhysicsWorld& owner);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    PhysicsWorld& owner() const { return owner_; }
    btDiscreteDynamicsWorld& world() { return *world_; }
    Vec3 gravity = {0, -9.81f, 0};

    // ----- components come and go (Awake, OnDestroy, destructors)
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    void ShapeChanged(Collider& collider);
    void Touched(Collider& collider);   // enabled or disabled
    void BodyChanged(Rigidbody& body);  // mass, centre of mass, kinematic: rebuild
    void FreezeChanged(Rigidbody& body);
    void JointChanged(Joint& joint);
    void DetachAll();  // the physics world goes away first

    // ----- the step
    // Take up what game code changed. A full pass also looks at every static collider for a
    // move by hand; a light one (before a query) only at bodies and touched colliders.
    void Refresh(bool full, bool applyMoves);
    void Step(float step);
    void Dispatch();

    // ----- queries
    std::vector<RaycastHit> Ray(const Vec3& origin, const Vec3& direction, float maxDistance,
                                LayerMask mask, bool hitTriggers, bool all);
    std::vector<Collider*> Overlap(btConvexShape& shape, const btTransform& pose, LayerMask mask,
                                   bool hitTriggers);

    // ----- what components read
    static Vec3 ObjectPosition(const BodyRecord& b);
    static Quat ObjectRotation(const BodyRecord& b);
    static btTransform ObjectPose(const BodyRecord& b);
    // Put a body at a pose at once; its transform is expected to be there already.
    void Teleport(BodyRecord& b, const Vec3& position, const Quat& rotation);
    std::optional<Bounds> BoundsOf(const ColliderRecord& c) const;
    static Collider* ColliderOf(const ObjectOwner* owner, int childIndex);
    static Rigidbody* BodyOf(const ColliderRecord& c);

    std::size_t jointCount() const;

private:
    // Structure
    BodyRecord* Resolve(const Collider& c);
    void Detach(ColliderRecord& c);
    void Attach(ColliderRecord& c, BodyRecord* body, bool trigger);
    void BuildShape(ColliderRecord& c, const Vec3& scale, bool hull);
    static void BuildHeightField(ColliderRecord& c, const ShapeDesc& d, const Vec3& scale);
    void PlaceStandalone(ColliderRecord& c);
    bool UpdatePartLocal(ColliderRecord& c);
    void TakeOut(BodyRecord& b);
    void Rebuild(BodyRecord& b);
    void ComputeMass(BodyRecord& b);
    void ApplyFreeze(BodyRecord& b);
    void FollowBody(ColliderRecord& trigger);
    void ForgetTouches(std::uint64_t colliderSerial);
    // Joints
    void RefreshJoints();
    void Build(JointRecord& j, BodyRecord& a, BodyRecord* b);
    void Release(JointRecord& j);
    void ReleaseJointsOf(const BodyRecord& b);
    void ApplySprings(float step);
    // Step
    void Integrate(float step);
    void WriteBack();
    void Gather();
    void EnsureAabbs();

    PhysicsWorld& owner_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::uint64_t nextSerial_ = 1;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
    bool ownershipDirty_ = false;
    bool aabbsStale_ = false;

    struct Previous {
        bool trigger;
        const ColliderRecord* a;  // valid while listed: Detach forgets the pair
        const ColliderRecord* b;
    };
    std::map<Touch::Key, Previous> touching_;  // pairs touching after the last step
    enum class Phase { Begin, Stay, End };
    struct Event {
        Phase phase;
        Touch touch;
    };
    std::vector<Event> events_;
};

}  // namespace dm::physics_detail
