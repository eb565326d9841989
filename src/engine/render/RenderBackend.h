#pragma once
// Between the renderer and what draws: the renderer gathers one frame's worth of the world
// (cameras in order, meshes, effects, lines, lights, the lighting environment) and a backend
// draws it — the GL one on a GPU, the null one nowhere.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class Camera;
class Light;
class LineRenderer;
class Mesh;
class MeshRenderer;
class OverlayPass;
class ParticleSystem;
class RenderTexture;
class Texture;
struct RenderSettings;

// One mesh to draw, as it is this frame.
struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    MaterialRef material;  // never null: a renderer without materials gets the default one
    Mat4 model{1};
    Vec3 scale{1};  // world scale of the object
    int layer = 0;
};

struct RenderFrame {
    int width = 0, height = 0;  // the window's drawable size, pixels
    float time = 0;             // game time, seconds
    std::vector<Camera*> cameras;  // in drawing order
    std::vector<DrawItem> draws;
    std::vector<const ParticleSystem*> particles;
    std::vector<const LineRenderer*> lines;
    const RenderSettings* settings = nullptr;  // never null while a frame is drawn
    const Light* sun = nullptr;                // may be null: no sunlight
    std::vector<const Light*> localLights;     // enabled spot and point lights
    const std::vector<OverlayPass*>* overlays = nullptr;
};

// What the last frame drew: for tests, benchmarks and a glance at a slow frame.
struct RenderStats {
    std::int64_t frames = 0;  // frames drawn since the start
    int cameras = 0;
    int meshes = 0;     // mesh draws over all cameras, after culling
    int culled = 0;     // meshes outside a camera's view
    int particles = 0;  // particles drawn over all cameras
    int lines = 0;
    int overlays = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string name() const = 0;
    // False for a backend that only counts: the renderer then gathers a frame only when its
    // counts are asked for, and not every frame.
    virtual bool draws() const { return true; }
    virtual void DrawFrame(const RenderFrame& frame, RenderStats& stats) = 0;

    // Keep a copy of every finished frame for ReadLastFrame (a screenshot run).
    virtual void SetKeepLastFrame(bool /*keep*/) {}
    // RGBA, 4 bytes a pixel, top row first. False when no frame has been kept.
    virtual bool ReadLastFrame(std::vector<std::uint8_t>& /*rgba*/, int& /*w*/, int& /*h*/) {
        return false;
    }
    // The GPU texture name behind a camera target (0 without a GPU or before first use).
    virtual std::uint32_t NativeTexture(const RenderTexture& /*target*/) { return 0; }
    // The GPU texture name of a texture, uploaded now if needed (0 without a GPU).
    virtual std::uint32_t NativeTexture(const std::shared_ptr<const Texture>& /*texture*/) { return 0; }
};

}  // namespace dm
