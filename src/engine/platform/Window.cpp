/*
 * Brings up SDL video, tries one or two kinds of GL context in turn, and keeps the first window
 * and context pair that works. Open hands out a Window only when both exist, and the other members
 * rely on that: they pass window_ to SDL unchecked. PollEvents then feeds the sink and remembers a
 * quit, Swap presents the frame, and the size and driver queries ask SDL afresh on each call.
 */
#include "platform/Window.h"

#include <SDL.h>

namespace dm {

namespace {

struct ContextKind {
    bool es;
    int major, minor;
    const char* name;
};

constexpr ContextKind kCore{false, 3, 3, "OpenGL 3.3 core"};
constexpr ContextKind kEs{true, 3, 0, "OpenGL ES 3.0"};
#ifdef __EMSCRIPTEN__
constexpr bool kEsOnly = true;  // a browser's WebGL2 is OpenGL ES 3.0, and nothing else
#else
constexpr bool kEsOnly = false;
#endif

// SDL reads these when a window is created, so they must be set before SDL_CreateWindow. The reset
// stops values from a failed attempt leaking into the next one.
void SetAttributes(const ContextKind& kind) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kind.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Made right after video starts, so that the destructor balances SDL_InitSubSystem on every
    // later return.
    std::unique_ptr<Window> w(new Window());
    const ContextKind* kinds[] = {&kCore, &kEs};
    std::string tried;
    for (const ContextKind* kind : kinds) {
        // With either flag set only kEs is tried; otherwise 3.3 core comes first and ES 3.0 is the
        // fallback.
        if ((options.preferEs || kEsOnly) && !kind->es) continue;
        SetAttributes(*kind);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->es_ = kind->es;
            break;
        }
        // The error is read before SDL_DestroyWindow, which could replace it. Two failures read as
        // "OpenGL 3.3 core: reason; OpenGL ES 3.0: reason".
        tried += std::string(tried.empty() ? "" : "; ") + kind->name + ": " + SDL_GetError();
        if (w->window_) SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        error = "cannot open a window with OpenGL 3.3 or OpenGL ES 3.0 (video driver " +
                std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + "; " + tried + ")";
        return nullptr;  // the destructor shuts video down again
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Without a display there is no refresh to wait for: the program keeps its own pace.
    const std::string driver = w->videoDriver();
    const bool display = driver != "offscreen" && driver != "dummy";
    if (options.vsync && display) {
        // -1 asks for adaptive sync, which swaps at once when a frame is late. Where the driver
        // refuses it, plain sync (1) is tried, and vsync_ stays false if both fail.
        w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    return w;
}

Window::~Window() {
    // The context goes before its window. Both checks matter because a failed Open destroys a
    // Window that has neither.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL_Quit runs only when no other subsystem is still in use, such as audio started elsewhere.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Never cleared again, so every later call also returns true. The quit event still reaches
        // the sink, and the queue is drained to its end.
        if (event.type == SDL_QUIT) quit_ = true;
        if (sink_) sink_(event);
    }
    return quit_;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int Window::SafeAreaWidth() const {
    int w = 0, h = 0;
    // Measured in window units, not pixels: where the drawable is twice the window's size, a
    // 1280-wide window gives 1280 here and 2560 from drawableWidth.
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

std::string Window::description() const {
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time, so this code needs no GL header. A missing function or a null string
    // shows as "?".
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto text = [&](unsigned e) {
        const unsigned char* s = get ? get(e) : nullptr;
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    constexpr unsigned kVersion = 0x1F02, kRenderer = 0x1F01;
    return videoDriver() + ", " + text(kVersion) + ", " + text(kRenderer);
}

void* Window::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

bool OpenUrl(const std::string& url) {
    // SDL_OpenURL needs no subsystem started.
    if (url.empty()) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace dm
