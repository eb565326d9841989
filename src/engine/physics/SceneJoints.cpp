// Joints: hinges are the library's constraints; springs are forces of our own, so a slack
// line is exactly slack and the pull is exactly spring × excess + damper × rate.

#include <algorithm>

#include "core/Transform.h"
#include "physics/HingeJoint.h"
#include "physics/PhysicsScene.h"
#include "physics/Rigidbody.h"
#include "physics/SpringJoint.h"

namespace dm::physics_detail {

namespace {

// `local` is in the object's own units, so the object's scale goes on first and its pose after.
// With scale (2, 1, 1), local x = 1.5 lies 3 units along the object's x axis.
btVector3 WorldPoint(const BodyRecord& r, const Vec3& local) {
    return Scene::ObjectPose(r) * ToBt(r.objectScale * local);
}

// Inverse of WorldPoint: undo the pose, then divide by the scale. An axis of zero scale keeps its
// unscaled value, since dividing by it would put infinities or NaN into a stored anchor.
Vec3 LocalPoint(const BodyRecord& r, const btVector3& world) {
    const Vec3 unscaled = ToVec(Scene::ObjectPose(r).inverse() * world);
    const Vec3 s = r.objectScale;
    return {s.x != 0 ? unscaled.x / s.x : unscaled.x, s.y != 0 ? unscaled.y / s.y : unscaled.y,
            s.z != 0 ? unscaled.z / s.z : unscaled.z};
}

}  // namespace

// Undoes what Build set up. A constraint leaves the world before it is destroyed, as the world
// holds only a raw pointer to it. A joint without one has just the collision exemption to lift,
// which needs `a` and `b`, so they are cleared last. On a joint that is not live this does nothing
// harmful and may be repeated.
void Scene::Release(JointRecord& j) {
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    } else if (j.live && j.b) {
        j.a->body->setIgnoreCollisionCheck(j.b->body.get(), false);
    }
    j.live = false;
    j.a = nullptr;
    j.b = nullptr;
}

// Matches the body at either end, so afterwards no live joint still points at this record.
void Scene::ReleaseJointsOf(const BodyRecord& b) {
    for (auto& j : joints_) {
        if (j->live && (j->a == &b || j->b == &b)) Release(*j);
    }
}

std::size_t Scene::jointCount() const {
    return static_cast<std::size_t>(
        std::count_if(joints_.begin(), joints_.end(), [](const auto& j) { return j->live; }));
}

// Brings each joint in line with its component: released when it can't hold, left alone when
// nothing it was built from has changed, otherwise released and built anew.
void Scene::RefreshJoints() {
    for (auto& jp : joints_) {
        JointRecord& j = *jp;
        Joint& joint = *j.component;
        Rigidbody* own = joint.IsAlive() ? joint.body() : nullptr;
        BodyRecord* a = own ? own->record_ : nullptr;
        Rigidbody* other = joint.connectedBody();
        BodyRecord* b = other ? other->record_ : nullptr;
        // A null connected body normally means a joint to the world. One that had a body and lost
        // it must let go instead of being pinned to the world.
        const bool lostConnection = joint.hadConnectedBody_ && !other;
        // Both ends must be in the world, and a body can't be joined to itself.
        const bool holds = own && joint.isActiveAndEnabled() && a && a->inWorld &&
                           !lostConnection && (!other || (b && b->inWorld)) && a != b;
        if (!holds) {
            Release(j);
            continue;
        }
        const int revB = b ? b->frameRevision : 0;
        // The pivots are stored relative to the bodies' frames, so a new frame revision at either
        // end makes them stale even when the bodies are the same.
        if (j.live && !j.dirty && j.a == a && j.b == b && j.revisionA == a->frameRevision &&
            j.revisionB == revB) {
            continue;
        }
        Release(j);
        Build(j, *a, b);
    }
}

void Scene::Build(JointRecord& j, BodyRecord& a, BodyRecord* b) {
    Joint& joint = *j.component;
    const btVector3 anchor = WorldPoint(a, joint.anchor_);
    // The connected anchor is placed where the own anchor is now: in b's scaled local space, or in
    // world space without b. An own anchor at world (0, 2, 0) with no b gives (0, 2, 0), so the
    // two ends start together.
    if (joint.autoConfigure_) {
        joint.connectedAnchor_ = b ? LocalPoint(*b, anchor) : ToVec(anchor);
    }
    joint.built_ = true;
    const btVector3 connected =
        b ? WorldPoint(*b, joint.connectedAnchor_) : ToBt(joint.connectedAnchor_);
    // The library's body transform sits at the centre of mass, not at the object's origin, so the
    // world anchors are converted again. Without b, pivotB stays a world point.
    j.pivotA = a.body->getWorldTransform().inverse() * anchor;
    j.pivotB = b ? b->body->getWorldTransform().inverse() * connected : connected;

    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        Vec3 axis = hinge->axis();
        // An axis of almost no length can't be normalized, so it falls back to the right axis.
        if (glm::length(axis) < 1e-6f) axis = axis::right;
        const btVector3 z = ObjectPose(a).getBasis() * ToBt(glm::normalize(axis));
        btVector3 x, y;
        btPlaneSpace1(z, x, y);
        // The library turns a hinge about the z axis of its frames; both frames start equal
        // in the world, so the hinge starts at rest.
        const btMatrix3x3 frame(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        // For a rotation the transpose is the inverse, so the body's basis times this one gives
        // `frame` back in the world.
        const btTransform inA(a.body->getWorldTransform().getBasis().transpose() * frame, j.pivotA);
        const btTransform inB(
            b ? b->body->getWorldTransform().getBasis().transpose() * frame : frame, j.pivotB);
        j.constraint = std::make_unique<btHingeConstraint>(
            *a.body, b ? *b->body : btTypedConstraint::getFixedBody(), inA, inB, false);
        // `true` turns off collision between the linked bodies; a spring has no constraint to
        // carry that flag, so its branch sets it on the body.
        world_->addConstraint(j.constraint.get(), true);
    } else if (b) {
        a.body->setIgnoreCollisionCheck(b->body.get(), true);
    }
    if (b) {
        // Joined bodies stop colliding at once: drop what the pair had found so far.
        world_->getPairCache()->cleanProxyFromPairs(a.body->getBroadphaseHandle(),
                                                    dispatcher_.get());
    }
    j.live = true;
    j.dirty = false;
    j.a = &a;
    j.b = b;
    j.revisionA = a.frameRevision;
    j.revisionB = b ? b->frameRevision : 0;
}

// Works on the pivots left by Build, so joints must be refreshed first. Hinges are skipped because
// the library solves them.
void Scene::ApplySprings(float /*step*/) {
    for (auto& jp : joints_) {
        JointRecord& j = *jp;
        if (!j.live || j.constraint) continue;
        auto* spring = dynamic_cast<SpringJoint*>(j.component);
        if (!spring) continue;
        btRigidBody& ra = *j.a->body;
        const btVector3 pa = ra.getWorldTransform() * j.pivotA;
        const btVector3 pb = j.b ? j.b->body->getWorldTransform() * j.pivotB : j.pivotB;
        const btVector3 d = pb - pa;
        const float length = d.length();
        spring->currentDistance_ = length;
        // Signed: positive when stretched, negative when squeezed, zero in the slack range. With
        // limits 1 and 3, a length of 5 gives 2 and a length of 0.5 gives -0.5.
        float excess = 0;
        if (length > spring->maxDistance) {
            excess = length - spring->maxDistance;
        } else if (length < spring->minDistance) {
            excess = length - spring->minDistance;
        }
        // Coincident anchors give no direction to push along, and dividing by their length would
        // blow up.
        if (excess == 0 || length < 1e-6f) continue;
        const btVector3 dir = d / length;
        const btVector3 va = ra.getVelocityInLocalPoint(pa - ra.getCenterOfMassPosition());
        const btVector3 vb =
            j.b ? j.b->body->getVelocityInLocalPoint(pb - j.b->body->getCenterOfMassPosition())
                : btVector3(0, 0, 0);
        // Positive while the anchors move apart, so damping adds to a pull then and eases it as
        // they close in.
        const float rate = (vb - va).dot(dir);
        // With spring 10, excess 2, damper 3 and rate -8 this is 20 - 24 = -4, which the clamp
        // below turns into 0.
        float pull = spring->spring * excess + spring->damper * rate;
        // Never the other way round: a taut line only pulls, a squeezed spring only pushes.
        pull = excess > 0 ? std::max(pull, 0.f) : std::min(pull, 0.f);
        const Vec3 force = ToVec(dir * pull);
        // `dir` runs from a to b, so a positive pull draws a towards b; b gets the opposite force
        // at its own anchor.
        j.a->component->AddForceAtPosition(force, ToVec(pa));
        if (j.b) j.b->component->AddForceAtPosition(-force, ToVec(pb));
    }
}

}  // namespace dm::physics_detail
