// One physics step: forces, the library's step, poses back to transforms, and the contacts it
// found turned into begin, stay and end callbacks.

#include <algorithm>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "physics/PhysicsScene.h"
#include "physics/Rigidbody.h"

namespace dm::physics_detail {

namespace {

// Resting contacts hover around zero separation; within this they count as touching.
constexpr float kTouchDistance = 0.01f;

const ObjectOwner* OwnerOf(const btCollisionObject* o) {
    return static_cast<const ObjectOwner*>(o->getUserPointer());
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++d;
    return d;
}

}  // namespace

// Turns the forces queued on each Rigidbody into velocities for the library's step to solve and
// move by. The queues are emptied on both paths, so nothing queued carries over into a later step.
void Scene::Integrate(float step) {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        Rigidbody& rb = *b.component;
        // Forces don't push a body that is kinematic or out of the world; what was queued is
        // dropped, not kept for later.
        if (!b.inWorld || b.kinematicInWorld) {
            rb.linear_ = {};
            rb.angular_ = {};
            continue;
        }
        btRigidBody& body = *b.body;
        const float invMass = 1.f / rb.mass_;
        const Rigidbody::Pending& l = rb.linear_;
        const Rigidbody::Pending& a = rb.angular_;
        // Force and acceleration act over the step, impulse and velocityChange at once. With mass
        // 2 and step 0.02, a force of 10 adds 0.1 and an impulse of 10 adds 5.
        Vec3 dv =
            (l.force * invMass + l.acceleration) * step + l.impulse * invMass + l.velocityChange;
        if (rb.useGravity_) dv += gravity * step;
        // The world-space inverse inertia takes the place of the inverse mass for torque and
        // angular impulse; acceleration and velocityChange skip it.
        const btVector3 spin = body.getInvInertiaTensorWorld() * ToBt(a.force * step + a.impulse);
        const Vec3 dw = ToVec(spin) + a.acceleration * step + a.velocityChange;
        // Damping as v / (1 + step × drag), after the step's forces.
        const btVector3 v = (body.getLinearVelocity() + ToBt(dv)) / (1 + step * rb.drag_);
        // With step 0.02 and a drag of 5 the divisor is 1.1. For a drag of zero or more it is at
        // least 1, so damping slows a body but never reverses it.
        const btVector3 w = (body.getAngularVelocity() + ToBt(dw)) / (1 + step * rb.angularDrag_);
        body.setLinearVelocity(v * body.getLinearFactor());
        body.setAngularVelocity(w * body.getAngularFactor());
        // Kept from before the library resolves contacts, so Gather can report how fast the sides
        // met, not the velocity left after the bounce.
        b.stepVelocity = ToVec(body.getLinearVelocity());
        rb.linear_ = {};
        rb.angular_ = {};
    }
}

void Scene::Step(float step) {
    Refresh(true, true);
    // Springs come before Integrate, which uses up and clears the queued forces.
    ApplySprings(step);
    Integrate(step);
    // Exactly one step of `step`: no substeps, no interpolation.
    world_->stepSimulation(step, 0, step);
    // Has to run before Gather: it sets the stepVelocity of kinematic bodies, which Gather copies
    // into the touches.
    WriteBack();
    Gather();
    aabbsStale_ = true;
}

void Scene::WriteBack() {
    // Parents before children: a body nested under another (a hull's stern section) is placed
    // after the one that carries it.
    std::vector<BodyRecord*> order;
    for (auto& b : bodies_) {
        if (b->inWorld) order.push_back(b.get());
    }
    std::stable_sort(order.begin(), order.end(), [](const BodyRecord* x, const BodyRecord* y) {
        return Depth(x->component->transform()) < Depth(y->component->transform());
    });
    for (BodyRecord* b : order) {
        if (b->kinematicInWorld) {
            b->stepVelocity = ToVec(b->body->getLinearVelocity());
            // A kinematic body writes its pose back only when movedByTarget is set; the flag is
            // cleared below, so it counts for one step.
            if (!b->movedByTarget) continue;
        }
        b->movedByTarget = false;
        // One pose for both, as ObjectPosition and ObjectRotation would each work it out.
        const btTransform pose = ObjectPose(*b);
        b->component->transform().SetPositionAndRotation(
            ToVec(pose.getOrigin()), glm::normalize(ToQuat(pose.getRotation())));
    }
    // Covers the kinematic bodies skipped above too, since a parent placed there may have carried
    // them along.
    for (BodyRecord* b : order)
        b->seen.Capture(b->component->transform(), nullptr);
    for (auto& c : colliders_) {
        if (c->object && c->body) FollowBody(*c);
    }
}

// Builds one Touch per collider pair from the library's contact points, then compares the pairs
// with touching_, those of the step before, to queue Begin, Stay and End events. Callbacks wait
// for Dispatch, so none runs while the library's contacts are being read.
void Scene::Gather() {
    std::vector<Touch> found;
    std::map<Touch::Key, std::size_t> index;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const int n = manifold->getNumContacts();
        if (n == 0) continue;
        const ObjectOwner* o0 = OwnerOf(manifold->getBody0());
        const ObjectOwner* o1 = OwnerOf(manifold->getBody1());
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = manifold->getContactPoint(k);
            // A manifold belongs to two library objects, not two colliders. The collider is looked
            // up for each point, so one manifold can feed several pairs.
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const ColliderRecord& r0 = *c0->record_;
            const ColliderRecord& r1 = *c1->record_;
            const bool trigger = r0.trigger || r1.trigger;
            // A solid pair 0.005 apart counts as touching; a trigger pair has to reach 0 or
            // overlap.
            if (pt.getDistance() > (trigger ? 0.f : kTouchDistance)) continue;
            // The lower serial is side a, whichever order the library reports. Serials 7 and 3
            // give the key {3, 7}; without this a flipped order would look like one pair ending
            // and another beginning.
            const bool swap = r0.serial > r1.serial;
            const ColliderRecord& ra = swap ? r1 : r0;
            const ColliderRecord& rb = swap ? r0 : r1;
            const Touch::Key key{ra.serial, rb.serial};
            // For a new pair, found.size() is the slot the push_back below fills. An index stays
            // valid when the vector grows, where a pointer would not.
            auto [it, fresh] = index.try_emplace(key, found.size());
            if (fresh) {
                Touch t;
                t.key = key;
                t.trigger = trigger;
                t.a = ra.component;
                t.b = rb.component;
                t.bodyA = BodyOf(ra);
                t.bodyB = BodyOf(rb);
                t.velocityA = ra.body ? ra.body->stepVelocity : Vec3(0);
                t.velocityB = rb.body ? rb.body->stepVelocity : Vec3(0);
                found.push_back(std::move(t));
            }
            Touch::Point p;
            p.onA = swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
            p.onB = swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
            // The library's normal points from its B towards its A. Negating it with the swap
            // keeps it pointing from b to a: a floor's (0, 1, 0) becomes (0, -1, 0) when the floor
            // is side a.
            p.normalOnB = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            p.distance = pt.getDistance();
            p.impulse = pt.getAppliedImpulse();
            found[it->second].points.push_back(p);
        }
    }

    std::map<Touch::Key, Previous> now;
    for (Touch& t : found) {
        now[t.key] = {t.trigger, t.a->record_, t.b->record_};
        // touching_ still holds the previous step's pairs here; it is replaced only once the End
        // events are queued.
        const Phase phase = touching_.contains(t.key) ? Phase::Stay : Phase::Begin;
        events_.push_back({phase, std::move(t)});
    }
    for (const auto& [key, prev] : touching_) {
        if (now.contains(key)) continue;
        // Both records are still there: leaving the scene forgets the pair.
        const ColliderRecord* ra = prev.a;
        const ColliderRecord* rb = prev.b;
        if (!ra->component->IsAlive() || !rb->component->IsAlive()) continue;
        // An End touch has no points, so Describe gives it no contacts and a zero impulse. The
        // remembered trigger flag makes the pair end as the kind it last was.
        Touch t;
        t.key = key;
        t.trigger = prev.trigger;
        t.a = ra->component;
        t.b = rb->component;
        t.bodyA = BodyOf(*ra);
        t.bodyB = BodyOf(*rb);
        t.velocityA = ra->body ? ra->body->stepVelocity : Vec3(0);
        t.velocityB = rb->body ? rb->body->stepVelocity : Vec3(0);
        events_.push_back({Phase::End, std::move(t)});
    }
    touching_ = std::move(now);
}

namespace {

// Every live, enabled component of the collider's object and, when it is another one, of
// its body's object, into `out` (emptied first; its room is kept from event to event).
void Recipients(Collider& collider, Rigidbody* body, std::vector<Ref<Component>>& out) {
    out.clear();
    // Nothing is filtered here: Dispatch checks that a component is alive and enabled right before
    // calling it, as an earlier callback may have changed that.
    auto add = [&out](GameObject& o) {
        for (const auto& c : o.components())
            out.emplace_back(c.get());
    };
    add(collider.gameObject());
    // When the body sits on the collider's own object, adding that object again would call its
    // components twice.
    if (body && &body->gameObject() != &collider.gameObject()) add(body->gameObject());
}

// Builds the Collision as one side sees it. Both colliders must be alive, as the other one is
// dereferenced when it has no body.
Collision Describe(const Touch& t, bool fromA) {
    Collision c;
    Collider* self = fromA ? t.a.get() : t.b.get();
    c.collider = fromA ? t.b.get() : t.a.get();
    c.rigidbody = fromA ? t.bodyB.get() : t.bodyA.get();
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &c.collider->gameObject();
    c.transform = &c.gameObject->transform();
    // If a moves at (5, 0, 0) and b rests, a is given (-5, 0, 0) and b (5, 0, 0).
    c.relativeVelocity = fromA ? t.velocityB - t.velocityA : t.velocityA - t.velocityB;
    // The stored normal points towards a, so it is flipped for b; either side gets normals that
    // point at itself, and the impulse along them.
    const float sign = fromA ? 1.f : -1.f;
    btVector3 impulse(0, 0, 0);
    for (const Touch::Point& p : t.points) {
        ContactPoint cp;
        cp.point = ToVec((p.onA + p.onB) * 0.5f);
        cp.normal = ToVec(p.normalOnB * sign);
        cp.separation = p.distance;
        cp.thisCollider = self;
        cp.otherCollider = c.collider;
        c.contacts.push_back(cp);
        impulse += p.normalOnB * (p.impulse * sign);
    }
    c.impulse = ToVec(impulse);
    return c;
}

}  // namespace

void Scene::Dispatch() {
    std::vector<Event> events;
    // Taking the list first leaves events_ empty, so events queued during a callback wait for the
    // next Dispatch and can't disturb this loop.
    events.swap(events_);
    std::vector<Ref<Component>> recipients;
    for (const Event& e : events) {
        const Touch& t = e.touch;
        for (const bool fromA : {true, false}) {
            // A callback may destroy either side; what is gone hears nothing more.
            if (!t.a || !t.b) break;
            Collider& self = fromA ? *t.a : *t.b;
            Collider& other = fromA ? *t.b : *t.a;
            Recipients(self, fromA ? t.bodyA.get() : t.bodyB.get(), recipients);
            const Collision collision = t.trigger ? Collision{} : Describe(t, fromA);
            for (const Ref<Component>& r : recipients) {
                // Checked again before each call, since the previous recipient may have destroyed
                // the collider that `other` refers to.
                if (!t.a || !t.b) break;
                Component* c = r.get();
                if (!c || !c->isActiveAndEnabled()) continue;
                if (t.trigger) {
                    switch (e.phase) {
                        case Phase::Begin:
                            c->OnTriggerEnter(other);
                            break;
                        case Phase::Stay:
                            c->OnTriggerStay(other);
                            break;
                        case Phase::End:
                            c->OnTriggerExit(other);
                            break;
                    }
                } else {
                    switch (e.phase) {
                        case Phase::Begin:
                            c->OnCollisionEnter(collision);
                            break;
                        case Phase::Stay:
                            c->OnCollisionStay(collision);
                            break;
                        case Phase::End:
                            c->OnCollisionExit(collision);
                            break;
                    }
                }
            }
        }
    }
}

}  // namespace dm::physics_detail
