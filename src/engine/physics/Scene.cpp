// The physics scene's bookkeeping: which components are in the library's world, as what, and
// taking up what game code changed since the last look.

#include <algorithm>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "physics/Joint.h"
#include "physics/PhysicsScene.h"
#include "physics/Rigidbody.h"
#include "physics/SceneFrames.h"

namespace dm::physics_detail {

namespace {

// The pointer leads into a body or collider record, so records must keep their address. The lists
// hold them by unique_ptr for that reason, and growing a list does not move them.
const ObjectOwner* OwnerOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectOwner*>(o->getUserPointer()) : nullptr;
}

// Pairs the broadphase lets through: group against mask both ways, and never a body against
// its own triggers.
struct PairFilter : btOverlapFilterCallback {
    // An installed callback replaces the library's default group and mask test, so that test has
    // to be repeated here.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        const ObjectOwner* o0 = OwnerOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ObjectOwner* o1 = OwnerOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // A body's record and its triggers' records name the same body, which rejects the pair.
        // Colliders without a body have null here and are not matched with each other by this
        // test.
        return !(o0 && o1 && o0->body && o0->body == o1->body);
    }
};

}  // namespace

// Keep the table symmetric: PairFilter needs both directions, so adding kStatic to the kinematic
// mask alone would change nothing. Kinematic bodies meet neither static colliders nor each other,
// yet both kinds of trigger notice them.
int MaskOf(int group) {
    switch (group) {
        case kDynamic:
        case kBodyTrigger:
            return kDynamic | kKinematic | kStatic | kStaticTrigger | kBodyTrigger;
        case kKinematic:
            return kDynamic | kStaticTrigger | kBodyTrigger;
        case kStatic:
            return kDynamic | kBodyTrigger;
        case kStaticTrigger:
            return kDynamic | kKinematic | kBodyTrigger;
        default:
            return 0;
    }
}

// ----- ChainSnapshot

void ChainSnapshot::Capture(const Transform& t, const Transform* stop) {
    // Links run from the transform up to, but not including, `stop`; a null `stop` means up to the
    // root. Leaving out the body's transform keeps the body's own motion from looking like a
    // collider moving within it.
    links_.clear();
    for (const Transform* x = &t; x && x != stop; x = x->parent()) {
        links_.push_back({x, x->parent(), x->localPosition, x->localRotation, x->localScale});
    }
}

// Comparison is exact, and it also catches a change of parent anywhere in the chain. A collider on
// the body's own object has an empty chain that matches every time; changes to that object are
// found through the body instead. An empty snapshot says nothing about being placed, so Refresh
// tests inScene first.
bool ChainSnapshot::Matches(const Transform& t, const Transform* stop) const {
    std::size_t i = 0;
    for (const Transform* x = &t; x && x != stop; x = x->parent(), ++i) {
        if (i >= links_.size()) return false;
        const Link& l = links_[i];
        if (l.transform != x || l.parent != x->parent() || l.position != x->localPosition ||
            l.rotation != x->localRotation || l.scale != x->localScale) {
            return false;
        }
    }
    // A chain shorter than the captured one is a change too.
    return i == links_.size();
}

// ----- life of the scene

Scene::Scene(PhysicsWorld& owner) : owner_(owner) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    // Gravity is added with each body's forces (it has a switch per body); the library only
    // resolves contacts and joints.
    world_->setGravity(btVector3(0, 0, 0));
    // Static objects keep their boxes until we move them ourselves.
    world_->setForceUpdateAllAabbs(false);
    // The pair cache keeps a plain pointer, so the filter has to live as long as the cache may
    // call it.
    filter_ = std::make_unique<PairFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

Scene::~Scene() {
    // Running this again after PhysicsWorld's destructor is harmless, since the lists are empty by
    // then.
    DetachAll();
}

void Scene::DetachAll() {
    // Joints go first, while the bodies they connect still exist.
    for (auto& j : joints_) {
        Release(*j);
        j->component->record_ = nullptr;
    }
    joints_.clear();
    for (auto& c : colliders_) {
        if (c->object) world_->removeCollisionObject(c->object.get());
        c->object.reset();
        c->component->record_ = nullptr;
    }
    for (auto& b : bodies_) {
        // TakeOut also copies the simulated velocities back into the component, so they can still
        // be read after the physics is gone.
        if (b->inWorld) TakeOut(*b);
        b->component->record_ = nullptr;
    }
    // Bodies' compounds still list the parts' shapes: drop the compounds before the shapes.
    bodies_.clear();
    colliders_.clear();
    touching_.clear();
    events_.clear();
}

// ----- registration

void Scene::Add(Rigidbody& rb) {
    // Adding only creates the record. The library body is made by Rebuild during the next Refresh,
    // when the colliders have been assigned.
    if (rb.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->scene = this;
    rec->component = &rb;
    rec->serial = nextSerial_++;
    rec->owner.body = rec.get();
    rb.record_ = rec.get();
    bodies_.push_back(std::move(rec));
    // A new body may claim colliders at or below its object that were static or belonged to a body
    // higher up, so all must be resolved again.
    ownershipDirty_ = true;
}

void Scene::Remove(Rigidbody& rb) {
    BodyRecord* b = rb.record_;
    if (!b) return;
    TakeOut(*b);
    // Each collider is flagged to look for an owner again: the next Refresh gives it to a body
    // further up or makes it static. This must happen before the record is erased, because Detach
    // still uses it.
    for (auto& c : colliders_) {
        if (c->body == b) {
            Detach(*c);
            c->needsResolve = true;
        }
    }
    // Joints at either end let go of the body now, but their own records stay enrolled.
    for (auto& j : joints_) {
        if (j->a == b || j->b == b) Release(*j);
    }
    rb.record_ = nullptr;
    std::erase_if(bodies_, [b](const auto& r) { return r.get() == b; });
    ownershipDirty_ = true;
}

void Scene::Add(Collider& collider) {
    if (collider.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->scene = this;
    rec->component = &collider;
    rec->serial = nextSerial_++;
    rec->owner.collider = rec.get();
    collider.record_ = rec.get();
    colliders_.push_back(std::move(rec));
}

void Scene::Remove(Collider& collider) {
    ColliderRecord* c = collider.record_;
    if (!c) return;
    // The library object or the compound still points at the shape held by this record, so detach
    // before erasing it.
    Detach(*c);
    collider.record_ = nullptr;
    std::erase_if(colliders_, [c](const auto& r) { return r.get() == c; });
}

void Scene::Add(Joint& joint) {
    if (joint.record_) return;
    auto rec = std::make_unique<JointRecord>();
    rec->scene = this;
    rec->component = &joint;
    rec->serial = nextSerial_++;
    joint.record_ = rec.get();
    joints_.push_back(std::move(rec));
}

void Scene::Remove(Joint& joint) {
    JointRecord* j = joint.record_;
    if (!j) return;
    Release(*j);
    joint.record_ = nullptr;
    std::erase_if(joints_, [j](const auto& r) { return r.get() == j; });
}

void Scene::ShapeChanged(Collider& collider) {
    // Both flags are needed: a partial Refresh skips a static collider that is not touched, and
    // would never look at shapeDirty.
    if (collider.record_) collider.record_->shapeDirty = collider.record_->touched = true;
}

void Scene::Touched(Collider& collider) {
    if (collider.record_) collider.record_->touched = true;
}

void Scene::BodyChanged(Rigidbody& body) {
    // The change waits for the next Refresh, so setting mass, centre and kinematic mode in a row
    // costs one rebuild.
    if (body.record_) body.record_->shapeDirty = true;
}

void Scene::FreezeChanged(Rigidbody& body) {
    // A freeze changes only factors and velocities, so it applies at once without a rebuild. A
    // body outside the world gets it when Rebuild runs.
    if (body.record_ && body.record_->inWorld) ApplyFreeze(*body.record_);
}

void Scene::JointChanged(Joint& joint) {
    if (joint.record_) joint.record_->dirty = true;
}

// ----- ownership and placement of colliders

BodyRecord* Scene::Resolve(const Collider& c) {
    // The nearest body wins, starting with the collider's own object. With bodies on both parent
    // and grandparent, the parent's takes the collider.
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) {
            if (!rb->record_) Add(*rb);  // woken later than its colliders (a creation batch)
            return rb->record_;
        }
    }
    return nullptr;
}

void Scene::ForgetTouches(std::uint64_t serial) {
    // Keys are pairs of serials, and the leaving collider may stand on either side.
    std::erase_if(touching_, [serial](const auto& kv) {
        return kv.first.first == serial || kv.first.second == serial;
    });
}

void Scene::Detach(ColliderRecord& c) {
    if (!c.inScene) return;
    // Leaving the scene is silent: no end callback reaches either side.
    ForgetTouches(c.serial);
    // A collider in the scene is either a library object of its own or a child of its body's
    // compound, and each leaves differently.
    if (c.object) {
        world_->removeCollisionObject(c.object.get());
        c.object.reset();
    } else if (c.body) {
        BodyRecord& b = *c.body;
        const int i = c.partIndex;
        // The compound removes a child by moving its last one into the gap; mirror that so
        // child indices keep naming the right colliders until the body is rebuilt.
        if (b.compound && i >= 0 && i < b.compound->getNumChildShapes() &&
            b.parts.size() == static_cast<std::size_t>(b.compound->getNumChildShapes())) {
            // With parts A, B, C, D, removing index 1 leaves A, D, C, and D's index becomes 1. The
            // tests above skip a part that has been attached but not yet built into the compound,
            // whose index is -1.
            b.compound->removeChildShapeByIndex(i);
            b.parts[static_cast<std::size_t>(i)] = b.parts.back();
            b.parts[static_cast<std::size_t>(i)]->partIndex = i;
            b.parts.pop_back();
        }
        // The remaining parts need a new mass and centre, which Rebuild works out.
        b.shapeDirty = true;
    }
    c.inScene = false;
    c.body = nullptr;
    c.owner.body = nullptr;
    c.partIndex = -1;
    c.seen.Clear();
}

// There are three outcomes. A solid collider on a body only stores its shape and local pose and
// waits for Rebuild; a trigger on a body gets its own kinematic object; anything without a body
// gets a static object. The collider must be detached beforehand, as Refresh ensures.
void Scene::Attach(ColliderRecord& c, BodyRecord* body, bool trigger) {
    Collider& comp = *c.component;
    c.body = body;
    c.owner.body = body;
    c.trigger = trigger;
    const ShapeDesc desc = comp.Describe();
    // Everything on a body is built in hull form, while a static collider is only when its
    // description says convex. Moving a collider between the two can therefore force a new shape
    // even at the same scale.
    const bool hull = body != nullptr || desc.convex;
    const Frame f = body ? LocalFrame(comp.transform(), body->component->transform())
                         : WorldFrame(comp.transform());
    const Vec3 scale = glm::abs(f.scale);
    // An unchanged shape is kept, so switching a collider off and on does not build it again.
    if (c.shapeDirty || !c.shape || scale != c.builtScale || hull != c.builtHull) {
        BuildShape(c, scale, hull);
    }
    c.inScene = true;
    c.seen.Capture(comp.transform(), body ? &body->component->transform() : nullptr);
    if (body && !trigger) {
        // This pose is relative to the object, not to the centre of mass; Rebuild converts it.
        c.local = ShapePose(f, desc.center);
        body->shapeDirty = true;  // the rebuild gives it its child index
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape.get());
    object->setUserPointer(&c.owner);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // A trigger riding on a body moves every step; a static object sleeps until moved by hand.
    object->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (body) {
        c.local = ShapePose(f, desc.center);
        const Transform& bt = body->component->transform();
        // The transform is only a starting pose. At the end of Refresh, FollowBody places the
        // trigger from the simulated pose.
        object->setWorldTransform(ToBt(bt.position(), bt.rotation()) * c.local);
    } else {
        object->setWorldTransform(ShapePose(f, desc.center));
    }
    const int group = trigger ? (body ? kBodyTrigger : kStaticTrigger) : kStatic;
    world_->addCollisionObject(object.get(), group, MaskOf(group));
    c.object = std::move(object);
}

void Scene::PlaceStandalone(ColliderRecord& c) {
    // A static collider or a body's trigger whose transform (or an ancestor's) was moved.
    Collider& comp = *c.component;
    const ShapeDesc desc = comp.Describe();
    const Frame f = c.body ? LocalFrame(comp.transform(), c.body->component->transform())
                           : WorldFrame(comp.transform());
    const Vec3 scale = glm::abs(f.scale);
    if (scale != c.builtScale) {
        // The library wants a shape swapped only while the object is out of the world.
        const int group = c.object->getBroadphaseHandle()->m_collisionFilterGroup;
        // The group was read first because removal destroys the broadphase handle that holds it.
        world_->removeCollisionObject(c.object.get());
        BuildShape(c, scale, c.builtHull);
        c.object->setCollisionShape(c.shape.get());
        world_->addCollisionObject(c.object.get(), group, MaskOf(group));
    }
    if (c.body) {
        c.local = ShapePose(f, desc.center);
        FollowBody(c);
    } else {
        c.object->setWorldTransform(ShapePose(f, desc.center));
        // Automatic box updates are off for static objects, so without this call the broadphase
        // would keep looking at the old place.
        world_->updateSingleAabb(c.object.get());
    }
    // Without a new snapshot the next full pass would find the same move again.
    c.seen.Capture(comp.transform(), c.body ? &c.body->component->transform() : nullptr);
}

bool Scene::UpdatePartLocal(ColliderRecord& c) {
    // A part moved within its body: move its child shape; false when its size changed too.
    Collider& comp = *c.component;
    BodyRecord& b = *c.body;
    const Frame f = LocalFrame(comp.transform(), b.component->transform());
    // Leave before anything is changed, so that the caller can detach and attach with a new size.
    if (glm::abs(f.scale) != c.builtScale) return false;
    c.local = ShapePose(f, comp.Describe().center);
    // While the body awaits its rebuild the index may be -1; then storing the local pose is
    // enough, because Rebuild places the child.
    if (b.compound && c.partIndex >= 0 && c.partIndex < b.compound->getNumChildShapes()) {
        // Children are placed relative to the centre of mass: with the centre at x = 1 and the
        // part at x = 3, the child sits at x = 2.
        b.compound->updateChildTransform(c.partIndex, b.comFrame.inverse() * c.local, true);
        if (b.inWorld) world_->updateSingleAabb(b.body.get());
    }
    c.seen.Capture(comp.transform(), &b.component->transform());
    return true;
}

void Scene::FollowBody(ColliderRecord& c) {
    if (!c.object || !c.body) return;
    const BodyRecord& b = *c.body;
    // Before the body is in the world its transform is the only pose there is. Afterwards the
    // simulated pose counts.
    const btTransform pose =
        b.inWorld ? ObjectPose(b)
                  : ToBt(b.component->transform().position(), b.component->transform().rotation());
    c.object->setWorldTransform(pose * c.local);
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
}

// ----- bodies

void Scene::TakeOut(BodyRecord& b) {
    if (!b.inWorld) return;
    // Joints must let go before the body leaves the library's world.
    ReleaseJointsOf(b);
    Rigidbody& rb = *b.component;
    // Keep the velocities in the component: the getters read them while the body is out, and
    // Rebuild restores them on return. The library body itself is kept for reuse.
    rb.velocity_ = ToVec(b.body->getLinearVelocity());
    rb.angularVelocity_ = ToVec(b.body->getAngularVelocity());
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void Scene::ApplyFreeze(BodyRecord& b) {
    const Freeze f = b.component->constraints_;
    const btVector3 linear(Has(f, Freeze::PositionX) ? 0.f : 1.f,
                           Has(f, Freeze::PositionY) ? 0.f : 1.f,
                           Has(f, Freeze::PositionZ) ? 0.f : 1.f);
    const btVector3 angular(Has(f, Freeze::RotationX) ? 0.f : 1.f,
                            Has(f, Freeze::RotationY) ? 0.f : 1.f,
                            Has(f, Freeze::RotationZ) ? 0.f : 1.f);
    b.body->setLinearFactor(linear);
    b.body->setAngularFactor(angular);
    // The factors only stop later forces and impulses, so velocity already present on a frozen
    // axis has to be cleared as well.
    b.body->setLinearVelocity(b.body->getLinearVelocity() * linear);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * angular);
}

void Scene::Rebuild(BodyRecord& b) {
    Rigidbody& rb = *b.component;
    const Transform& t = rb.transform();
    const bool wasIn = b.inWorld;
    // Keep the simulated pose unless game code has moved the transform since.
    const bool unmoved = wasIn && b.seen.Matches(t, nullptr);
    const btTransform pose = unmoved ? ObjectPose(b) : ToBt(t.position(), t.rotation());
    // Read both velocities before the body is altered, from wherever they are held at present.
    const btVector3 v = wasIn ? b.body->getLinearVelocity() : ToBt(rb.velocity_);
    const btVector3 w = wasIn ? b.body->getAngularVelocity() : ToBt(rb.angularVelocity_);
    if (wasIn) {
        ReleaseJointsOf(b);
        // The collision group is fixed when a body is added, so a switch between dynamic and
        // kinematic takes effect only by removing and adding it again.
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    // Parts in registration order, so the same scene always builds the same compound.
    b.objectScale = t.lossyScale();
    // The list is rebuilt from scratch, and indices are handed out in step with the child shapes
    // added below. ColliderOf depends on that match.
    b.parts.clear();
    for (auto& c : colliders_) {
        // A collider with an object of its own, such as a trigger, is not part of the body's solid
        // shape.
        if (c->body != &b || !c->inScene || c->object) continue;
        const Frame f = LocalFrame(c->component->transform(), t);
        const Vec3 scale = glm::abs(f.scale);
        if (scale != c->builtScale || !c->shape) BuildShape(*c, scale, true);
        c->local = ShapePose(f, c->component->Describe().center);
        c->seen.Capture(c->component->transform(), &t);
        c->partIndex = static_cast<int>(b.parts.size());
        b.parts.push_back(c.get());
    }

    const btTransform oldFrame = b.comFrame;
    // This has to follow the loop that gathers parts and their poses, and precede the compound,
    // whose children are placed relative to the resulting frame.
    ComputeMass(b);
    // The revision changes only when the centre frame really moved, so a rebuild that leaves the
    // frame alone can be told apart.
    if (!(oldFrame == b.comFrame)) ++b.frameRevision;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    for (ColliderRecord* c : b.parts) {
        // The library takes a body's origin as its centre of mass, so each pose is shifted from
        // the object's frame into that one.
        compound->addChildShape(b.comFrame.inverse() * c->local, c->shape.get());
    }
    // A body without colliders still needs a shape to be simulated, and borrows the empty one held
    // in its record.
    btCollisionShape* shape = b.parts.empty() ? static_cast<btCollisionShape*>(&b.emptyShape)
                                              : static_cast<btCollisionShape*>(compound.get());
    const bool kinematic = rb.kinematic_;
    const float mass = kinematic ? 0.f : rb.mass_;
    const btVector3 inertia = kinematic ? btVector3(0, 0, 0) : ToBt(b.inertia);
    // The library body is created once and reused by later rebuilds, so its address and user
    // pointer stay the same.
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.owner);
    } else {
        b.body->setCollisionShape(shape);
    }
    b.compound = std::move(compound);  // the previous compound goes only now

    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    b.body->setMassProps(mass, inertia);
    // World gravity off for this body (gravity comes with the forces); no gyroscopic term,
    // so a spinning hull keeps the spin its torques gave it.
    b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(btVector3(0, 0, 0));
    b.body->setDamping(0, 0);
    b.body->setSleepingThresholds(0, 0);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    // The library is given the pose of the centre of mass, not of the object. ObjectPose undoes
    // this product.
    const btTransform frame = pose * b.comFrame;
    b.body->setCenterOfMassTransform(frame);
    // Setting the interpolation pose as well keeps a jump from being read as motion.
    b.body->setInterpolationWorldTransform(frame);
    b.body->setLinearVelocity(kinematic ? btVector3(0, 0, 0) : v);
    b.body->setAngularVelocity(kinematic ? btVector3(0, 0, 0) : w);
    b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    // This follows the velocity setters so that a restored velocity also loses its frozen
    // components.
    ApplyFreeze(b);
    const int group = kinematic ? kKinematic : kDynamic;
    world_->addRigidBody(b.body.get(), group, MaskOf(group));
    b.inWorld = true;
    // This remembers the mode the library was given; Refresh compares it with the component's
    // setting to notice a switch.
    b.kinematicInWorld = kinematic;
    b.shapeDirty = false;
    b.seen.Capture(t, nullptr);
}

btTransform Scene::ObjectPose(const BodyRecord& b) {
    // Without rotation, a body at x = 11 whose centre lies at x = 1 in the object puts the object
    // at x = 10.
    return b.body->getWorldTransform() * b.comFrame.inverse();
}
Vec3 Scene::ObjectPosition(const BodyRecord& b) {
    return ToVec(ObjectPose(b).getOrigin());
}
Quat Scene::ObjectRotation(const BodyRecord& b) {
    return glm::normalize(ToQuat(ObjectPose(b).getRotation()));
}

void Scene::Teleport(BodyRecord& b, const Vec3& position, const Quat& rotation) {
    const btTransform frame = ToBt(position, rotation) * b.comFrame;
    // Velocities are left alone, so a moving body carries on at the same speed from its new place.
    b.body->setCenterOfMassTransform(frame);
    b.body->setInterpolationWorldTransform(frame);  // no velocity for a kinematic jump
    if (b.inWorld) world_->updateSingleAabb(b.body.get());
    // Callers write the transform first, so this snapshot holds the new pose and the next Refresh
    // does not teleport again.
    b.seen.Capture(b.component->transform(), nullptr);
}

// ----- taking up changes

void Scene::Refresh(bool full, bool applyMoves) {
    // Bodies first: whether each is in the scene decides where the colliders belong.
    for (std::size_t i = 0; i < bodies_.size();) {
        BodyRecord& b = *bodies_[i];
        if (!b.component->IsAlive()) {
            // Remove erases this entry and the next one slides into slot i, so the index must not
            // advance.
            Remove(*b.component);
            continue;
        }
        const bool active = b.component->gameObject().activeInHierarchy();
        // A body entering or leaving the scene can change who owns the colliders, so every
        // collider is resolved again below.
        if (active != b.inWorld) ownershipDirty_ = true;
        if (!active) TakeOut(b);
        ++i;
    }

    for (std::size_t i = 0; i < colliders_.size();) {
        ColliderRecord& c = *colliders_[i];
        Collider& comp = *c.component;
        if (!comp.IsAlive()) {
            Remove(comp);
            continue;
        }
        ++i;
        // A static collider that nothing has touched can only have been moved by hand; only a
        // full pass looks for that.
        if (!full && !ownershipDirty_ && !c.touched && !c.body) continue;
        // Past this point the collider is examined fully, so its mark is used up.
        c.touched = false;
        if (!comp.isActiveAndEnabled()) {
            Detach(c);
            // Its parents may change while it is off, so the old owner is not relied on when it
            // returns.
            c.needsResolve = true;
            continue;
        }
        const Transform* stop = c.body ? &c.body->component->transform() : nullptr;
        const bool unmoved = c.inScene && c.seen.Matches(comp.transform(), stop);
        BodyRecord* body = c.body;
        // Resolving climbs the hierarchy with a component lookup at each level, so it runs only
        // when the owner could have changed.
        if (ownershipDirty_ || c.needsResolve || !unmoved) {
            body = Resolve(comp);
            c.needsResolve = false;
        }
        const bool trigger = comp.isTrigger();
        // Any of these calls for a fresh attachment. Detach does nothing for a collider that is
        // not in the scene yet.
        if (!c.inScene || body != c.body || trigger != c.trigger || c.shapeDirty) {
            Detach(c);
            Attach(c, body, trigger);
        } else if (!unmoved) {
            // A plain move takes a cheaper path: an own object is placed again and a compound
            // child is shifted. Only a part whose size changed falls back to a full attachment.
            if (c.object) {
                PlaceStandalone(c);
            } else if (!UpdatePartLocal(c)) {
                Detach(c);
                Attach(c, body, trigger);
            }
        }
    }
    // Cleared only after the whole pass, because Resolve may enrol a late body and set it again.
    ownershipDirty_ = false;

    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        const Transform& t = b.component->transform();
        if (!b.component->gameObject().activeInHierarchy()) continue;
        // A collider's snapshot stops below the body's transform, so a change in the body's own
        // scale has to be found here.
        if (b.inWorld &&
            (b.kinematicInWorld != b.component->kinematic_ || t.lossyScale() != b.objectScale)) {
            b.shapeDirty = true;
        }
        // Ownership is settled by now, so the rebuild finds its complete set of parts. It also
        // takes in a transform moved by hand, hence no teleport afterwards.
        if (!b.inWorld || b.shapeDirty) {
            Rebuild(b);
            continue;
        }
        if (!b.seen.Matches(t, nullptr)) Teleport(b, t.position(), t.rotation());
    }

    if (applyMoves) {
        for (auto& bp : bodies_) {
            BodyRecord& b = *bp;
            Rigidbody& rb = *b.component;
            // A target set on a body outside the world stays pending until the body is back.
            if (!b.inWorld || !(rb.hasMovePosition_ || rb.hasMoveRotation_)) continue;
            const btTransform now = ObjectPose(b);
            // A missing half comes from the current pose, so MovePosition alone keeps the
            // rotation.
            const Vec3 p = rb.hasMovePosition_ ? rb.movePosition_ : ToVec(now.getOrigin());
            const Quat q = rb.hasMoveRotation_ ? rb.moveRotation_ : ToQuat(now.getRotation());
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
            const btTransform frame = ToBt(p, q) * b.comFrame;
            // A kinematic body keeps where it came from, so the step gives it the velocity
            // that carries it here and it pushes what it meets.
            b.body->setCenterOfMassTransform(frame);
            // For a dynamic body the jump must not count as motion, so both poses are set.
            if (!b.kinematicInWorld) b.body->setInterpolationWorldTransform(frame);
            world_->updateSingleAabb(b.body.get());
            b.movedByTarget = true;
        }
    }

    // Triggers follow only now, when rebuilds, teleports and targets have given every body its
    // final pose.
    for (auto& c : colliders_) {
        if (c->object && c->body) {
            FollowBody(*c);
            world_->updateSingleAabb(c->object.get());
        }
    }
    // Joints come last because the passes above may have released them or changed the frames of
    // their bodies.
    RefreshJoints();
}

Collider* Scene::ColliderOf(const ObjectOwner* owner, int childIndex) {
    if (!owner) return nullptr;
    // An object of its own names its collider directly. For a body, the child index of the
    // compound selects the part, and an index outside the list gives null, as with a body that has
    // no colliders.
    if (owner->collider) return owner->collider->component;
    if (owner->body && childIndex >= 0 &&
        static_cast<std::size_t>(childIndex) < owner->body->parts.size()) {
        return owner->body->parts[static_cast<std::size_t>(childIndex)]->component;
    }
    return nullptr;
}

Rigidbody* Scene::BodyOf(const ColliderRecord& c) {
    return c.body ? c.body->component : nullptr;
}

}  // namespace dm::physics_detail
