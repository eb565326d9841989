#include "game/sea/CalmWater.h"

#include "core/Time.h"
#include "core/Transform.h"
#include "game/sea/WaterSurface.h"
#include "game/state/GameManager.h"

namespace dm {

namespace {
// The plane mesh is ten units across at scale 1: tiling over ten times the scale is the
// texture travel per world unit.
constexpr float kPlaneUnitsInverse = 0.1f;
}  // namespace

void CalmWater::Start() {
    if (!material) return;
    // A plane squashed to nothing along x has no travel to follow; it keeps still textures
    // rather than infinite ones.
    const float sx = transform().localScale.x;
    k_speed1 = sx != 0 ? material->GetTextureScale(water::kMainTex).x * kPlaneUnitsInverse / sx : 0;
    k_speed2 = sx != 0 ? material->GetTextureScale(water::kBumpMap).x * kPlaneUnitsInverse / sx : 0;

    const GameManager* gm = GameManager::instance();
    const std::int32_t skyInd = gm ? gm->skyInd : 0;
    material->SetFloat(water::kGlossiness, skyInd == 0 ? 0.95f : 0.6f);
    material->SetFloat(water::kMetallic, skyInd == 0 ? 1.f : 0.5f);
    // A sky without a colour of its own keeps the material's.
    if (skyInd >= 0 && static_cast<std::size_t>(skyInd) < waterColors.size()) {
        material->SetColor(water::kColor, waterColors[static_cast<std::size_t>(skyInd)]);
    }
}

void CalmWater::Update() {
    if (!material) return;
    water::ScrollSurface(*material, waveSpeed, k_speed1, k_speed2, Time::time(),
                         transform().position());
}

}  // namespace dm
