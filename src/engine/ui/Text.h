#pragma once
// A line (or lines) of text in the widget's rect. Texts are labels: by default they let the
// pointer through to whatever lies beneath.

#include <memory>
#include <string>

#include "ui/Graphic.h"

namespace dm::ui {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;  // reference units
    TextAlignment alignment = TextAlignment::UpperLeft;

    Text() { raycastTarget = false; }
    Text(const Text&) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
};

}  // namespace dm::ui
