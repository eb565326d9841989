#pragma once
// A keep-out zone for the navigation mesh: while active at the moment the mesh is built, ships
// are routed round it (plus their own radius). Only the sphere has a use so far: a buoyed-off
// wreck, a mine field, a berth held free.

#include "core/Component.h"
#include "math/Types.h"

namespace dm {

class NavMeshObstacle : public CopyableComponent<NavMeshObstacle> {
public:
    enum class Shape { Sphere };

    Shape shape = Shape::Sphere;
    float radius = 10;     // grows with the largest axis of the object's scale
    Vec3 center{0, 0, 0};  // in the object's local frame

    NavMeshObstacle() = default;
    explicit NavMeshObstacle(float r, const Vec3& c = {0, 0, 0}) : radius(r), center(c) {}
};

}  // namespace dm
