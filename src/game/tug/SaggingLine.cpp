/*
 * Recomputes the hanging cable from its two end transforms each frame, leaving the renderer
 * untouched if a reference is missing.
 */
#include "game/tug/SaggingLine.h"

#include "core/Transform.h"
#include "render/LineRenderer.h"

namespace dm {

void SaggingLine::LateUpdate() {
    LineRenderer* l = line.get();
    const Transform* a = from.get();
    const Transform* b = to.get();
    if (!l || !a || !b) return;
    const Vec3 p0 = a->position(), p1 = b->position();
    // A 50 m span dips 0.3 + 0.06 * 50 = 3.3 m at its middle.
    const float sag = minSag + sagShare * glm::length(p1 - p0);
    l->useWorldSpace = true;
    l->positions.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // Dividing by 11, not 12, brings t to exactly 1 at the last point.
        const float t = static_cast<float>(i) / (kPoints - 1);
        // A parabola through both ends, lowest midway.
        l->positions[static_cast<std::size_t>(i)] =
            p0 + (p1 - p0) * t - Vec3{0, 4 * sag * t * (1 - t), 0};
    }
}

}  // namespace dm
