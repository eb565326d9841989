#pragma once
// The GL renderer of a world in a window of SDL's offscreen video driver (OpenGL through EGL,
// no display needed), keeping every frame for reading back: what a player's screenshot run
// draws. Tests skip when `ready()` is false and say why with `error`.

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Window.h"
#include "render/Renderer.h"

namespace dm::test {

struct OffscreenRenderer {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::string error;

    OffscreenRenderer(World& world, int width, int height, bool es = false) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.width = width;
        o.height = height;
        o.vsync = false;
        o.preferEs = es;
        window = Window::Open(o, error);
        if (!window) return;
        auto backend = MakeGlBackend(&Window::GetProcAddress, window->isEs(), error);
        if (!backend) return;
        renderer = std::make_unique<Renderer>(world, std::move(backend));
        renderer->SetDrawableSize(window->drawableWidth(), window->drawableHeight());
        renderer->SetKeepLastFrame(true);
    }
    ~OffscreenRenderer() { renderer.reset(); }  // GL objects go while the context is alive
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ready() const { return renderer != nullptr; }
};

}  // namespace dm::test
