/*
 * Checks what the renderer does without a GPU: how a world finds it, which cameras it draws and in
 * what order, and what it counts. The fixture joins a headless world to a Renderer; tests add
 * cameras, boxes, lines or overlays, run frames and read stats(). The mesh count describes the
 * last frame while the frame count adds up, so a change shows in the statistics only after another
 * frame has run.
 */
#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "math/Mesh.h"
#include "render/Camera.h"
#include "render/LineRenderer.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/OverlayPass.h"
#include "render/Primitives.h"
#include "render/Renderer.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

struct RendererTest : ::testing::Test {
    test::HeadlessWorld h;
    // Declared after the world it refers to, so it is built after it and destroyed before it.
    Renderer renderer{h.world};

    Camera& AddCamera(const char* name, float depth) {
        Camera& c = h.world.CreateObject(name).AddComponent<Camera>();
        c.depth = depth;
        return c;
    }
    MeshRenderer& AddBox(const char* name, int layer = 0) {
        GameObject& o = h.world.CreateObject(name);
        o.layer = layer;
        o.AddComponent<MeshFilter>().mesh = primitives::Box();
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(std::make_shared<Material>("Box", "Standard"));
        return r;
    }
};

std::vector<std::string> Names(const std::vector<Camera*>& cameras) {
    std::vector<std::string> names;
    for (const Camera* c : cameras) names.push_back(c->gameObject().name);
    return names;
}

TEST_F(RendererTest, IsTheWorldsService) {
    EXPECT_EQ(Renderer::Of(h.world), &renderer);
    EXPECT_EQ(renderer.backendName(), "null");
    {
        World other;
        EXPECT_EQ(Renderer::Of(other), nullptr);
    }
}

TEST_F(RendererTest, ServiceEndsWithTheRenderer) {
    test::HeadlessWorld w;
    { Renderer r(w.world); }
    // The inner block has already destroyed the renderer, so the world must have dropped its
    // pointer to it.
    EXPECT_EQ(Renderer::Of(w.world), nullptr);
    w.Frames(1);  // no subsystem left behind
}

TEST_F(RendererTest, CamerasDrawInDepthOrderTiesInCreationOrder) {
    AddCamera("map", 5);
    AddCamera("main", -1);
    AddCamera("wave", 0);
    AddCamera("bridge", 0);
    // Lowest depth first. wave and bridge share depth 0 and keep the order they were made in, so
    // sorting must not swap equals.
    EXPECT_EQ(Names(renderer.CamerasInDrawOrder()),
              (std::vector<std::string>{"main", "wave", "bridge", "map"}));
}

TEST_F(RendererTest, DisabledAndInactiveCamerasAreLeftOut) {
    AddCamera("a", 0).SetEnabled(false);
    AddCamera("b", 1).gameObject().SetActive(false);
    AddCamera("c", 2);
    EXPECT_EQ(Names(renderer.CamerasInDrawOrder()), std::vector<std::string>{"c"});
}

TEST_F(RendererTest, NullBackendCountsWhatEachCameraWouldDraw) {
    Camera& main = AddCamera("main", 0);
    Camera& map = AddCamera("map", 1);
    // Bit 8 admits layer 8, so this camera sees the ship but not the quay on layer 0. The main
    // camera keeps its default mask and takes both, which gives 2 + 1 = 3.
    map.cullingMask = 1u << 8;
    AddBox("ship", 8);
    AddBox("quay", 0);
    AddBox("hidden").SetEnabled(false);
    AddBox("gone").gameObject().SetActive(false);
    h.Frames(1);
    EXPECT_EQ(renderer.stats().cameras, 2);
    EXPECT_EQ(renderer.stats().meshes, 3);  // two by main, the ship by the map
    main.SetEnabled(false);
    h.Frames(1);
    EXPECT_EQ(renderer.stats().meshes, 1);
    EXPECT_EQ(renderer.stats().frames, 2);
}

TEST_F(RendererTest, NothingToDrawWithoutACamera) {
    AddBox("box");
    h.Frames(2);
    EXPECT_EQ(renderer.stats().cameras, 0);
    EXPECT_EQ(renderer.stats().meshes, 0);
}

TEST_F(RendererTest, LinesNeedTwoPoints) {
    AddCamera("main", 0);
    LineRenderer& line = h.world.CreateObject("tow").AddComponent<LineRenderer>();
    line.positions = {{0, 0, 0}};
    h.Frames(1);
    EXPECT_EQ(renderer.stats().lines, 0);
    line.positions.push_back({0, 0, 10});
    h.Frames(1);
    EXPECT_EQ(renderer.stats().lines, 1);
}

struct CountingOverlay : OverlayPass {
    int calls = 0;
    void DrawOverlay(int, int) override { ++calls; }
};

TEST_F(RendererTest, OverlaysAreKeptOnceInOrderAndNotPaintedHeadless) {
    CountingOverlay a, b;
    renderer.AddOverlay(&a);
    renderer.AddOverlay(&b);
    // Adding an overlay a second time neither repeats it nor moves it to the end: it stays at
    // index 0.
    renderer.AddOverlay(&a);
    ASSERT_EQ(renderer.overlays().size(), 2u);
    EXPECT_EQ(renderer.overlays()[0], &a);
    h.Frames(1);
    EXPECT_EQ(a.calls, 0);  // painting needs a GPU
    renderer.RemoveOverlay(&a);
    EXPECT_EQ(renderer.overlays(), std::vector<OverlayPass*>{&b});
}

TEST_F(RendererTest, NoScreenshotWithoutAGpu) {
    h.Frames(1);
    std::string error;
    // Failure is reported twice over, by the result and by a message written to the caller's
    // string.
    EXPECT_FALSE(renderer.SaveScreenshot(::testing::TempDir() + "/none.png", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(RendererTest, CameraKeepsItsTargetTexture) {
    Camera& map = AddCamera("map", 1);
    map.targetTexture = std::make_shared<RenderTexture>(512, 256);
    GameObject& copy = h.world.Instantiate(map.gameObject());
    // The copy shares the texture itself, since comparing shared pointers compares addresses. With
    // the null backend there is no GPU object behind it, which reads as 0.
    EXPECT_EQ(copy.GetComponent<Camera>()->targetTexture, map.targetTexture);
    EXPECT_EQ(renderer.NativeTexture(*map.targetTexture), 0u);
}

}  // namespace
}  // namespace dm
