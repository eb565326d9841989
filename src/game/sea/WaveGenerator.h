#pragma once
// The wave surface: one noise texture built at start, which the water shader displaces the
// plane with and which the processor reads back for the water height at any point. Storm
// strength sets the amplitude and look; the plane follows the player's ship. One per scene
// (play or menu), reached through WaveGenerator::instance().

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class GameObject;
class Mesh;
class Texture;

class WaveGenerator : public Component {
public:
    static constexpr int kPlaneMeshCount = 4;
    static constexpr float kFlatHeight = 0.1f;  // scale y of the flattened plane, and its waves
    static constexpr float kWindHeight = 15;    // amplitudes above this bring the wind sound
    static constexpr float kMenuWaveFactor = 0.75f;

    static WaveGenerator* instance();

    // ----- fields, in the order the sea was designed with
    Vec2 scale{1, 3};                                 // tiling of the two samplings
    Vec4 speed{0.0011f, 0.0007f, -0.0009f, 0.0013f};  // offset drift, texture widths / s
    Vec4 waveSpeed{0.012f, 0.008f, -0.02f, 0.015f};   // surface-texture scroll, UV / s
    Vec4 offset{0};                                   // sampling offset, texture widths
    MaterialRef calmMaterial;
    MaterialRef waveMaterial;  // taken from this object's renderer at start
    std::shared_ptr<Texture> waveTexture;
    std::int32_t textureSize = 1024;
    std::int32_t meshInd = 0;
    std::int32_t detailLevel = 1;
    std::int32_t x = 0, y = 0;  // lattice counters of the last texture build
    float kTexPlane = 1.f / 3;
    float waveHeight = kFlatHeight;
    float k_Perlin = 32;  // noise feature size, texels
    float waveHeightStart = kFlatHeight;
    float orifficeH = 0;
    // The main texture is tiled 5f and the bump map 10f times over a plane of 3 × 1024f:
    // these move the textures one plane-width per plane-width of travel, whatever f is.
    float k_speed1 = 5.f / 3072;
    float k_speed2 = 10.f / 3072;
    float wavePlaneSize = 3 * 1024;
    float stormForce = 0;
    Ref<GameObject> waveTransform;
    Ref<GameObject> planesFar;
    bool isMenu = false;
    bool waveCalc = true;
    bool isWind = false;
    std::function<float()> stormSlider;  // the value of the storm slider bound to this sea
    Ref<GameObject> waveCamera;
    std::array<std::shared_ptr<Mesh>, kPlaneMeshCount> planeMeshes;

    // ----- what this sea reads from components built after it; the scene that holds them
    // sets these, and whatever is absent is skipped
    Ref<GameObject> ship;                     // the level builder's player ship
    std::function<float()> waveFactor;        // the distance indicator's k_wave; absent: 1
    Notification<bool>* daySwitch = nullptr;  // the day cycle's day/night list (isDay)
    Ref<GameObject> windSound;                // the day cycle's wind-sound object

    // Wave elevation at a world point above this object's base (p.y is ignored): add this
    // object's world y for the surface height. Two texel reads, no allocation; 0 before the
    // texture exists.
    float WaveHeight(const Vec3& worldPos) const;

    void TextureSet(std::int32_t step);  // rebuild the texture one detail level up, down or same
    void WaveChange();                   // storm strength to amplitude and look
    void WaveBasicSet();                 // one frame of wave animation
    void StormSliderChange();
    void WaveCalcChange();
    void MeshChange();
    void CamClipPlane();
    void NightSet(bool isDay);

    void Start() override;
    void Update() override;
};

}  // namespace dm
