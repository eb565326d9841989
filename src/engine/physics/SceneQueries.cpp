// Ray casts and overlap tests, filtered per collider (a body's parts may sit on different
// layers), and the bounds of a collider.

#include <algorithm>
#include <cmath>

#include "physics/PhysicsScene.h"
#include "physics/Rigidbody.h"

namespace dm::physics_detail {

namespace {

// An endless ray still needs an end point; float precision decides how far is sensible.
constexpr float kFarRay = 100000.f;

const ObjectOwner* OwnerOf(const btCollisionObject* o) {
    return static_cast<const ObjectOwner*>(o->getUserPointer());
}

// Used twice per query: AcceptObject discards whole objects early, Accept then judges the collider
// that was really hit.
struct Filter {
    LayerMask mask;
    bool triggers;

    bool Accept(const Collider* c) const {
        return c && layers::InMask(c->layer(), mask) && (triggers || !c->isTrigger());
    }
    // Objects of one collider are judged whole; a body's parts one by one as they are hit.
    bool AcceptObject(const btBroadphaseProxy* proxy) const {
        const ObjectOwner* o =
            OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!o) return false;
        if (o->collider) return Accept(o->collider->component);
        // A body passes here whatever its parts' layers are; the callbacks must still call Accept
        // on the part.
        return o->body != nullptr;
    }
};

// Gathers at most one hit per collider, the nearest. With `all` unset the ray is shortened at each
// accepted hit, so the library can skip what lies behind it.
struct RayCallback : btCollisionWorld::RayResultCallback {
    struct Hit {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    Filter filter;
    bool all;
    btVector3 from;
    std::vector<Hit> hits;

    RayCallback(Filter f, bool everyHit, const btVector3& start)
        : filter(f), all(everyHit), from(start) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptObject(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape the library reports the child's index in the triangle field; -1
        // stands for no part information.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = Scene::ColliderOf(OwnerOf(r.m_collisionObject), child);
        // Returning the fraction unchanged lets the ray pass through a rejected part and still
        // find one behind it.
        if (!filter.Accept(c)) return m_closestHitFraction;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        // One collider can report several hits, such as several triangles of a mesh; only the
        // smallest fraction is kept.
        auto it =
            std::find_if(hits.begin(), hits.end(), [c](const Hit& h) { return h.collider == c; });
        if (it == hits.end()) {
            hits.push_back({c, r.m_hitFraction, n});
        } else if (r.m_hitFraction < it->fraction) {
            *it = {c, r.m_hitFraction, n};
        }
        // For all hits the closest fraction must stay as it was, or colliders farther along would
        // be dropped.
        if (!all) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    Filter filter;
    std::vector<Collider*> found;

    OverlapCallback(const btCollisionObject* p, Filter f) : probe(p), filter(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptObject(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // The library may hand the pair over in either order, so the probe is recognised by its
        // address, and the part index is taken from the other side.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = Scene::ColliderOf(OwnerOf(other), probeFirst ? i1 : i0);
        // A positive distance is a gap between near shapes, not an overlap; exactly zero counts as
        // touching and is kept.
        if (cp.getDistance() > 0 || !filter.Accept(c)) return 0;
        // A pair may yield several contact points, but each collider is listed once.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

}  // namespace

void Scene::EnsureAabbs() {
    // The step moves bodies after the library last boxed them; box them again before asking.
    if (!aabbsStale_) return;
    world_->updateAabbs();
    aabbsStale_ = false;
}

// Casts a segment from `origin` and returns hits from nearest to farthest, or just the nearest
// when `all` is false. A direction of any usable length works, as it is normalized and distances
// are measured in world units.
std::vector<RaycastHit> Scene::Ray(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   LayerMask mask, bool hitTriggers, bool all) {
    std::vector<RaycastHit> out;
    const float len = std::isinf(maxDistance) ? kFarRay : maxDistance;
    // Written as a negation so that NaN is turned away along with zero and negative lengths.
    if (!(len > 0) || glm::length(direction) < 1e-12f) return out;
    Refresh(false, false);
    EnsureAabbs();
    const Vec3 dir = glm::normalize(direction);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * len);
    RayCallback cb({mask, hitTriggers}, all, from);
    world_->rayTest(from, to, cb);
    // The library visits objects in no order of distance, and even a nearest-only cast may hold
    // earlier, farther hits. Equal fractions keep the order in which they were found.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const RayCallback::Hit& x, const RayCallback::Hit& y) {
                         return x.fraction < y.fraction;
                     });
    for (const RayCallback::Hit& h : cb.hits) {
        RaycastHit hit;
        hit.point = ToVec(from.lerp(to, h.fraction));
        // Fractions run from 0 to 1 along the segment: 0.25 of a 10 unit ray is 2.5.
        hit.distance = len * h.fraction;
        hit.normal = ToVec(h.normal.length2() > 0 ? h.normal.normalized() : h.normal);
        hit.collider = h.collider;
        hit.rigidbody = BodyOf(*h.collider->record_);
        // A part of a body reports the body's transform, not its own; `collider` still tells which
        // part was hit.
        hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &h.collider->transform();
        out.push_back(hit);
        if (!all) break;
    }
    return out;
}

// Tests `shape` at `pose` through a temporary object that is never added to the world. The
// colliders come back in the order found, not sorted by distance.
std::vector<Collider*> Scene::Overlap(btConvexShape& shape, const btTransform& pose, LayerMask mask,
                                      bool hitTriggers) {
    Refresh(false, false);
    EnsureAabbs();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCallback cb(&probe, {mask, hitTriggers});
    world_->contactTest(&probe, cb);
    return cb.found;
}

// World-space box of the shape at its present pose. It does not refresh the scene first, and gives
// nothing for a collider without a shape or outside the scene.
std::optional<Bounds> Scene::BoundsOf(const ColliderRecord& c) const {
    if (!c.inScene || !c.shape) return std::nullopt;
    btTransform pose;
    if (c.object) {
        pose = c.object->getWorldTransform();
    } else if (c.body && c.body->inWorld) {
        // A body's part has no object of its own. Its `local` is relative to the object's frame,
        // so it is combined with ObjectPose and not with the library's centre of mass transform.
        pose = ObjectPose(*c.body) * c.local;
    } else {
        return std::nullopt;
    }
    btVector3 lo, hi;
    c.shape->getAabb(pose, lo, hi);
    return Bounds::FromMinMax(ToVec(lo), ToVec(hi));
}

}  // namespace dm::physics_detail
