#pragma once
// Draws every active canvas's widgets over the finished 3-D picture, through Dear ImGui's
// draw lists and its OpenGL 3 backend. The renderer calls it as an overlay pass.
//
// Canvases go bottom first, and inside one each object before its children and earlier
// siblings before later ones (Canvas::DrawList) - the order the pointer hits in reverse.
// Before drawing it tells every canvas the window's size, so what is drawn is where the
// input layer's presses land (ui/WindowSpace.h).
//
// Needs desktop OpenGL 3.3 or later; on anything less it says so once and draws nothing.
// The GL context must be current for DrawOverlay and still alive when the painter goes.

#include <filesystem>
#include <vector>

#include "render/OverlayPass.h"

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace dm {
class World;
}

namespace dm::ui {

class Image;
class Text;
struct DrawItem;

class CanvasPainter : public OverlayPass {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The font is read at once; a file that is missing or not a font leaves ImGui's own small
    // font, with one line in the log.
    explicit CanvasPainter(World& world, const std::filesystem::path& fontFile = kDefaultFont);
    ~CanvasPainter() override;
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    void DrawOverlay(int windowWidth, int windowHeight) override;

    bool usesFallbackFont() const { return fallbackFont_; }

private:
    struct SizedFont {
        float pixels;
        ImFont* font;
    };

    void LoadFonts(const std::filesystem::path& fontFile);
    bool StartGpu();
    ImFont* FontFor(float pixels) const;
    void Paint(ImDrawList& list, const DrawItem& item, const Text* caretText);
    void PaintImage(ImDrawList& list, const Image& image);
    // A camera's picture across the image's rect; nothing before its first drawing.
    void PaintPicture(ImDrawList& list, const Image& image);
    void PaintText(ImDrawList& list, const Text& text, bool caret);

    World& world_;
    ImGuiContext* context_ = nullptr;
    std::vector<unsigned char> fontData_;  // the atlas keeps pointing into it
    std::vector<SizedFont> fonts_;         // smallest first
    bool fallbackFont_ = false;
    bool gpuReady_ = false;
    bool gpuFailed_ = false;
    float windowWidth_ = 0, windowHeight_ = 0;
};

}  // namespace dm::ui
