// Ships float by point forces: each buoyancy point pushes up in proportion to how far it lies
// below the water surface, capped per point.

#include <algorithm>

#include "core/GameObject.h"
#include "game/sea/WaveGenerator.h"
#include "game/ship/ShipNew.h"
#include "physics/Rigidbody.h"

namespace dm {

namespace {
constexpr float kScrewDepthMargin = 2;  // metres a propeller may rise before it loses grip
}

float ShipNew::WaterHeight(const Vec3& worldPos) const {
    const WaveGenerator* waves = waves_.get();
    if (!waves) return 0;
    return waves->transform().position().y + waves->WaveHeight(worldPos);
}

void ShipNew::Floating() {
    if (!shipRigid || !floatCalc) return;
    oldSpeed = currSpeed;
    currSpeed = shipRigid->velocity();
    for (const Vec3& p : floatPos) {
        const Vec3 w = transform().TransformPoint(p);
        const float f = std::clamp((this->*floatCalc)(w), 0.f, std::max(maxFloatForce, 0.f));
        if (f > 0) shipRigid->AddForceAtPosition({0, f, 0}, w);
    }
}

float ShipNew::FloatForceMobile(const Vec3& w) {
    return k_float * (WaterHeight(w) + baseHeight - w.y);
}

float ShipNew::FloatNoCalc(const Vec3& w) { return k_float * (baseHeight - w.y); }

float ShipNew::screwDepthMobile(const Vec3& w) {
    return WaterHeight(w) - w.y + kScrewDepthMargin;
}

void ShipNew::PropellerDepths() {
    if (!screwDepthCalc) return;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(propNum), propellers.size());
    screwDepth.resize(std::max(screwDepth.size(), n), 0.f);
    screwRelativeDepth.resize(std::max(screwRelativeDepth.size(), n), 0.f);
    for (std::size_t i = 0; i < n; ++i) {
        if (!propellers[i]) continue;
        screwDepth[i] = (this->*screwDepthCalc)(propellers[i]->position());
        // A propeller set at the surface (base depth 0) would divide by zero: it has no grip.
        screwRelativeDepth[i] =
            screwBaseDepth > 0 ? std::clamp(screwDepth[i] / screwBaseDepth, 0.f, 1.f) : 0.f;
    }
}

}  // namespace dm
