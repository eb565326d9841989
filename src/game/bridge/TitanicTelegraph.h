#pragma once
// The liner's engine telegraph: two handles (port and starboard engines) on the shared order
// scale, a coupling lock, and a turbine switch that brings the turbine on the middle shaft in
// by itself when both engines are ordered to the two highest ahead positions. The ship reads
// the three revolutions in `rpm` every physics step.

#include <array>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "game/bridge/BridgeCommon.h"

namespace dm {

class AudioSource;
namespace ui {
class Image;
}

class TitanicTelegraph : public Component {
public:
    static constexpr int kPort = 0, kStbd = 1, kTurbine = 2;
    static constexpr int kEntries = 3;
    static constexpr float kRpmRate = 5;  // the liner's engines answer at half a diesel's rate
    static constexpr float kRpmTolerance = 1;
    static constexpr float kPitchPerRpm = 0.01f;
    static constexpr int kTurbineOrder = 7;  // both wing engines at least here bring it in
    static constexpr float kSwitchOnAngle = 225, kSwitchOffAngle = 135;

    std::array<float, bridge::kOrderCount> rpmSet{};
    bool isPressed = false;
    bool isRpmChanging = false;
    bool isLock = false;
    bool turbineAuto = false;
    std::array<int, kEntries> modeID{bridge::kStop, bridge::kStop, bridge::kStop};
    std::array<int, kEntries> r{-1, 1, 1};  // turning sense of each propeller dial
    Ref<AudioSource> ring;
    std::array<Ref<AudioSource>, kEntries> engineAudio;
    std::array<float, kEntries> rpm{};
    Ref<GameObject> lockLine;
    Ref<GameObject> turbineSwitch;
    Ref<GameObject> stbdTelegraph;
    Ref<GameObject> lockObj;
    std::array<Ref<GameObject>, kEntries> handle;
    std::array<Ref<ui::Image>, kEntries> propeller;
    Ref<ui::Image> turbineLamp;
    std::string turbineLampOff, turbineLampOn;

    void DoubleTlgAhd(int propID) { Press(propID, +1); }
    void DoubleTlgAst(int propID) { Press(propID, -1); }
    void Off();
    void TlgLock();
    void TurbineSwitch();
    void TurbineCheck();
    void ModeChange(int propID);
    void Fault();

    // The ship's set-up: fewer than three shafts have no turbine; one shaft has no starboard
    // handle and no lock, and its dial turns the other way.
    void SetUpForShafts(int shafts);

    void Start() override;
    void Update() override;

private:
    void Press(int propID, int direction);
    Routine TlgChange(int propID, int isAhd);
    Routine RpmChange();
    void StartRpmChange();

    std::vector<RoutineHandle> stepping_;
    RoutineHandle ramp_;
};

}  // namespace dm
