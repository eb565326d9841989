/*
 * Builds a second sea surface with its settings panel, and switches between that sea and the wave
 * plane. The sliders and buttons call a SceneController, which holds the materials and the
 * surface's renderer; GerstnerSurface reads its wave settings from whichever material that
 * renderer has. The build order matters: surface, controller fields and sliders come first, then
 * one call of each slider handler, and last the hiding of panel and ocean. From then on
 * OceanPanel::Open changes what is shown.
 */
#include "content/sea/OceanPanel.h"

#include <string>

#include "content/panels/PanelKit.h"
#include "content/sea/GerstnerSurface.h"
#include "content/sea/OpenSea.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/sea/CylMesh.h"
#include "game/sea/PlaneBuilder.h"
#include "game/sea/SceneController.h"
#include "game/sea/WaveGenerator.h"
#include "input/Input.h"
#include "math/Mesh.h"
#include "render/Material.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm::content {

namespace {

using panel::kCentre;

// Shares of the parent's size with y upwards, used as both anchor and pivot; the negative y in
// kPanelAt therefore moves the panel down from the top edge.
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kPanelSize{300, 330};
constexpr Vec2 kPanelAt{12, -196};  // under the instruments and the damage gauge
constexpr Vec2 kSliderSize{180, 20};
constexpr Vec2 kToggleSize{136, 34};
constexpr float kRowStep = 38;
constexpr Color kFill{0.25f, 0.6f, 0.85f, 1};
constexpr Color kOceanColour{0.05f, 0.24f, 0.33f, 1};
constexpr Color kCalmOceanColour{0.04f, 0.2f, 0.3f, 1};

// The grid: 96 cells of 12 m, a patch 1152 m across under the ship.
constexpr int kOceanCells = 96;
constexpr float kOceanCell = 12;
constexpr float kNearPlaneSize = 3000;
constexpr float kNearPlaneDepth = -0.6f;  // just under the troughs of a calm sea
constexpr int kFpsSamples = 30;
constexpr float kStormScale = 1.2f;  // k_Storm: full storm lifts crests some 4 m

// The waves flag decides whether the material has the wave properties at all. GerstnerSurface
// tests for the amplitude vector and stays flat without it; with it, the surface is still flat
// until the zero amplitudes are overwritten.
MaterialRef OceanMaterial(const char* name, Color colour, bool waves) {
    auto m = std::make_shared<Material>(name, "Standard");
    m->SetColor("_Color", colour);
    m->SetFloat("_Glossiness", 0.85f);
    if (waves) {
        m->SetVector(std::string(SceneController::kAmplitude), Vec4(0));
        m->SetFloat(std::string(SceneController::kGlobalFrequency), 1);
        m->SetFloat(std::string(SceneController::kGlobalSpeed), 0.7f);
        m->SetFloat(std::string(SceneController::kElevationFactor), 1);
    }
    return m;
}

ui::Slider& SliderRow(World& world, ui::Rect& pan, const char* name, const char* caption, float y,
                      float value) {
    panel::Label(world, std::string(name) + "Caption", pan, {100, 20}, {-92, y}, caption, 13);
    ui::Rect& track = panel::Widget(world, name, pan, kSliderSize, {48, y});
    panel::Picture(track, "rounded_box", panel::kFace);
    ui::Rect& fill = ui::CreateWidget(world, std::string(name) + "Fill", &track);
    // Both anchors lie on the track's left edge and sizeDelta adds nothing, so the fill begins
    // with no width and the track's full height.
    fill.SetAnchors({0, 0}, {0, 1});
    fill.sizeDelta = {0, 0};
    panel::Picture(fill, "", kFill, false);
    ui::Slider& slider = track.gameObject().AddComponent<ui::Slider>();
    slider.fillRect = &fill;
    slider.SetRange(0, 1);
    // Set silently, because the controller does not yet have all its sliders while the rows are
    // being built; BuildOceanPanel calls the handlers itself once it does.
    slider.SetValueWithoutNotify(value);
    return slider;
}

void Toggle(World& world, ui::Rect& pan, const char* name, const char* caption, Vec2 at,
            SceneController& c, void (SceneController::*action)()) {
    ui::Button& b = panel::PushButton(world, name, pan, kToggleSize, at, caption, 14);
    panel::OnClick(b, c, [&c, action] { (c.*action)(); });
}

}  // namespace

// Each reference may be empty and is then skipped, so a scene without a wave plane still opens.
// Only the plane's renderer is switched off: its object stays active, while the ocean goes
// inactive together with its children.
void OceanPanel::Open(bool open) {
    isOpen = open;
    if (panel) panel->SetActive(open);
    if (ocean) ocean->SetActive(open);
    if (wavePlaneRenderer) wavePlaneRenderer->SetEnabled(!open);
}

void OceanPanel::Update() {
    const Input* input = Input::Of(world());
    if (input && input->GetKeyDown(Key::O)) Open(!isOpen);
}

OceanPanel& BuildOceanPanel(World& world, const OpenSea& sea, ui::Rect& canvas) {
    // The ocean surface: the grid, the Gerstner look, the band that closes its far side.
    GameObject& ocean = world.CreateObject("OceanPlane");
    PlaneBuilder& grid = ocean.AddComponent<PlaneBuilder>();
    grid.m_SegmentCount = grid.m_StepCount = kOceanCells;
    grid.m_Length = grid.m_Width = kOceanCell;
    ocean.AddComponent<MeshFilter>();
    MeshRenderer& surface = ocean.AddComponent<MeshRenderer>();
    GerstnerSurface& waves = ocean.AddComponent<GerstnerSurface>();
    waves.cellSize = kOceanCell;

    // A child of the ocean, like the band below, so it moves, scales and hides with it.
    GameObject& near = world.CreateObject("OceanNearPlanes", &ocean.transform());
    near.transform().localPosition = {0, kNearPlaneDepth, 0};
    near.AddComponent<MeshFilter>().mesh = primitives::Plane(kNearPlaneSize, 4);
    near.AddComponent<MeshRenderer>().SetSharedMaterial(
        OceanMaterial("OceanNear", kCalmOceanColour, false));

    GameObject& band = world.CreateObject("OceanBand", &ocean.transform());
    band.transform().localScale = {kNearPlaneSize / 2, 40, kNearPlaneSize / 2};
    band.transform().localPosition = {0, -20, 0};
    band.AddComponent<MeshFilter>();
    band.AddComponent<CylMesh>();
    band.AddComponent<MeshRenderer>().SetSharedMaterial(
        OceanMaterial("OceanBand", kCalmOceanColour, false));

    // The panel.
    ui::Rect& pan =
        panel::Widget(world, "OceanPanel", canvas, kPanelSize, kPanelAt, kTopLeft, kTopLeft);
    panel::Picture(pan, "rounded_box", panel::kConsole);
    panel::Label(world, "OceanTitle", pan, {280, 24}, {0, 146}, "OCEAN", 18);
    GameObject& controllerObject = world.CreateObject("SceneController");
    SceneController& c = controllerObject.AddComponent<SceneController>();
    // The first two materials carry the wave properties and the third does not. Since
    // GerstnerSurface looks up the renderer's material every frame, giving the renderer another
    // one is enough to start or flatten the waves.
    c.waterMaterial = OceanMaterial("Ocean", kOceanColour, true);
    c.noFoamMaterial = OceanMaterial("OceanNoFoam", kCalmOceanColour, true);
    c.noGensterMaterial = OceanMaterial("OceanNoWaves", kOceanColour, false);
    surface.SetSharedMaterial(c.waterMaterial);
    c.meshRenderer = &surface;
    c.k_Storm = kStormScale;
    // The line falls from 1.6 at 0 to 0.8 at 1, giving 1.28 at 0.4. Displacement divides
    // wavelength by frequency, so 1.28 turns the 90 m wave into one of about 70 m.
    c.waveFrequency = Curve::Linear(0, 1.6f, 1, 0.8f);  // longer waves in a storm
    c.maskByElevation = Curve::Linear(0, 0.6f, 1, 1);
    c.fps.assign(kFpsSamples, 0.f);
    c.oceanPlane = &ocean;
    // Far planes are optional in the sea handed over; without them the controller's list is left
    // as it was.
    if (sea.farPlanes) c.offPlanesFar = {sea.farPlanes};
    c.offPlanesNear = {&near};

    float y = 112;
    c.stormSlider = &SliderRow(world, pan, "OceanStorm", "STORM", y, 0.4f);
    // Each row lowers y before using it: the four sliders sit at 112, 74, 36 and -2, and the
    // button rows follow at -46 and -84.
    c.detailSlider = &SliderRow(world, pan, "OceanDetail", "DETAIL", y -= kRowStep, 0.5f);
    c.tesSlider = &SliderRow(world, pan, "OceanTessellation", "TESSELLATION", y -= kRowStep, 0.5f);
    c.planeSize = &SliderRow(world, pan, "OceanPlaneSize", "PLANE SIZE", y -= kRowStep, 1.f / 9);
    // Three sliders share one handler. The value the event brings is dropped, as StormChange takes
    // no argument.
    for (ui::Slider* s : {c.stormSlider.get(), c.detailSlider.get(), c.tesSlider.get()}) {
        s->onValueChanged.Subscribe(c, [&c](float) { c.StormChange(); });
    }
    c.planeSize->onValueChanged.Subscribe(c, [&c](float) { c.PlaneSize(); });

    y -= kRowStep + 6;
    Toggle(world, pan, "OceanFarPlanes", "FAR PLANES", {-72, y}, c, &SceneController::FarPlanes);
    Toggle(world, pan, "OceanNearPlanesButton", "NEAR PLANES", {72, y}, c,
           &SceneController::NearPlanes);
    y -= kRowStep;
    Toggle(world, pan, "OceanFoam", "FOAM", {-72, y}, c, &SceneController::Foam);
    Toggle(world, pan, "OceanWaves", "WAVES", {72, y}, c, &SceneController::Genster);
    y -= kRowStep;
    panel::Label(world, "OceanFpsCaption", pan, {120, 24}, {-60, y}, "FPS", 16);
    c.fpsText = &panel::Label(world, "OceanFps", pan, {120, 24}, {60, y}, "0", 16);

    // The settings the panel opens with, as if moved there.
    c.StormChange();
    // Like the call above, it has to follow the slider assignments; the starting values were set
    // without notice, so no event has reached the controller yet.
    c.PlaneSize();

    // The switcher sits on the controller's object, not on the panel or the ocean, because both of
    // those go inactive and the O key must still be polled while they are hidden.
    OceanPanel& switcher = controllerObject.AddComponent<OceanPanel>();
    switcher.panel = &pan.gameObject();
    switcher.ocean = &ocean;
    if (sea.waves) switcher.wavePlaneRenderer = sea.waves->GetComponent<MeshRenderer>();
    // Hidden directly instead of through Open(false): isOpen already starts false, and the wave
    // plane's renderer keeps the state it was built with.
    pan.gameObject().SetActive(false);
    ocean.SetActive(false);
    return switcher;
}

// Can be called repeatedly: openedOnce stops it from reopening a panel the player has closed with
// O. The flag lives on the component, so a newly built panel opens once again.
void EnsureOceanPanelOpen(World& world) {
    OceanPanel* p = world.FindObjectOfType<OceanPanel>(true);
    if (!p || p->openedOnce) return;
    p->openedOnce = true;
    p->Open(true);
}

}  // namespace dm::content
