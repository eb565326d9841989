// The camera going down with a lost ship: the deeper it sinks the darker and closer the fog,
// and the less daylight reaches it.

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/sea/WaveGenerator.h"
#include "game/sky/DayCycleManager.h"
#include "math/MathUtil.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/RenderSettings.h"

namespace dm {

namespace {
constexpr float kCalmSurface = 2;       // without wind the camera is under below this height
constexpr float kBlackoutDepth = -300;  // the fog is black and closed at this height
constexpr float kSoundDepth = -150;     // the sinking sound starts only above this height
constexpr float kClearFogEnd = 350;     // fog end distance just under the surface
constexpr Color kBlack{0, 0, 0, 1};
}  // namespace

Routine DayCycleManager::UnderWater() {
    while (true) {
        if (!isPC_) {
            // The camera may have been replaced since the level began.
            if (!mainCam) mainCam = Camera::main();
            if (Camera* cam = mainCam.get()) {
                if (IsUnderWater(*cam)) {
                    UnderWaterLook(*cam);
                } else {
                    AboveWaterLook(*cam);
                }
            }
        }
        co_await next_frame();
    }
}

float DayCycleManager::CameraSurfaceHeight(const Vec3& cameraPos) {
    if (!waves_) waves_ = world().FindObjectOfType<WaveGenerator>();
    if (!waves_) return 0;  // no sea in the scene: its surface is at sea level
    return waves_->transform().position().y + waves_->WaveHeight(cameraPos);
}

bool DayCycleManager::IsUnderWater(const Camera& cam) {
    const Vec3 p = cam.transform().position();
    if (windForce_ == 0) return p.y < kCalmSurface;
    if (windForce_ >= 1) return p.y < CameraSurfaceHeight(p);
    return false;
}

void DayCycleManager::UnderWaterLook(Camera& cam) {
    const float height = cam.transform().position().y;
    const float d = math::Clamp01(height / kBlackoutDepth);
    const float s = math::Clamp01(sunCurve.Evaluate(timeOfDay));

    if (underWater && !underWater->isPlaying() && height > kSoundDepth && gameDisp &&
        gameDisp->isEnd) {
        underWater->Play();
    }
    if (windSound) windSound->SetActive(false);

    underWaterColor = math::Lerp(kBlack, math::Lerp(fogColor, kBlack, d), s);

    SetFog(true);
    if (RenderSettings* rs = renderSettings()) {
        rs->fogEndDistance = kClearFogEnd * (1 - d);
        rs->fogColor = underWaterColor;
    }
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = underWaterColor;
    underWaterK = 1 - d;
    SetSunActive(false);
}

void DayCycleManager::AboveWaterLook(Camera& cam) {
    if (underWater) underWater->Stop();
    SetFog(false);
    SetSunActive(true);
    underWaterK = 1;
    cam.clearFlags = CameraClearFlags::Skybox;
}

void DayCycleManager::SetFog(bool on) {
    // A disabled day cycle leaves the fog to whoever else drives it.
    if (!enabled()) return;
    if (RenderSettings* rs = renderSettings()) rs->fog = on;
}

void DayCycleManager::SetSunActive(bool on) {
    if (sun) sun->gameObject().SetActive(on);
}

}  // namespace dm
