#pragma once
// The game's window over SDL2, with the OpenGL context the renderer draws through: OpenGL 3.3
// core, or OpenGL ES 3.0 where that is all there is. Works with no display at all under
// SDL_VIDEODRIVER=offscreen (OpenGL through EGL on Mesa), which the screenshot runs use.
//
// Each frame the program polls the window, which hands every SDL event to the sink (the input
// module) and reports a close request; then the world steps and draws; then Swap shows it.

#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace dm {

struct WindowOptions {
    std::string title = "Dockmaster";
    int width = 1280, height = 720;
    bool resizable = true;
    bool vsync = true;       // off when the program keeps its own frame rate
    bool preferEs = false;   // go straight to OpenGL ES 3.0 (to try that path on a desktop)
};

class Window {
public:
    using EventSink = std::function<void(const SDL_Event&)>;

    // The window and its context, current on this thread; null with `error` set when either
    // cannot be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Every event from now on goes to `sink` (none: events are only looked at for a quit).
    void SetEventSink(EventSink sink) { sink_ = std::move(sink); }
    // Hands each pending event to the sink. True once a quit was asked for (the window's
    // close button, or the system's quit).
    bool PollEvents();
    bool quitRequested() const { return quit_; }

    // Shows what was drawn since the last swap.
    void Swap();

    // The picture's size in pixels (larger than the window's size on a high-density screen).
    int drawableWidth() const;
    int drawableHeight() const;
    // The width the interface may use without being covered: on a desktop all of it.
    int SafeAreaWidth() const;

    bool isEs() const { return es_; }
    bool vsync() const { return vsync_; }
    std::string videoDriver() const;
    std::string description() const;  // driver, GL version and renderer, for the log

    // GL functions by name, for the renderer's loader.
    static void* GetProcAddress(const char* name);

    SDL_Window* native() const { return window_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = false;
    bool vsync_ = false;
    bool quit_ = false;
    EventSink sink_;
};

// Opens a web address in the system's browser; false when it cannot.
bool OpenUrl(const std::string& url);

}  // namespace dm
