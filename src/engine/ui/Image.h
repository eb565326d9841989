#pragma once
// A picture: a sprite (named; the renderer makes its sprites procedurally) tinted by colour,
// drawn whole or filled only so far - the radial gauges of the helm are filled images. An
// image may show a camera's picture instead (the harbour map).

#include <memory>
#include <string>

#include "ui/Graphic.h"

namespace dm {
class RenderTexture;
}

namespace dm::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal fills use Left or Right, vertical ones Bottom or Top; a
// side that does not fit the method counts as that method's first side (Left, Bottom).
enum class FillOrigin { Bottom, Right, Top, Left };

class Image : public Graphic {
public:
    std::string sprite;  // empty: a plain coloured rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    bool fillClockwise = true;  // radial fills only
    // A camera's target shown across the whole rect, tinted by colour, in place of the
    // sprite; nothing shows until the renderer has drawn the picture once.
    std::shared_ptr<RenderTexture> texture;

    Image() = default;
    Image(const Image&) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1

    // What the renderer draws, in the rect's local space.
    // Horizontal and vertical fills (and unfilled images): the share of the rect shown.
    Box VisibleRect() const;
    // Radial fills: the pie slice from the origin side, angles in degrees counter-clockwise
    // from +x; a clockwise fill has a negative sweep.
    struct Arc {
        float startDegrees = 0;
        float sweepDegrees = 0;
    };
    Arc RadialArc() const;
    bool IsRadialFill() const {
        return type == ImageType::Filled && fillMethod == FillMethod::Radial360;
    }

private:
    float fillAmount_ = 1;
};

}  // namespace dm::ui
