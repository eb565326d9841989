#pragma once
// The lever telegraph of ships with fixed propellers: one lever per shaft on the shared order
// scale, stepped by ahead and astern buttons, optionally coupled. Each shaft's revolutions
// ramp toward the table value of its order; the ship reads `rpm` every physics step.
//
// Five pans carry one of these each, set up differently: one to four levers with order texts,
// or the historic pan with turning handles and propeller dials.

#include <array>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "game/bridge/BridgeCommon.h"
#include "math/Types.h"

namespace dm {

class AudioSource;
namespace ui {
class Image;
class Rect;
class Text;
}  // namespace ui

class DoubleTelegr : public Component {
public:
    static constexpr float kRpmRate = 10;         // rpm per second of game time
    static constexpr float kRpmTolerance = 1;     // a shaft this close to its order rests
    static constexpr float kEnginePitchPerRpm = 0.007f;
    static constexpr int kLinerRuleExemptShip = 13;  // the one four-screw ship whose wings go astern
    static constexpr int kMasterLever = 2;           // historic pan and four-shaft liner rule

    std::array<std::string, bridge::kOrderCount> telegraphText;
    std::array<float, bridge::kOrderCount> rpmSet{};
    bool isPressed = false;
    bool isRpmChanging = false;
    bool isLock = false;
    bool isOld = false;
    bool isMaure = false;
    std::vector<Ref<ui::Text>> tlgText;
    int propNum = 1;
    std::vector<int> modeID;
    std::vector<int> rotMatrix;
    Ref<AudioSource> ring;
    Ref<AudioSource> dieselEngine;
    std::vector<Ref<ui::Image>> border;
    std::vector<Ref<ui::Image>> oldTlgSides;
    std::vector<float> rpm;
    std::vector<float> absRpm;
    Ref<GameObject> lockLine;
    std::vector<Ref<ui::Rect>> oldTlg;
    std::vector<Ref<GameObject>> handle;
    std::vector<Ref<ui::Image>> tlgProp;
    Vec2 unlockPos{0, 0};
    std::string telegFull;

    void DoubleTlgAhd(int propID) { Press(propID, +1); }
    void DoubleTlgAst(int propID) { Press(propID, -1); }
    void Off() { isPressed = false; }
    void TlgLock();
    void TlgHide(bool hide);
    void ModeChange(int propID);
    void Fault();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Press(int propID, int direction);
    Routine TlgChange(int propID, int isAhd);
    Routine RpmChange();
    bool ValidShaft(int propID) const { return propID >= 0 && propID < propNum; }
    int MasterLever() const;
    void ShowOrder(int propID);
    void StartRpmChange();

    // The stepping routines of the press being held; a new press replaces them.
    std::vector<RoutineHandle> stepping_;
    RoutineHandle ramp_;
};

}  // namespace dm
