#pragma once
// The ocean panel: a second sea surface whose material carries Gerstner-wave parameters, with
// a small panel to try them out — storm, detail distance, tessellation and plane size
// sliders, far and near plane, foam and wave toggles — and a frame-rate meter. Its operations
// are bound to the panel's controls; nothing else in the game calls into it.

#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "math/Curve.h"
#include "render/Material.h"

namespace dm {

class GameObject;
class MeshRenderer;
namespace ui {
class Slider;
class Text;
}  // namespace ui

class SceneController : public Component {
public:
    static SceneController* instance();  // through Singleton; nullptr (and a log line) when absent

    // The parameters the Gerstner material takes.
    static constexpr std::string_view kAmplitude = "_GAmplitude";
    static constexpr std::string_view kGlobalFrequency = "_GGlobalFrequency";
    static constexpr std::string_view kGlobalSpeed = "_GGlobalSpeed";
    static constexpr std::string_view kElevationFactor = "_GerstnerElevationFactor";
    static constexpr std::string_view kDetailDistance = "_DetailDistance";
    static constexpr std::string_view kEdgeLength = "_EdgeLength";  // the tessellation's

    // ----- fields, in the order the panel was designed with
    MaterialRef waterMaterial, noFoamMaterial, noGensterMaterial;
    Ref<MeshRenderer> meshRenderer;                                   // draws the ocean surface
    Ref<ui::Slider> stormSlider, detailSlider, planeSize, tesSlider;  // values 0..1
    Ref<ui::Text> fpsText;
    float k_Storm = 1;  // amplitude scale
    float fpsSum = 0;
    Curve waveFrequency, maskByElevation;  // over the storm value 0..1
    std::vector<float> fps;                // the meter's samples; its length is the scene's
    bool farPlanes = true, nearPlanes = true, foam = true, genster = true;
    std::vector<Ref<GameObject>> offPlanesFar, offPlanesNear;
    Ref<GameObject> oceanPlane;

    // Bound to the panel's controls.
    void StormChange();
    void PlaneSize();
    void FarPlanes();
    void NearPlanes();
    void Foam();
    void Genster();

    // The frame-rate meter, one sample a frame.
    void Update() override;

    // The meter's arithmetic: shifts `samples` one place toward the front, puts the rate of a
    // frame of `frameSeconds` at the back and returns the mean of the older ones. A frame of
    // no time (paused, or the clock's first) holds no rate: the samples stay and the mean is
    // of what they hold. A meter of one sample shows that one; of none, 0.
    static float FpsStep(std::vector<float>& samples, float& sum, float frameSeconds);

private:
    void SetSurfaceMaterial(const MaterialRef& material);
};

}  // namespace dm
