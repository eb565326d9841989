// The ocean panel's arithmetic and the two mesh builders: what the sliders write into the
// Gerstner material, what the toggles switch, the frame-rate meter at its edges, and the
// shapes of the grid and the band.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/GameObject.h"
#include "game/sea/CylMesh.h"
#include "game/sea/PlaneBuilder.h"
#include "game/sea/SceneController.h"
#include "game/state/ObjContainer.h"
#include "math/Mesh.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "support/HeadlessWorld.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace dm {
namespace {

// Exercises a SceneController by setting sliders, calling its handlers directly and reading the
// results back from the material, the planes and the registry. Panel wires a fresh controller in a
// headless world, and its constants are the ones the expected numbers are worked from. StormChange
// reads the storm, detail and tessellation sliders together, while PlaneSize reads its own. Most
// of the meter tests skip the scene and call the static FpsStep with a sample buffer and running
// sum that the caller owns. The mesh tests need only a world and an object.
struct Panel : test::HeadlessWorld {
    SceneController* c = nullptr;
    ui::Slider* storm = nullptr;
    ui::Slider* detail = nullptr;
    ui::Slider* tes = nullptr;
    ui::Slider* size = nullptr;
    ObjContainer* registry = nullptr;
    GameObject* far = nullptr;
    GameObject* near = nullptr;

    // The range is 0 to 1, so a value set in a test is also the fraction of the way along the
    // slider.
    ui::Slider& NewSlider(const char* name) {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<ui::Rect>();
        ui::Slider& s = o.AddComponent<ui::Slider>();
        s.SetRange(0, 1);
        return s;
    }

    // Nothing here hands the registry to the controller, yet the toggle test expects material
    // swaps to arrive in it. The controller has to find it in the world, so the two must share
    // one.
    Panel() {
        registry = &world.CreateObject("ObjContainer").AddComponent<ObjContainer>();
        GameObject& o = world.CreateObject("SceneController");
        c = &o.AddComponent<SceneController>();
        c->waterMaterial = std::make_shared<Material>("Ocean");
        c->noFoamMaterial = std::make_shared<Material>("NoFoam");
        c->noGensterMaterial = std::make_shared<Material>("NoWaves");
        GameObject& plane = world.CreateObject("OceanPlane");
        c->meshRenderer = &plane.AddComponent<MeshRenderer>();
        // The renderer starts on the full water material, so the first call of a toggle moves away
        // from it and the second comes back.
        c->meshRenderer->SetSharedMaterial(c->waterMaterial);
        c->oceanPlane = &plane;
        storm = &NewSlider("Storm");
        detail = &NewSlider("Detail");
        tes = &NewSlider("Tessellation");
        size = &NewSlider("PlaneSize");
        c->stormSlider = storm;
        c->detailSlider = detail;
        c->tesSlider = tes;
        c->planeSize = size;
        // This factor is part of the expected amplitudes: at full storm the second wave is 2.61 ×
        // 1.5 = 3.915.
        c->k_Storm = 1.5f;
        // The two curves run in opposite directions, frequency from 2 down to 1 and elevation from
        // 0.5 up to 1, so swapping them would fail at both ends of the slider.
        c->waveFrequency = Curve::Linear(0, 2, 1, 1);
        c->maskByElevation = Curve::Linear(0, 0.5f, 1, 1);
        far = &world.CreateObject("Far");
        near = &world.CreateObject("Near");
        c->offPlanesFar = {far};
        c->offPlanesNear = {near};
    }

    // Reads the water material itself, whichever material the renderer is showing at the time.
    float F(std::string_view p) const { return c->waterMaterial->GetFloat(std::string(p)); }
};

TEST(OceanPanel, TheStormSliderSetsTheGerstnerWaves) {
    struct Case {
        float v;
        Vec4 amplitude;
        float speed, frequency, elevation;
    };
    // Amplitude grows in proportion to the slider, while speed falls in a line from 0.7 to 0.2.
    // Halfway, the amplitude factor is 0.5 × 1.5 = 0.75 and the speed is 0.7 - 0.5 × 0.5 = 0.45.
    const Case cases[] = {
        {0, Vec4(0), 0.7f, 2, 0.5f},
        {1, Vec4{2, 2.61f, 2.16f, 3.2f} * 1.5f, 0.2f, 1, 1},
        {0.5f, Vec4{2, 2.61f, 2.16f, 3.2f} * 0.75f, 0.45f, 1.5f, 0.75f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.v);
        Panel p;
        p.storm->SetValue(k.v);
        p.c->StormChange();
        const Vec4 a = p.c->waterMaterial->GetVector(std::string(SceneController::kAmplitude));
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(a[i], k.amplitude[i], 1e-5f);
        EXPECT_NEAR(p.F(SceneController::kGlobalSpeed), k.speed, 1e-5f);
        EXPECT_NEAR(p.F(SceneController::kGlobalFrequency), k.frequency, 1e-5f);
        EXPECT_NEAR(p.F(SceneController::kElevationFactor), k.elevation, 1e-5f);
    }
}

TEST(OceanPanel, DetailTessellationAndSizeFollowTheirSliders) {
    Panel p;
    // The two sliders are set to opposite ends, then exchanged, so a handler that read one in
    // place of the other would fail.
    p.detail->SetValue(0);
    p.tes->SetValue(1);
    p.c->StormChange();
    EXPECT_FLOAT_EQ(p.F(SceneController::kDetailDistance), 200);
    EXPECT_FLOAT_EQ(p.F(SceneController::kEdgeLength), 500);
    p.detail->SetValue(1);
    p.tes->SetValue(0);
    p.c->StormChange();
    EXPECT_FLOAT_EQ(p.F(SceneController::kDetailDistance), 3000);
    EXPECT_FLOAT_EQ(p.F(SceneController::kEdgeLength), 4);
    // The scale is 0.5 + 4.5 × value, which gives 2.75 at the middle. Both x and y must take it.
    for (const auto& [v, s] : {std::pair{0.f, 0.5f}, std::pair{1.f, 5.f}, std::pair{0.5f, 2.75f}}) {
        p.size->SetValue(v);
        p.c->PlaneSize();
        EXPECT_FLOAT_EQ(p.c->oceanPlane->transform().localScale.x, s);
        EXPECT_FLOAT_EQ(p.c->oceanPlane->transform().localScale.y, s);
    }
}

TEST(OceanPanel, TogglesSwitchPlanesAndMaterialsBackAndForth) {
    Panel p;
    p.c->FarPlanes();
    EXPECT_FALSE(p.far->activeSelf());
    EXPECT_TRUE(p.near->activeSelf());
    p.c->FarPlanes();
    EXPECT_TRUE(p.far->activeSelf());
    p.c->NearPlanes();
    EXPECT_FALSE(p.near->activeSelf());

    // A swap has to reach both the renderer and the registry, or code that takes the water from
    // the registry would work on a material that is not drawn.
    p.c->Foam();
    EXPECT_EQ(p.c->meshRenderer->sharedMaterial(), p.c->noFoamMaterial);
    EXPECT_EQ(p.registry->waterMaterial, p.c->noFoamMaterial);
    p.c->Foam();
    EXPECT_EQ(p.c->meshRenderer->sharedMaterial(), p.c->waterMaterial);
    p.c->Genster();
    EXPECT_EQ(p.c->meshRenderer->sharedMaterial(), p.c->noGensterMaterial);
    EXPECT_EQ(p.registry->waterMaterial, p.c->noGensterMaterial);
    p.c->Genster();
    EXPECT_EQ(p.registry->waterMaterial, p.c->waterMaterial);
}

TEST(OceanPanel, TheMeterAveragesTheOlderSamples) {
    std::vector<float> fps(4, 0.f);
    float sum = 0;
    for (float frame : {0.02f, 0.02f, 0.02f})
        SceneController::FpsStep(fps, sum, frame);
    // Three frames of 50 fps behind the newest; the newest is left out of the mean.
    EXPECT_FLOAT_EQ(SceneController::FpsStep(fps, sum, 0.01f), 50);
    // The newest rate, 1 / 0.01 = 100, is already in the last slot, but the sum covers just the
    // three older ones: 50 + 50 + 50 = 150, and 150 / 3 is the 50 returned.
    EXPECT_FLOAT_EQ(fps.back(), 100);
    EXPECT_FLOAT_EQ(sum, 150);
}

TEST(OceanPanel, TheMeterSurvivesItsEdges) {
    // The sum starts at a stale 7 and is carried from one buffer to the next. The single sample
    // must still read 1 / 0.04 = 25, with nothing of the 7 in it.
    float sum = 7;
    std::vector<float> none;
    EXPECT_EQ(SceneController::FpsStep(none, sum, 0.02f), 0);  // no samples: nothing to divide
    std::vector<float> one(1, 0.f);
    EXPECT_FLOAT_EQ(SceneController::FpsStep(one, sum, 0.04f), 25);  // one sample shows itself
    std::vector<float> some(3, 0.f);
    SceneController::FpsStep(some, sum, 0.02f);
    SceneController::FpsStep(some, sum, 0.02f);
    const float before = SceneController::FpsStep(some, sum, 0.02f);
    // A paused frame (no time) holds no rate: no infinity, the reading stays.
    const float paused = SceneController::FpsStep(some, sum, 0);
    EXPECT_TRUE(std::isfinite(paused));
    EXPECT_FLOAT_EQ(paused, before);
    // The buffer is checked as well as the reading. As the newest sample stays out of the mean, an
    // infinity stored there could pass unseen on this step and spoil a later one.
    for (float s : some)
        EXPECT_TRUE(std::isfinite(s));
}

TEST(OceanPanel, TheMeterShowsItsReadingRounded) {
    Panel p;
    GameObject& label = p.world.CreateObject("Fps");
    label.AddComponent<ui::Rect>();
    p.c->fpsText = &label.AddComponent<ui::Text>();
    // Ten frames go through five slots, so the zeros the buffer starts with are gone by the time
    // the text is read. Any left among the averaged samples would pull the mean below 60.
    p.c->fps.assign(5, 0.f);
    p.Frames(10, 1.f / 60);
    EXPECT_EQ(p.c->fpsText->text, "60");
}

TEST(MeshBuilders, APlaneOfTwoByTwoHasNineVerticesAndEightTriangles) {
    test::HeadlessWorld w;
    GameObject& o = w.world.CreateObject("Plane");
    PlaneBuilder& b = o.AddComponent<PlaneBuilder>();
    b.m_SegmentCount = b.m_StepCount = 2;
    b.m_Width = 3;
    b.m_Length = 4;
    // The fields were changed after the component was created, so the grid has to be built again
    // to take them up. Two cells a side give 3 × 3 vertices and 2 × 2 × 2 triangles.
    const std::shared_ptr<Mesh> m = b.Build();
    EXPECT_EQ(m->vertices().size(), 9u);
    EXPECT_EQ(m->triangles().size(), 8u * 3);
    EXPECT_EQ(m->uv().size(), 9u);
    EXPECT_EQ(m->normals().size(), 9u);
    // Centred: x from -3 to 3, z from -4 to 4; uv (j/S, i/S).
    EXPECT_EQ(m->vertices().front(), (Vec3{-3, 0, -4}));
    EXPECT_EQ(m->vertices().back(), (Vec3{3, 0, 4}));
    // Vertices run row by row, three to a row, so index 5 is row 1, column 2: u = 2/2 and v = 1/2.
    EXPECT_EQ(m->uv()[5], (Vec2{1, 0.5f}));
    // Every triangle faces up.
    const auto& v = m->vertices();
    const auto& t = m->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vec3 n =
            glm::cross(v[static_cast<std::size_t>(t[i + 1])] - v[static_cast<std::size_t>(t[i])],
                       v[static_cast<std::size_t>(t[i + 2])] - v[static_cast<std::size_t>(t[i])]);
        // The cross product points up only for one winding order. Demanding more than zero also
        // rejects triangles with no area.
        EXPECT_GT(n.y, 0) << "triangle " << i / 3;
    }
    // The component builds its grid as it is created, and gives it to no object.
    EXPECT_EQ(o.GetComponent<MeshFilter>(), nullptr);
}

TEST(MeshBuilders, APlaneOfNoCellsIsEmpty) {
    test::HeadlessWorld w;
    PlaneBuilder& b = w.world.CreateObject("Plane").AddComponent<PlaneBuilder>();
    // Counting vertices as cells plus one would leave a single stray vertex here. Build must
    // return a mesh that is empty but not null.
    b.m_SegmentCount = b.m_StepCount = 0;
    EXPECT_TRUE(b.Build()->vertices().empty());
}

TEST(MeshBuilders, TheBandHasFourteenVerticesAndTwelveTriangles) {
    test::HeadlessWorld w;
    GameObject& o = w.world.CreateObject("Band");
    // The filter goes on first because the band is built as its component is added, and is handed
    // at once to the filter already on the object.
    MeshFilter& filter = o.AddComponent<MeshFilter>();
    CylMesh& band = o.AddComponent<CylMesh>();
    ASSERT_NE(band.mesh, nullptr);
    EXPECT_EQ(filter.mesh, band.mesh);
    // Fourteen vertices make seven pairs along the band, with six quads between them and two
    // triangles to each quad.
    EXPECT_EQ(band.mesh->vertices().size(), 14u);
    EXPECT_EQ(band.mesh->triangles().size(), 12u * 3);
    // The cosine and sine of one angle put the first vertex on the unit circle, at about x = 0.383
    // and z = -0.924.
    const float r = std::cos(glm::radians(67.5f));
    EXPECT_NEAR(band.mesh->vertices().front().x, r, 1e-5f);
    EXPECT_NEAR(band.mesh->vertices().front().z, -std::sin(glm::radians(67.5f)), 1e-5f);
    EXPECT_FLOAT_EQ(band.mesh->vertices()[1].y, 1);
}

}  // namespace
}  // namespace dm
