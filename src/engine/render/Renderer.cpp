/*
 * Turns the world's active cameras, lights, meshes, lines and particle effects into one
 * RenderFrame for the backend. Render steps the effects, then either completes the frame through
 * Assemble and Gather and draws it at once or, for a backend that only counts, just sets a flag.
 * stats() settles that flag by building a fresh frame, without stepping the effects again. Frames
 * hold plain pointers to components and live only for the call that builds them.
 */
#include "render/Renderer.h"

#include <algorithm>

#include "core/GameObject.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/LineRenderer.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/Png.h"
#include "render/RenderSettings.h"

namespace dm {

namespace {

// Draws nothing; counts what a GPU would have drawn, so headless runs report the same frame.
class NullBackend : public RenderBackend {
public:
    std::string name() const override { return "null"; }
    bool draws() const override { return false; }
    void DrawFrame(const RenderFrame& frame, RenderStats& stats) override {
        stats.cameras = static_cast<int>(frame.cameras.size());
        stats.meshes = 0;
        for (const Camera* camera : frame.cameras) {
            for (const DrawItem& item : frame.draws) {
                // Masking the layer to 0..31 keeps the shift within the word: layer 33 tests bit
                // 1.
                if (camera->cullingMask & (1u << (item.layer & 31))) ++stats.meshes;
            }
        }
        stats.culled = 0;
        stats.particles = 0;
        for (const ParticleSystem* p : frame.particles) stats.particles += p->particleCount();
        // Each camera is taken to show every particle: 150 live particles under 2 cameras count as
        // 300, and under none as 0.
        stats.particles *= stats.cameras;
        stats.lines = static_cast<int>(frame.lines.size()) * stats.cameras;
        stats.overlays = 0;  // overlays paint with GL; there is none
    }
};

// A mesh renderer without a material draws in the colour that says so.
const MaterialRef& MissingMaterial() {
    // Built on first use, then shared by all draws that lack a material.
    static const MaterialRef material = [] {
        auto m = std::make_shared<Material>("Missing", "Unlit");
        m->SetColor(Color{1, 0, 1, 1});
        return m;
    }();
    return material;
}

}  // namespace

std::unique_ptr<RenderBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

// A null backend, such as MakeGlBackend returns on failure, is replaced by the null one, so
// backend_ can be used unchecked.
Renderer::Renderer(World& world, std::unique_ptr<RenderBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : MakeNullBackend()) {
    world_.AddSubsystem(*this);
    world_.ProvideService<Renderer>(this);
}

Renderer::~Renderer() {
    world_.RemoveSubsystem(*this);
    // The service is withdrawn only if it is still this renderer; one created later for the same
    // world keeps its place.
    if (world_.Service<Renderer>() == this) world_.ProvideService<Renderer>(nullptr);
}

Renderer* Renderer::Of(const World& world) { return world.Service<Renderer>(); }

// A 0 × 0 window is kept as 1 × 1.
void Renderer::SetDrawableSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void Renderer::AddOverlay(OverlayPass* pass) {
    if (pass && std::find(overlays_.begin(), overlays_.end(), pass) == overlays_.end()) {
        overlays_.push_back(pass);
    }
}

void Renderer::RemoveOverlay(OverlayPass* pass) { std::erase(overlays_, pass); }

bool Renderer::ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    return backend_->ReadLastFrame(rgba, width, height);
}

bool Renderer::SaveScreenshot(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadLastFrame(rgba, w, h)) {
        error = "no frame was drawn to save";
        return false;
    }
    return WritePng(path, w, h, rgba, error);
}

std::vector<Camera*> Renderer::CamerasInDrawOrder() const {
    std::vector<Camera*> cameras = world_.FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* c) { return !c->isActiveAndEnabled(); });
    // The sort must be stable so that cameras of equal depth keep the order in which the world
    // listed them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Renderer::Gather(RenderFrame& frame) const {
    static const RenderSettings kDefaults;
    const RenderSettings* settings = world_.Service<RenderSettings>();
    frame.settings = settings ? settings : &kDefaults;

    const std::vector<Light*> lights = world_.FindObjectsOfType<Light>();
    // A sun named in the settings is the only candidate: if it is disabled, frame.sun stays null
    // and no other directional light steps in. The search below runs only when none is named.
    if (settings && settings->sun) {
        const Light* sun = settings->sun.get();
        if (sun->isActiveAndEnabled()) frame.sun = sun;
    } else {
        for (const Light* l : lights) {
            if (l->type == LightType::Directional && l->isActiveAndEnabled()) {
                frame.sun = l;
                break;
            }
        }
    }
    for (const Light* l : lights) {
        if (l->type != LightType::Directional && l->isActiveAndEnabled()) frame.localLights.push_back(l);
    }

    for (MeshRenderer* renderer : world_.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->isActiveAndEnabled()) continue;
        const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->triangles().empty()) continue;
        DrawItem item;
        item.mesh = filter->mesh;
        item.material = renderer->sharedMaterial() ? renderer->sharedMaterial() : MissingMaterial();
        const Transform& t = renderer->transform();
        item.model = t.localToWorldMatrix();
        item.scale = t.lossyScale();
        item.layer = renderer->gameObject().layer;
        frame.draws.push_back(std::move(item));
    }
    for (const LineRenderer* line : world_.FindObjectsOfType<LineRenderer>()) {
        if (line->isActiveAndEnabled() && line->positions.size() >= 2) frame.lines.push_back(line);
    }
}

void Renderer::Assemble(RenderFrame& frame) const {
    frame.width = width_;
    frame.height = height_;
    frame.time = static_cast<float>(world_.clock().gameTime);
    frame.cameras = CamerasInDrawOrder();
    // Without cameras nothing is gathered, which also leaves the settings unset; the fallback
    // below keeps them non-null for the backend.
    if (!frame.cameras.empty()) Gather(frame);
    if (!frame.settings) {
        static const RenderSettings kDefaults;
        frame.settings = &kDefaults;
    }
    frame.overlays = &overlays_;
}

const RenderStats& Renderer::stats() const {
    // However many frames passed since the last call, one count settles them all. The flag is
    // cleared first, and stats_.frames is left alone because Render has already counted those
    // frames.
    if (countsOwed_) {
        countsOwed_ = false;
        RenderFrame frame;
        for (const ParticleSystem* system : world_.FindObjectsOfType<ParticleSystem>()) {
            if (system->isActiveAndEnabled() && system->particleCount() > 0)
                frame.particles.push_back(system);
        }
        Assemble(frame);
        backend_->DrawFrame(frame, stats_);
    }
    return stats_;
}

void Renderer::Render() {
    RenderFrame frame;
    // Effects move on whether or not anything looks at them.
    const float dt = world_.clock().deltaTime;
    for (ParticleSystem* system : world_.FindObjectsOfType<ParticleSystem>()) {
        if (!system->isActiveAndEnabled()) continue;
        system->Simulate(dt);
        if (system->particleCount() > 0) frame.particles.push_back(system);
    }
    ++stats_.frames;
    if (!backend_->draws()) {
        // The frame gathered so far is dropped, since the effects may change before stats() is
        // asked; it lists them again.
        countsOwed_ = true;
        return;
    }
    Assemble(frame);
    backend_->DrawFrame(frame, stats_);
}

}  // namespace dm
