#pragma once
// A box, given by its centre and full size in the object's local (scaled) frame.

#include <memory>

#include "physics/Collider.h"

namespace dm {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(const Vec3& size = {1, 1, 1}, const Vec3& center = {0, 0, 0})
        : size_(size), center_(center) {}

    Vec3 size() const { return size_; }
    void SetSize(const Vec3& size);
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& center);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<BoxCollider>(*this);
    }

protected:
    physics_detail::ShapeDesc Describe() const override;

private:
    Vec3 size_;
    Vec3 center_;
};

}  // namespace dm
