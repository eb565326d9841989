#pragma once
// Private to the physics module: where a collider sits, worked out from local transform values.

#include <vector>

#include "core/Transform.h"
#include "physics/PhysicsScene.h"

namespace dm::physics_detail {

// Position, rotation and (lossy) scale of a frame; positions inside it are scaled first.
struct Frame {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
};

inline Frame WorldFrame(const Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

// The frame of `t` in the unscaled frame of `body` (an ancestor or `t` itself), composed from
// local values only, so it stays bit for bit the same while nothing local changes.
inline Frame LocalFrame(const Transform& t, const Transform& body) {
    const Transform* chain[32];
    int n = 0;
    for (const Transform* x = &t; x && x != &body && n < 32; x = x->parent())
        chain[n++] = x;
    Frame f{{0, 0, 0}, {1, 0, 0, 0}, body.lossyScale()};
    for (int i = n - 1; i >= 0; --i) {
        const Transform& x = *chain[i];
        f.position += f.rotation * (f.scale * x.localPosition);
        f.rotation = f.rotation * x.localRotation;
        f.scale *= x.localScale;
    }
    return f;
}

// The pose of a shape centred at `center` (local, scaled) of the frame.
inline btTransform ShapePose(const Frame& f, const Vec3& center) {
    return ToBt(f.position + f.rotation * (f.scale * center), f.rotation);
}

}  // namespace dm::physics_detail
