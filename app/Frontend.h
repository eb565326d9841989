#pragma once
// What a run shows and hears, and how the player reaches it: in a window, the OpenGL renderer
// with the widget painter over it, SDL's events fed to the input layer; headless, the null
// renderer and an input layer nothing feeds. A headless run that asks for a screenshot draws
// into a window of SDL's offscreen driver, on the virtual clock as before.
//
// Each frame: PollEvents, then the world steps (and draws, in its render phase), then
// FinishFrame shows the picture and forgets this frame's key edges.

#include <memory>
#include <string>

namespace dm {
class Input;
class Renderer;
class Window;
class World;
namespace ui {
class CanvasPainter;
}
}  // namespace dm

namespace dm::app {

struct FrontendOptions {
    bool window = true;      // false: headless, nothing drawn
    bool keepFrames = false;  // keep each frame for a screenshot
    bool vsync = true;
    int width = 1280, height = 720;
};

class Frontend {
public:
    // Null with `error` set when a window was asked for and cannot be opened.
    static std::unique_ptr<Frontend> Open(World& world, const FrontendOptions& options,
                                          std::string& error);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // Hands the window's events to the input layer; true once the player closed the window.
    bool PollEvents();
    void FinishFrame();

    // The last frame as a PNG file; false with `error` set when there is none.
    bool SaveScreenshot(const std::string& path, std::string& error);

    bool hasWindow() const { return window_ != nullptr; }
    Renderer& renderer() { return *renderer_; }
    std::string description() const;

private:
    explicit Frontend(World& world);

    World& world_;
    std::unique_ptr<Window> window_;  // first made, last gone: GL objects need its context
    std::unique_ptr<Input> input_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ui::CanvasPainter> painter_;
};

}  // namespace dm::app
