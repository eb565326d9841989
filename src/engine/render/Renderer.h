#pragma once
// The renderer of a world: a subsystem that draws each frame, and a service the game and the
// platform reach with Renderer::Of(world). Create it after the world it serves and destroy it
// before the GL context goes:
//     Renderer renderer(world);                          // headless: the null backend
//     Renderer renderer(world, MakeGlBackend(loader));   // in a window
//
// Each frame, in the world's render phase, it
//   1. steps every playing particle effect by the scaled frame time (both backends, so a
//      headless run has the same particles to count);
//   2. draws from each enabled camera on an active object in order of `depth` (ties in
//      creation order), into the camera's target texture when it has one: clears as the
//      camera's flags say (the sky material or a solid colour), then every active, enabled
//      MeshRenderer with a MeshFilter mesh on a layer the camera sees, then particles and
//      lines;
//   3. calls every registered overlay pass over the whole window, in registration order.
// The null backend does none of the drawing but keeps the same counts; it gathers nothing
// while it runs and counts the world as it stands when stats() is asked.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/World.h"
#include "render/RenderBackend.h"

namespace dm {

class Camera;
class OverlayPass;
class RenderTexture;
class Texture;

// The GL backend (OpenGL 3.3 core or OpenGL ES 3.0), for a context current on this thread.
// `getProc` looks GL functions up by name (SDL_GL_GetProcAddress); `es` says which API the
// context speaks. Null with `error` set when the context lacks what is needed.
using GlProcLoader = void* (*)(const char* name);
std::unique_ptr<RenderBackend> MakeGlBackend(GlProcLoader getProc, bool es, std::string& error);
// The backend that draws nothing.
std::unique_ptr<RenderBackend> MakeNullBackend();

class Renderer : public Subsystem {
public:
    explicit Renderer(World& world, std::unique_ptr<RenderBackend> backend = MakeNullBackend());
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of `world`, or nullptr when it has none.
    static Renderer* Of(const World& world);

    World& world() const { return world_; }
    std::string backendName() const { return backend_->name(); }

    // The size of the window's picture in pixels; the platform sets it each frame.
    void SetDrawableSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Passes drawn over the finished picture, in the order added. A pass added twice is
    // drawn once; remove it before it goes.
    void AddOverlay(OverlayPass* pass);
    void RemoveOverlay(OverlayPass* pass);
    const std::vector<OverlayPass*>& overlays() const { return overlays_; }

    // Keep each finished frame so that it can be saved after the run (see SaveScreenshot).
    void SetKeepLastFrame(bool keep) { backend_->SetKeepLastFrame(keep); }
    // The last frame kept: RGBA, top row first. False when there is none (null backend).
    bool ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // The last frame kept, as a PNG file. False with `error` set when there is no frame or
    // the file cannot be written.
    bool SaveScreenshot(const std::string& path, std::string& error);

    // The cameras a frame draws from now, in drawing order.
    std::vector<Camera*> CamerasInDrawOrder() const;

    // GPU texture names for a widget painter that shows textures or a camera's picture
    // (0 with the null backend, or before the target was first drawn).
    std::uint32_t NativeTexture(const RenderTexture& target) { return backend_->NativeTexture(target); }
    std::uint32_t NativeTexture(const std::shared_ptr<const Texture>& texture) {
        return backend_->NativeTexture(texture);
    }

    // What the last frame drew.
    const RenderStats& stats() const;

    void Render() override;

private:
    void Gather(RenderFrame& frame) const;
    // Everything of a frame but the particles' step, which Render does.
    void Assemble(RenderFrame& frame) const;

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<OverlayPass*> overlays_;
    mutable RenderStats stats_;
    mutable bool countsOwed_ = false;  // a frame passed that a counting backend did not count
    int width_ = 1280, height_ = 720;
};

}  // namespace dm
