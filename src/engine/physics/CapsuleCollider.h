/*
 * Holds a capsule's radius, height, axis and centre behind getters and setters, so that no change
 * can bypass the notice to the base class.
 */
#pragma once
// A capsule along one local axis; `height` runs from cap tip to cap tip (never below 2 × radius).

#include <memory>

#include "physics/Collider.h"

namespace dm {

class CapsuleCollider : public Collider {
public:
    // The values are fixed because Describe passes them on as plain axis numbers.
    enum class Direction { X = 0, Y = 1, Z = 2 };

    explicit CapsuleCollider(float radius = 0.5f, float height = 2,
                             Direction direction = Direction::Y, const Vec3& center = {0, 0, 0})
        : radius_(radius), height_(height), direction_(direction), center_(center) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& center);

    // The base copy constructor carries over the trigger flag but not the scene record, so the
    // clone stays outside the scene until its own Awake.
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<CapsuleCollider>(*this);
    }

protected:
    physics_detail::ShapeDesc Describe() const override;

private:
    float radius_;
    float height_;
    Direction direction_;
    Vec3 center_;
};

}  // namespace dm
