/*
 * Answers overlap and point queries on flat colliders with Box2D's geometry tests alone, without a
 * Box2D world. Each query builds the shapes afresh from the current transforms, so there is no
 * cache to keep in step when an object moves or a size changes. The world-wide queries filter by
 * enabled state and layer before they do that geometry work.
 */
#include "physics2d/Collider2D.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"

namespace dm {

namespace {

// Box2D asserts on shapes with no extent; a sliver this thin still touches what it crosses.
constexpr float kThinnest = 1e-4f;

// One collider as Box2D sees it: its shape about its own centre, and where that centre lies.
struct Placed {
    b2PolygonShape box;
    b2CircleShape circle;
    b2Transform where;
    // Place fills only the shape that matches the collider's class, so `kind` has to agree with
    // that class.
    const b2Shape& shape(Collider2D::Kind kind) const {
        return kind == Collider2D::Kind::Box ? static_cast<const b2Shape&>(box) : circle;
    }
};

Placed Place(const Collider2D& c) {
    const Transform& t = c.transform();
    const Vec3 scale = t.lossyScale();
    // The turn about z is read from where the x axis lands on the plane: a quarter turn gives (0,
    // 1, 0), and atan2(1, 0) is π/2.
    const Vec3 xAxis = t.rotation() * Vec3{1, 0, 0};
    const float angle = std::atan2(xAxis.y, xAxis.x);
    const Vec3 centre = t.TransformPoint(Vec3{c.offset, 0});

    Placed p;
    p.where.Set(b2Vec2(centre.x, centre.y), angle);
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(&c)) {
        // SetAsBox takes half extents, and abs allows for mirrored objects: size 2 at scale -3
        // gives 3.
        const float hx = std::max(std::abs(box->size.x * scale.x) * 0.5f, kThinnest);
        const float hy = std::max(std::abs(box->size.y * scale.y) * 0.5f, kThinnest);
        p.box.SetAsBox(hx, hy);
    } else if (const auto* disc = dynamic_cast<const CircleCollider2D*>(&c)) {
        p.circle.m_radius = std::max(
            std::abs(disc->radius) * std::max(std::abs(scale.x), std::abs(scale.y)), kThinnest);
    }
    return p;
}

bool Live(const Collider2D& c) {
    return c.isActiveAndEnabled();
}

// A null root contains nothing, so IsTouching leaves nobody out by default.
bool Within(const Transform& t, const Transform* root) {
    return root && (&t == root || t.IsChildOf(*root));
}

}  // namespace

bool Collider2D::Overlaps(const Collider2D& other) const {
    const Placed a = Place(*this), b = Place(other);
    // Box2D counts a polygon's thin skin here, so boxes meet slightly before their edges do.
    return b2TestOverlap(&a.shape(kind_), 0, &b.shape(other.kind_), 0, a.where, b.where);
}

bool Collider2D::IsTouching(LayerMask mask, const Transform* leaveOut) const {
    if (!Live(*this)) return false;
    for (const Collider2D* other : world().FindObjectsOfType<Collider2D>()) {
        if (other == this || !Live(*other)) continue;
        if (!layers::InMask(other->gameObject().layer, mask)) continue;
        if (Within(other->transform(), leaveOut)) continue;
        if (Overlaps(*other)) return true;
    }
    return false;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    const Placed p = Place(*this);
    return p.shape(kind_).TestPoint(p.where, b2Vec2(point.x, point.y));
}

std::vector<Collider2D*> Collider2D::OverlapPointAll(const World& world, Vec2 point,
                                                     LayerMask mask) {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : world.FindObjectsOfType<Collider2D>()) {
        if (!Live(*c) || !layers::InMask(c->gameObject().layer, mask)) continue;
        if (c->OverlapPoint(point)) hits.push_back(c);
    }
    return hits;
}

}  // namespace dm
