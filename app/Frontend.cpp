#include "Frontend.h"

#include <SDL.h>

#include <string_view>

#include "core/World.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "render/Renderer.h"
#include "ui/draw/CanvasPainter.h"

namespace dm::app {

std::unique_ptr<Frontend> Frontend::Open(World& world, const FrontendOptions& options,
                                         std::string& error) {
    std::unique_ptr<Frontend> f(new Frontend(world));
    f->input_ = std::make_unique<Input>(world);
    if (!options.window) {
        f->renderer_ = std::make_unique<Renderer>(world);
        return f;
    }

    WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.vsync = options.vsync;
    f->window_ = Window::Open(w, error);
    if (!f->window_) return nullptr;
    // With no display SDL falls back to its offscreen driver: a window no one sees, at full
    // speed, until killed. It is kept for those who ask for it by name.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (std::string_view(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") ==
            "offscreen" &&
        !(asked && std::string_view(asked) == "offscreen")) {
        error = "there is no display to show it on";
        return nullptr;
    }
    auto backend = MakeGlBackend(&Window::GetProcAddress, f->window_->isEs(), error);
    if (!backend) return nullptr;
    f->renderer_ = std::make_unique<Renderer>(world, std::move(backend));
    f->renderer_->SetKeepLastFrame(options.keepFrames);
    f->painter_ = std::make_unique<ui::CanvasPainter>(world);
    f->renderer_->AddOverlay(f->painter_.get());

    Input* input = f->input_.get();
    f->window_->SetEventSink([input](const SDL_Event& event) { input->HandleEvent(event); });
    return f;
}

Frontend::Frontend(World& world) : world_(world) {}

Frontend::~Frontend() {
    // The painter and the renderer let go of their GL objects while the context still lives.
    if (renderer_ && painter_) renderer_->RemoveOverlay(painter_.get());
    painter_.reset();
    renderer_.reset();
    input_.reset();
    window_.reset();
}

bool Frontend::PollEvents() {
    if (!window_) return false;
    const bool quit = window_->PollEvents();
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    renderer_->SetDrawableSize(w, h);
    input_->SetWindowSize(w, h);
    return quit;
}

void Frontend::FinishFrame() {
    if (window_) window_->Swap();
    input_->EndFrame();
}

bool Frontend::SaveScreenshot(const std::string& path, std::string& error) {
    return renderer_->SaveScreenshot(path, error);
}

std::string Frontend::description() const {
    return window_ ? window_->description() : std::string("headless");
}

}  // namespace dm::app
