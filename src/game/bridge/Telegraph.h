#pragma once
// A plain one-lever telegraph on the shared order scale. Its revolutions drive only its own
// engine sound; no ship reads it and no level failure stops it.

#include <array>
#include <string>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "game/bridge/BridgeCommon.h"

namespace dm {

class AudioSource;
namespace ui {
class Image;
class Text;
}  // namespace ui

class Telegraph : public Component {
public:
    static constexpr float kRpmRate = 10;
    static constexpr float kRpmTolerance = 1;
    static constexpr float kEnginePitchPerRpm = 0.007f;

    std::array<std::string, bridge::kOrderCount> telegraphText;
    std::array<float, bridge::kOrderCount> rpmSet{};
    bool isPressed = false;
    bool isChanging = false;
    bool isRpmChanging = false;
    Ref<ui::Text> tlgText;
    int modeID = bridge::kStop;
    int step = 1;  // +1 ahead, -1 astern
    Ref<AudioSource> ring;
    Ref<AudioSource> dieselEngine;
    Ref<ui::Image> border;
    float rpm = 0;

    // Bound to pressing the ahead (+1) or astern (-1) button.
    void Pressed(int step);
    void Off() { isPressed = false; }
    void ModeChange();
    void Fault();

private:
    Routine TelegraphChange();
    Routine RpmChange();
};

}  // namespace dm
