/*
 * Draws the widgets of a world's canvases over the window, using a Dear ImGui context of its own.
 * The constructor only builds that context and its fonts; the OpenGL backend starts on the first
 * DrawOverlay, which therefore needs a current GL context. Each frame stores the window size,
 * which the paint methods use to turn screen positions into window pixels, then walks the canvases
 * in draw order, and Paint sends each item to the image or text path. A failed backend start is
 * remembered, and later frames return at once.
 */
#include "ui/draw/CanvasPainter.h"

#include <GL/gl.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "core/World.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/TextInput.h"
#include "ui/WindowSpace.h"
#include "ui/draw/WidgetPaint.h"

namespace dm::ui {

namespace {

// Atlas sizes: a label is drawn from the smallest one at least its size, so glyphs are only
// ever scaled down a little, never blown up. Large sizes need no sub-pixel oversampling.
struct AtlasFont {
    float pixels;
    // Horizontal only: it goes to OversampleH.
    int oversample;
};
// Must stay in rising order: fonts_ is filled in this order and FontFor takes the first that fits.
constexpr AtlasFont kAtlasFonts[] = {{16, 3}, {32, 2}, {64, 1}};

#ifdef IMGUI_IMPL_OPENGL_ES3
// Dear ImGui built for OpenGL ES 3.0: the browser's WebGL2.
constexpr bool kEsBackend = true;
constexpr const char* kGlslVersion = "#version 300 es";
#else
constexpr bool kEsBackend = false;
constexpr const char* kGlslVersion = "#version 330 core";
#endif
// Half a blink: the caret shows for 0.53 s and is hidden for 0.53 s.
constexpr float kCaretBlinkSeconds = 0.53f;

// ImGui keeps one current context per program; ours is current only while we use it.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* ours) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(ours);
    }
    // Runs on every way out of the scope, including the early return in DrawOverlay when the
    // backend does not start.
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* previous_;
};

// TrueType, OpenType with TrueType outlines, and a TrueType collection; the rasterizer reads
// whatever it is given without checking, so anything else stays out.
bool LooksLikeFont(const std::vector<unsigned char>& data) {
    // Also makes sure the four tag bytes read next are there.
    if (data.size() < 64) return false;
    const std::string_view tag(reinterpret_cast<const char*>(data.data()), 4);
    // The length is spelled out because the first tag begins with a zero byte; without it the view
    // would be empty.
    return tag == std::string_view("\0\1\0\0", 4) || tag == "true" || tag == "ttcf";
}

bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set badbit, so only a real read error fails here. An
    // empty file passes and is turned down by LooksLikeFont.
    return !in.bad();
}

ImU32 Packed(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

}  // namespace

CanvasPainter::CanvasPainter(World& world, const std::filesystem::path& fontFile)
    : world_(world) {
    // CreateContext makes the first context current; the program is left as it was.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is stored
    io.LogFilename = nullptr;
    LoadFonts(fontFile);
    ImGui::SetCurrentContext(previous);
}

CanvasPainter::~CanvasPainter() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    // The backend keeps its state in the current context, so it must shut down while ours is
    // current and before it is destroyed. It is skipped if no frame ever started it.
    if (gpuReady_) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
    // If ours was already current on entry, that pointer is now dangling, so no context is left
    // current.
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

// Needs our context current, as it fills that context's atlas. It leaves at least one entry in
// fonts_, which FontFor and DrawOverlay count on when they call back() and front().
void CanvasPainter::LoadFonts(const std::filesystem::path& fontFile) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    std::error_code ec;
    if (std::filesystem::is_regular_file(fontFile, ec) && ReadFile(fontFile, fontData_) &&
        LooksLikeFont(fontData_)) {
        for (const AtlasFont& a : kAtlasFonts) {
            ImFontConfig config;
            // All sizes read the same fontData_ buffer. An owning atlas would free it once per
            // size; as it is, fontData_ must stay alive and unchanged for as long as the atlas may
            // read it.
            config.FontDataOwnedByAtlas = false;
            config.OversampleH = a.oversample;
            if (ImFont* f = atlas.AddFontFromMemoryTTF(fontData_.data(),
                                                       static_cast<int>(fontData_.size()),
                                                       a.pixels, &config)) {
                fonts_.push_back({a.pixels, f});
            }
        }
        if (!fonts_.empty() && atlas.Build()) return;
        // Sizes added before a failure go too, so the built-in font does not share the atlas with
        // a half-loaded set and fonts_ holds no pointers into it.
        atlas.Clear();
        fonts_.clear();
    }
    Log::Info("Widgets: no usable font at " + fontFile.string() + "; using the built-in font");
    fallbackFont_ = true;
    ImFont* f = atlas.AddFontDefault();
    atlas.Build();
    // A null font is still stored, and DrawOverlay then draws nothing.
    fonts_.push_back({f ? f->FontSize : 13.f, f});
}

bool CanvasPainter::StartGpu() {
    // glGetString returns null when no context is current, which the checks below treat as unfit.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    const bool desktop = version && !std::string_view(version).starts_with("OpenGL ES");
    if (desktop) std::sscanf(version, "%d.%d", &major, &minor);
    // Desktop versions are compared as one number: "4.6" becomes 46 and passes, "3.2" becomes 32
    // and is refused.
    const bool fits = kEsBackend ? version && std::string_view(version).starts_with("OpenGL ES 3")
                                 : desktop && major * 10 + minor >= 33;
    if (!fits) {
        Log::Error(std::string("Widgets: need ") +
                   (kEsBackend ? "OpenGL ES 3.0" : "desktop OpenGL 3.3") + ", the context is " +
                   (version ? version : "missing") + "; drawing no widgets");
        // Keeps DrawOverlay from trying again, so the error is logged once and not every frame.
        gpuFailed_ = true;
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init(kGlslVersion)) {
        Log::Error("Widgets: the OpenGL backend of Dear ImGui did not start; drawing no widgets");
        gpuFailed_ = true;
        return false;
    }
    gpuReady_ = true;
    return true;
}

ImFont* CanvasPainter::FontFor(float pixels) const {
    for (const SizedFont& f : fonts_) {
        // Allows about 5% of enlargement before moving up a size: 16.8 pixels asks for 15.96 and
        // gets the 16 font, 17 asks for 16.15 and gets the 32. Anything above the largest size
        // falls through to the last font and is scaled up.
        if (f.pixels >= pixels * 0.95f) return f.font;
    }
    return fonts_.back().font;
}

void CanvasPainter::DrawOverlay(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || gpuFailed_ || !fonts_.front().font) return;
    ContextScope scope(context_);
    if (!gpuReady_ && !StartGpu()) return;

    windowWidth_ = static_cast<float>(windowWidth);
    windowHeight_ = static_cast<float>(windowHeight);
    Canvas::SetScreenSize(world_, {windowWidth_, windowHeight_});

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(windowWidth_, windowHeight_);
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui expects a time step above zero, so a frame with no measured time gets a tiny one.
    io.DeltaTime = std::max(world_.clock().realDeltaTime, 1e-4f);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();

    const Text* caretText = nullptr;
    if (const auto* events = world_.Service<EventSystem>()) {
        const TextInput* focused = events->focusedInput();
        const bool blinkOn =
            std::fmod(world_.clock().realTime, 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
        // Stays null when no caret is due. isFocused also checks that the field is active, so a
        // hidden field shows none.
        if (focused && focused->isFocused() && blinkOn) caretText = focused->textComponent.get();
    }
    // The background list belongs to no ImGui window, so widgets can be drawn straight in window
    // pixels.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const Canvas* canvas : Canvas::InDrawOrder(world_)) {
        for (const DrawItem& item : canvas->DrawList()) Paint(list, item, caretText);
    }
    ImGui::Render();

    // The colours are meant as they are: no conversion on the way into the framebuffer.
    // (OpenGL ES has no such switch: its framebuffer takes them as they are.)
    const bool srgb = !kEsBackend && glIsEnabled(GL_FRAMEBUFFER_SRGB) == GL_TRUE;
    if (srgb) glDisable(GL_FRAMEBUFFER_SRGB);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Put back only if it was on, leaving the renderer's state as it was found.
    if (srgb) glEnable(GL_FRAMEBUFFER_SRGB);
}

void CanvasPainter::Paint(ImDrawList& list, const DrawItem& item, const Text* caretText) {
    if (item.clip) {
        const Box clip = draw::WindowBox(*item.clip, {windowWidth_, windowHeight_});
        // The last argument intersects this clip with the one already on the list, so it can only
        // narrow it. The pop below must match it.
        list.PushClipRect(ImVec2(clip.min.x, clip.min.y), ImVec2(clip.max().x, clip.max().y),
                          true);
    }
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
        PaintImage(list, *image);
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
        PaintText(list, *text, text == caretText);
    }
    if (item.clip) list.PopClipRect();
}

void CanvasPainter::PaintImage(ImDrawList& list, const Image& image) {
    if (image.texture) {
        PaintPicture(list, image);
        return;
    }
    std::vector<ImVec2> points;
    for (const draw::FilledPolygon& f : draw::PaintImage(image, {windowWidth_, windowHeight_})) {
        points.clear();
        for (Vec2 p : f.points) points.emplace_back(p.x, p.y);
        // The list is shared by all widgets, so its flags are restored after each polygon;
        // otherwise one hard-edged shape would turn smoothing off for those after it.
        const ImDrawListFlags flags = list.Flags;
        if (!f.smooth) list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
        list.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), Packed(f.color));
        list.Flags = flags;
    }
}

void CanvasPainter::PaintPicture(ImDrawList& list, const Image& image) {
    Renderer* renderer = Renderer::Of(world_);
    const Rect* rect = image.rect();
    if (!renderer || !rect) return;
    const std::uint32_t name = renderer->NativeTexture(*image.texture);
    // No texture name means nothing to show, so the image is left out.
    if (name == 0) return;
    // Bottom-left, top-left, top-right, bottom-right; GL pictures start at their bottom row.
    const std::array<Vec2, 4> corners = rect->ScreenCorners();
    std::array<ImVec2, 4> at;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 p = ScreenToWindow(corners[i], {windowWidth_, windowHeight_});
        at[i] = ImVec2(p.x, p.y);
    }
    // Each corner is paired with its own texture coordinate, so the picture turns with its rect.
    // The name is widened to pointer size before the cast to ImTextureID.
    list.AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(name)), at[0],
                      at[1], at[2], at[3], ImVec2(0, 0), ImVec2(0, 1), ImVec2(1, 1), ImVec2(1, 0),
                      Packed(draw::Clamped(image.color)));
}

void CanvasPainter::PaintText(ImDrawList& list, const Text& text, bool caret) {
    const Rect* rect = text.rect();
    // An empty text goes on when it holds the caret, so that an empty field still shows where
    // typing starts.
    if (!rect || (text.text.empty() && !caret)) return;
    const float pixels = static_cast<float>(text.fontSize) * draw::PixelsPerUnit(*rect);
    // Written as a negation so that NaN is turned away along with sizes under one pixel.
    if (!(pixels >= 1)) return;
    ImFont* font = FontFor(pixels);
    const auto measure = [font, pixels](std::string_view s) {
        // An empty view may hold a null pointer, and ImGui takes a null end to mean a
        // zero-terminated string.
        if (s.empty()) return 0.f;
        return font->CalcTextSizeA(pixels, FLT_MAX, 0, s.data(), s.data() + s.size()).x;
    };
    // Uses the upright bounds, so text is laid out level even when its rect is turned.
    const Box box = draw::WindowBox(rect->ScreenBounds(), {windowWidth_, windowHeight_});
    const ImU32 color = Packed(draw::Clamped(text.color));
    const std::vector<draw::TextLine> lines =
        draw::LayoutText(text.text, box, pixels, text.alignment, measure);
    for (const draw::TextLine& line : lines) {
        // Whole pixels keep the glyphs sharp.
        const ImVec2 at(std::round(line.topLeft.x), std::round(line.topLeft.y));
        // Both ends are passed, so drawing stops at the end of this line, not at a terminator.
        list.AddText(font, pixels, at, color, line.text.data(), line.text.data() + line.text.size());
    }
    if (caret && !lines.empty()) {
        const draw::TextLine& last = lines.back();
        const float x = std::round(last.topLeft.x + measure(last.text)) + 1;
        // The caret stands one pixel after the last line's text, as tall as the font size. Its
        // width grows with the text: 1 pixel at size 14, 3 at 42.
        list.AddLine(ImVec2(x, last.topLeft.y), ImVec2(x, last.topLeft.y + pixels), color,
                     std::max(1.f, pixels / 14));
    }
}

}  // namespace dm::ui
