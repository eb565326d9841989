// The lever-telegraph consoles of ships with fixed propellers: one to four levers with order
// readouts, and the historic pan with brass handles and turning propeller dials.

#include <array>
#include <string>

#include "content/panels/BridgePanels.h"
#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/bridge/DoubleTelegr.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm::content {

namespace {

using namespace panel;
using Orders = std::array<float, bridge::kOrderCount>;

// Two-line names keep every order inside a lever's readout; the "DEAD SLOW" pair is what the
// smaller font is for.
const std::array<std::string, bridge::kOrderCount> kOrderNames = {
    "FULL\nASTERN", "HALF\nASTERN", "SLOW\nASTERN", "DEAD SLOW\nASTERN", "STOP",
    "DEAD SLOW\nAHEAD", "SLOW\nAHEAD", "HALF\nAHEAD", "FULL\nAHEAD"};

// Shaft revolutions by order: astern never quite reaches the ahead power of the same step.
struct LeverPanLayout {
    const char* name;
    int levers;
    Vec2 position;
    bool startLocked;
    // Runs from full astern to full ahead with stop, 0, at index 4, the same order as
    // `kOrderNames`; `LeverPanRange` relies on the two ends.
    Orders rpm;
    float scale = 1;  // the four levers drawn a little smaller, to fit between helm and map
};

// Indexed by the value of `LeverPan`, so the rows must stay in the enum's order.
constexpr LeverPanLayout kLayouts[] = {
    {"TelegraphSingle", 1, {-230, 20}, false, {-90, -70, -45, -25, 0, 25, 45, 70, 100}},
    {"TelegraphDouble", 2, {-300, 20}, false, {-85, -65, -45, -25, 0, 25, 50, 75, 100}},
    {"TelegraphThree", 3, {-210, 20}, false, {-80, -60, -40, -20, 0, 25, 50, 75, 100}},
    {"TelegraphFour", 4, {100, 20}, false, {-80, -60, -40, -20, 0, 20, 45, 70, 95}, 0.9f},
    // Slow steam engines; only the inner pair of its four screws goes astern.
    {"TelegraphOld", 4, {-220, 10}, true, {-60, -45, -30, -15, 0, 20, 40, 60, 80}},
};

// Text pans.
constexpr float kLeverPitch = 128;
// The step buttons at top and bottom take 4 + 34 = 38 units each, which leaves 160 - 76 = 84 for
// the 72-unit readout, 6 spare above and below.
constexpr Vec2 kLeverSize{124, 160};
constexpr Vec2 kStepButton{112, 34};
constexpr Vec2 kReadout{118, 72};
// Holds the bar at 162 to 168 and the lock button at 169 to 195, within the 160 + 36 = 196 units
// of a pan with several levers.
constexpr float kLockRow = 36;

// Historic pan.
constexpr float kOldLeverPitch = 96;
constexpr Vec2 kOldLeverSize{90, 120};
constexpr Vec2 kOldPanSize{440, 124};
constexpr float kSidePlateX = 206;
constexpr Vec2 kSidePlateSize{44, 116};
// The inner shafts turn outward, the wings inward, as the dials show them seen from astern.
constexpr std::array<int, 4> kOldDialSense = {-1, -1, 1, 1};

// Gives the root its control component with one entry per shaft in `modeID`, `rpm` and
// `rotMatrix`: stopped, no revolutions, turning sense 1. It must run before the levers and lock
// are built, since they use the component.
DoubleTelegr& AddTelegraph(GameObject& root, const LeverPanLayout& layout) {
    auto& t = root.AddComponent<DoubleTelegr>();
    t.telegraphText = kOrderNames;
    t.rpmSet = layout.rpm;
    t.propNum = layout.levers;
    t.isLock = layout.startLocked;
    t.modeID.assign(layout.levers, bridge::kStop);
    t.rpm.assign(layout.levers, 0.f);
    t.rotMatrix.assign(layout.levers, 1);
    t.ring = Sound(root, "telegraph_bell", false);
    t.dieselEngine = Sound(root, "diesel_engine", true, true);
    t.dieselEngine->pitch = 0;
    return t;
}

// Puts the step buttons on a lever for either kind of pan. Each pivot lies on the edge it is
// anchored to, so -4 and 4 are plain margins from the lever's top and bottom. `shaft` is captured
// by value because the handlers outlive this call.
void WireSteps(World& world, DoubleTelegr& t, ui::Rect& lever, int shaft, Vec2 size, int fontSize) {
    const std::string n = std::to_string(shaft);
    ui::Button& ahead = PushButton(world, "Ahead" + n, lever, size, {0, -4}, "AHEAD", fontSize,
                                   kTopCentre, kTopCentre);
    OnHold(ahead, t, [&t, shaft] { t.DoubleTlgAhd(shaft); }, [&t] { t.Off(); });
    ui::Button& astern = PushButton(world, "Astern" + n, lever, size, {0, 4}, "ASTERN", fontSize,
                                    kBottomCentre, kBottomCentre);
    OnHold(astern, t, [&t, shaft] { t.DoubleTlgAst(shaft); }, [&t] { t.Off(); });
}

// Reads `t.isLock` for the bar's first state, so the component's start values must be in place.
// Bar and button are anchored and pivoted at the bottom centre, so both heights are measured up
// from the pan's bottom edge.
void AddLock(World& world, DoubleTelegr& t, ui::Rect& root, Vec2 barSize, Vec2 barAt,
             Vec2 buttonSize, Vec2 buttonAt, int fontSize) {
    ui::Rect& bar = Widget(world, "LockLine", root, barSize, barAt, kBottomCentre, kBottomCentre);
    Picture(bar, "lock_bar", kLockBar, false);
    bar.gameObject().SetActive(t.isLock);
    t.lockLine = bar.gameObject();
    ui::Button& lock = PushButton(world, "Lock", root, buttonSize, buttonAt, "LOCK", fontSize,
                                  kBottomCentre, kBottomCentre);
    OnClick(lock, t, [&t] { t.TlgLock(); });
}

GameObject& BuildTextPan(World& world, ui::Rect& parent, const LeverPanLayout& layout) {
    const int n = layout.levers;
    const float width = kLeverPitch * static_cast<float>(n);
    const float height = kLeverSize.y + (n > 1 ? kLockRow : 0.f);
    ui::Rect& root = PanelRoot(world, layout.name, parent, {width, height}, layout.position, false);
    // Scales the whole pan with its buttons and text: the four-lever pan is laid out 512 by 196
    // and drawn about 461 by 176.
    root.transform().localScale = {layout.scale, layout.scale, 1};
    DoubleTelegr& t = AddTelegraph(root.gameObject(), layout);

    for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(i);
        // Centres the row on the root: three levers stand at -128, 0 and 128, two at -64 and 64.
        // The division is done in floats, since an integer one would shift even counts by half a
        // pitch.
        const float x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * kLeverPitch;
        ui::Rect& lever = Widget(world, "Lever" + id, root, kLeverSize, {x, 0}, kBottomCentre,
                                 kBottomCentre);
        Picture(lever, "lever_back", kConsole);
        WireSteps(world, t, lever, i, kStepButton, 16);

        ui::Rect& frame = Widget(world, "Border" + id, lever, kReadout, {0, 0});
        ui::Image& border = Picture(frame, "order_frame", bridge::OrderColor(bridge::kStop), false);
        ui::Text& text = Label(world, "Order" + id, frame, kReadout - Vec2{6, 6}, {0, 0},
                               kOrderNames[bridge::kStop], bridge::OrderFontSize(bridge::kStop),
                               bridge::OrderColor(bridge::kStop));
        // Appended in loop order, so the index in both lists is the shaft number the step buttons
        // pass on.
        t.border.emplace_back(border);
        t.tlgText.emplace_back(text);
    }
    // A single lever has nothing to couple with and gets no lock, so `lockLine` is not set here
    // for that pan.
    if (n > 1) {
        AddLock(world, t, root, {width - 20, 6}, {0, kLeverSize.y + 2}, {96, 26},
                {0, kLeverSize.y + 9}, 14);
    }
    return root.gameObject();
}

// The fixed sizes and the 1.5 in the lever spacing suit exactly four levers, which stand at -144,
// -48, 48 and 144. This pan fills `oldTlg`, `handle` and `tlgProp` instead of the `border` and
// `tlgText` lists of the text pans.
GameObject& BuildOldPan(World& world, ui::Rect& parent, const LeverPanLayout& layout) {
    ui::Rect& root = PanelRoot(world, layout.name, parent, kOldPanSize, layout.position, false);
    Picture(root, "old_console", kConsole);
    DoubleTelegr& t = AddTelegraph(root.gameObject(), layout);
    t.isOld = true;
    t.isMaure = true;
    t.rotMatrix.assign(kOldDialSense.begin(), kOldDialSense.end());
    t.telegFull = "old_side_full";

    for (int i = 0; i < layout.levers; ++i) {
        const std::string id = std::to_string(i);
        const float x = (static_cast<float>(i) - 1.5f) * kOldLeverPitch;
        ui::Rect& lever = Widget(world, "OldTlg" + id, root, kOldLeverSize, {x, 2}, kBottomCentre,
                                 kBottomCentre);
        Picture(lever, "old_lever_back", kBrass);
        WireSteps(world, t, lever, i, {82, 24}, 13);

        // The pivot sits a tenth of the way up, 3 of 30 units, and lies on the lever's centre, so
        // the handle swings about a point near its foot.
        ui::Rect& hub = Widget(world, "Handle" + id, lever, {8, 30}, {0, 0}, kCentre, {0.5f, 0.1f});
        Picture(hub, "old_handle", kFace, false);
        ui::Rect& dial = Widget(world, "TlgProp" + id, lever, {26, 26}, {0, -20});
        ui::Image& prop = Picture(dial, "propeller_dial", bridge::DialTint(0), false);

        t.oldTlg.emplace_back(lever);
        t.handle.emplace_back(hub.gameObject());
        t.tlgProp.emplace_back(prop);
        // Coupled, only the master lever shows (the pan opens coupled).
        if (t.isLock && i != DoubleTelegr::kMasterLever) lever.gameObject().SetActive(false);
    }
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -kSidePlateX : kSidePlateX;
        ui::Rect& plate = Widget(world, "OldTlgSide" + std::to_string(side), root, kSidePlateSize,
                                 {x, 4}, kBottomCentre, kBottomCentre);
        t.oldTlgSides.emplace_back(Picture(plate, "old_side", kBrass));
    }
    // The lock sits on the starboard plate, next to the master lever's coupled place.
    AddLock(world, t, root, {kOldLeverPitch * 4 - 12, 4}, {0, kOldPanSize.y - 6}, {40, 40},
            {kSidePlateX, 40}, 11);
    return root.gameObject();
}

}  // namespace

GameObject& BuildTelegraphPan(World& world, ui::Rect& parent, LeverPan pan) {
    World::CreationBatch batch(world);
    const LeverPanLayout& layout = kLayouts[static_cast<int>(pan)];
    return pan == LeverPan::Old ? BuildOldPan(world, parent, layout)
                                : BuildTextPan(world, parent, layout);
}

// Reads the ends of the same table the pan is built from, so the range cannot drift from the
// levers' orders; the four-lever pan gives 95 and -80.
OrderRange LeverPanRange(LeverPan pan) {
    const Orders& rpm = kLayouts[static_cast<int>(pan)].rpm;
    return {rpm.back(), rpm.front()};
}

std::vector<Ref<GameObject>> BuildTelegraphPans(World& world, ui::Rect& parent) {
    std::vector<Ref<GameObject>> pans;
    for (int i = 0; i < kLeverPanCount; ++i) {
        // Building in enum order makes a pan's place in the list equal to its `LeverPan` value.
        pans.emplace_back(BuildTelegraphPan(world, parent, static_cast<LeverPan>(i)));
    }
    return pans;
}

}  // namespace dm::content
