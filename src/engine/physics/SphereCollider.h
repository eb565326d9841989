#pragma once
// A sphere; its radius grows with the largest axis of the object's scale.

#include <memory>

#include "physics/Collider.h"

namespace dm {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, const Vec3& center = {0, 0, 0})
        : radius_(radius), center_(center) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& center);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SphereCollider>(*this);
    }

protected:
    physics_detail::ShapeDesc Describe() const override;

private:
    float radius_;
    Vec3 center_;
};

}  // namespace dm
