#pragma once
// Flat colliders on the xy plane of a chart, for touch tests only: nothing moves them but
// their objects' transforms, and nothing is simulated. A collider takes its object's world
// position (x, y), its turn about z and its scale in x and y; z is ignored, so items drawn at
// different depths over one chart still meet.
//
// Colliders are found through the world, so a test sees every enabled collider on an active
// object, whenever it was made.

#include <vector>

#include "core/Component.h"
#include "math/Types.h"
#include "physics/Layers.h"

namespace dm {

class Collider2D : public Component {
public:
    enum class Kind { Box, Circle };

    Vec2 offset{0, 0};  // the shape's centre in the object's frame

    Kind kind() const { return kind_; }

    // Whether this collider overlaps (or touches) another enabled collider whose object lies
    // on a layer of `mask`. Colliders on `leaveOut` and its descendants are not counted: an
    // item made of several colliders passes its own root so it never meets itself. This
    // collider itself never counts. A disabled collider touches nothing.
    bool IsTouching(LayerMask mask = layers::kAll, const Transform* leaveOut = nullptr) const;
    // Whether the two overlap, both enabled or not.
    bool Overlaps(const Collider2D& other) const;
    // Whether a chart point lies inside.
    bool OverlapPoint(Vec2 point) const;

    // Every enabled collider of the world on a layer of `mask` under a chart point, in the
    // order they were made.
    static std::vector<Collider2D*> OverlapPointAll(const World& world, Vec2 point,
                                                    LayerMask mask = layers::kAll);

protected:
    explicit Collider2D(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
};

// A rectangle `size` across in the object's frame (before its scale).
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    BoxCollider2D() : Collider2D(Kind::Box) {}
    explicit BoxCollider2D(Vec2 boxSize) : Collider2D(Kind::Box), size(boxSize) {}
};

// A disc; the larger of the object's x and y scales scales its radius.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    CircleCollider2D() : Collider2D(Kind::Circle) {}
    explicit CircleCollider2D(float r) : Collider2D(Kind::Circle), radius(r) {}
};

}  // namespace dm
