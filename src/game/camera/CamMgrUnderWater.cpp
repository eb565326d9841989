// The orbit lowered to the waterline: fog in the colour of the water, dimmed by the time of
// day, and the sun and the wind's sound left above.

#include "core/GameObject.h"
#include "core/World.h"
#include "game/camera/CamMgr.h"
#include "game/sea/WaveGenerator.h"
#include "game/sky/DayCycleManager.h"
#include "math/MathUtil.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/RenderSettings.h"

namespace dm {

namespace {
constexpr float kUnderWaterFogEnd = 250;  // metres of sight under the surface
}  // namespace

bool CamMgr::IsUnderWater() const {
    return underWaterRoutine.IsSet() && world().routines().IsRunning(underWaterRoutine);
}

void CamMgr::StopUnderWater() {
    if (!IsUnderWater()) return;
    StopRoutine(underWaterRoutine);  // forgets the handle
    AboveWater();
}

Routine CamMgr::UnderWaterCam() {
    if (auto* rs = world().Service<RenderSettings>()) rs->fogEndDistance = kUnderWaterFogEnd;
    UnderWaterDynamic(true);
    for (;;) {
        co_await next_frame();
        if (!Windy()) {
            UnderWaterDynamic(false);
            continue;
        }
        // In a windy sea the waves wash over the camera and off it again.
        const Transform* cam = CameraTransform();
        if (cam && cam->position().y < SeaSurfaceAt(cam->position())) {
            UnderWaterDynamic(true);
        } else {
            AboveWater();
        }
    }
}

void CamMgr::UnderWaterDynamic(bool refresh) {
    auto* rs = world().Service<RenderSettings>();
    Camera* cam = mainCam.get();
    DayCycleManager* day = DayCycle();
    if (refresh) {
        if (rs) rs->fog = true;
        if (cam) cam->clearFlags = CameraClearFlags::SolidColor;
        if (day && day->sun) day->sun->gameObject().SetActive(false);
    }
    if (day) {
        const float s = math::Clamp01(day->sunCurve.Evaluate(day->timeOfDay));
        const Color& f = day->fogColor;
        const Color water{f.r * s, f.g * s, f.b * s, 1 + (f.a - 1) * s};
        if (rs) rs->fogColor = water;
        if (cam) cam->backgroundColor = water;
        if (Windy()) {
            if (GameObject* wind = day->windSound.get(); wind && wind->activeSelf()) {
                wind->SetActive(false);
            }
        }
    }
}

void CamMgr::AboveWater() {
    if (auto* rs = world().Service<RenderSettings>()) rs->fog = false;
    DayCycleManager* day = DayCycle();
    if (day && day->sun) day->sun->gameObject().SetActive(true);
    if (Camera* cam = mainCam.get()) cam->clearFlags = CameraClearFlags::Skybox;
    const WaveGenerator* waves = Waves();
    if (day && waves && waves->isWind) {
        if (GameObject* wind = day->windSound.get(); wind && !wind->activeSelf())
            wind->SetActive(true);
    }
}

float CamMgr::SeaSurfaceAt(const Vec3& worldPos) {
    const WaveGenerator* waves = Waves();
    // No sea in the scene: its surface is at sea level.
    return waves ? waves->transform().position().y + waves->WaveHeight(worldPos) : 0.f;
}

}  // namespace dm
