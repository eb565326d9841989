#pragma once
// The time of day of a play scene. A timed routine turns the sun in steps and, at each step,
// sets the sun, ambient and reflection light and the sky, and tells its listeners when day
// turns to night (`daySwitch`) and how strong the sun is at dusk and dawn (`dust`). It also
// lights the buildings' windows, fades funnel smoke for the ships that ask, and takes over
// the look of the picture when the camera sinks with a lost ship.
//
// The definitions are split by concern: DayCycleManager.cpp (set-up and the cycle),
// DayCycleLights.cpp (stars, windows and smoke) and DayCycleUnderWater.cpp.

#include <array>
#include <vector>

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "game/sky/SkyCurves.h"
#include "game/state/DaySwitchSource.h"
#include "math/Curve.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class AudioSource;
class Camera;
class GameDisp;
class GameObject;
class Light;
class ParticleSystem;
class WaveGenerator;
struct RenderSettings;

class DayCycleManager : public Component, public DaySwitchSource {
public:
    static DayCycleManager* instance();  // through Singleton; nullptr (and a log line) when absent

    static constexpr int kClearSky = 0;           // with a sun disk and stars
    static constexpr int kOvercastSky = 1;        // grey sun, no stars
    static constexpr float kDayThreshold = 0.1f;  // sun value that divides day from night
    static constexpr Color kNightSmokeColor{0.25f, 0.25f, 0.25f, 0.4f};

    float timeOfDay = 0;    // fraction of a full turn of the sun; from the game state at start
    float refreshTime = 2;  // seconds between cycle steps; from the quality at start
    float sunIntensity = 1;
    float minIntensity = 0.1f;  // floor under the sun value for ambient and reflection light
    float ambientK = 1;
    float underWaterK = 1;  // ambient factor: 1 above water, less the deeper the camera sinks
    float sunCurveValue = 0;
    float dayDuration = 30;  // game seconds per full day (the scene sets a longer one)
    // The ambient light's colour by full day and by night: moonlight and the sky's glow are
    // bluer and, for eyes that have got used to the dark, stronger than the floor alone.
    Color dayAmbientLight{0.5f, 0.5f, 0.5f, 1};
    Color nightAmbientLight{0.5f, 0.5f, 0.5f, 1};
    Ref<Light> sun;
    Curve sunCurve = DefaultSunCurve();  // sun strength by time of day
    Curve atmosphereThick = DefaultAtmosphereThick();
    bool isDay = true;
    bool isEngineRoom = false;  // the camera shows the engine room
    Ref<ParticleSystem> stars;
    std::array<MaterialRef, 2> skyBoxes;  // clear, overcast
    Ref<Camera> mainCam;
    Ref<AudioSource> underWater;
    Color fogColor{0.11f, 0.27f, 0.33f, 1};  // the water seen from just below the surface
    Color underWaterColor{0, 0, 0, 1};
    Color daySmokeColor{0.55f, 0.55f, 0.55f, 0.8f};  // replaced by the ship's own at start
    Notification<bool> daySwitch;  // isDay, at each crossing between day and night
    Notification<float> dust;      // the sun value, while it is between dark and full
    Ref<GameObject> windSound;
    Ref<GameDisp> gameDisp;

    // Ambient and reflection light from the sun value; the camera calls it after switching
    // to or from the engine room.
    void RenderSet();
    void StarsSwitch(bool dayNow);
    void BuildingsLights(float sunValue);

    // Fades the given smoke between its day and night colours over about 50 s (at once in
    // the first second of a level). Start it on the component that owns the smoke.
    Routine SmokeColorChange(bool toDay, std::vector<Ref<ParticleSystem>> systems) override;

    // The under-water look, frame after frame until stopped. Start it on this component, so
    // it ends with the scene: StartRoutine(UnderWater()).
    Routine UnderWater();

    // What the ships and the sea hear through the world's DaySwitchSource service.
    Notification<bool>& DaySwitch() override { return daySwitch; }
    bool IsDay() const override { return isDay; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine Refresh();
    void SkyStep();
    void SwitchDayNight();

    float CameraSurfaceHeight(const Vec3& cameraPos);
    bool IsUnderWater(const Camera& cam);
    void UnderWaterLook(Camera& cam);
    void AboveWaterLook(Camera& cam);
    void SetFog(bool on);
    RenderSettings* renderSettings() const;
    void SetSunActive(bool on);

    // The game state's choices, with the lowest settings when a scene runs without one.
    int quality_ = 0;
    int skyInd_ = kClearSky;
    int windForce_ = 1;
    bool isPC_ = false;
    Ref<WaveGenerator> waves_;
};

}  // namespace dm
