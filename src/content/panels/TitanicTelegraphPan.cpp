// The liner's engine telegraph console: port and starboard handle telegraphs joined by the
// coupling bar, and the turbine switch with its lamp beside them.

#include <string>

#include "content/panels/BridgePanels.h"
#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/bridge/TitanicTelegraph.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Rect.h"

namespace dm::content {

namespace {

using namespace panel;

constexpr Vec2 kPanSize{400, 200};
constexpr Vec2 kPanPosition{-175, 20};
constexpr Vec2 kAssembly{124, 166};
// Assemblies are 124 wide and stand 130 apart, which leaves 6 units between neighbours. Three of
// them take 2 × 130 + 124 = 384 of the console's 400 units.
constexpr float kAssemblyPitch = 130;
constexpr Vec2 kHandleSize{10, 44};
constexpr Vec2 kHandleAt{0, 8};  // from the assembly's centre
constexpr Vec2 kDialSize{30, 30};
constexpr Vec2 kDialAt{0, -30};

// Reciprocating engines and the turbine, by order: the turbine runs on the two top orders.
constexpr std::array<float, bridge::kOrderCount> kLinerRpm = {-70, -50, -30, -15, 0,
                                                              20,  40,  60,  80};

ui::Image& Dial(World& world, std::string name, ui::Rect& assembly, Vec2 at) {
    ui::Rect& r = Widget(world, std::move(name), assembly, kDialSize, at);
    return Picture(r, "propeller_dial", bridge::DialTint(0), false);
}

GameObject& Handle(World& world, std::string name, ui::Rect& assembly, float degrees) {
    // The pivot is a tenth of the way up the handle, 4.4 of its 44 units, and it is the pivot, not
    // the middle, that lands on kHandleAt. The handle therefore swings about the hub with a short
    // tail below it.
    ui::Rect& r = Widget(world, std::move(name), assembly, kHandleSize, kHandleAt, kCentre,
                         {0.5f, 0.1f});
    Picture(r, "liner_handle", kBrass, false);
    bridge::SetScreenAngle(r.gameObject(), degrees);
    return r.gameObject();
}

// Builds one shaft's telegraph and files its handle and dial in the component under side. The x
// offset is (side - 1) × 130, so side 0 lands at -130 and side 1 at 0, which leaves +130 for the
// turbine switch.
ui::Rect& EngineTelegraph(World& world, TitanicTelegraph& t, ui::Rect& root, int side) {
    const std::string id = std::to_string(side);
    ui::Rect& a = Widget(world, side == TitanicTelegraph::kPort ? "PortTelegraph" : "StbdTelegraph",
                         root, kAssembly, {(static_cast<float>(side) - 1) * kAssemblyPitch, 0},
                         kBottomCentre, kBottomCentre);
    Picture(a, "liner_face", kFace);
    ui::Button& ahead = PushButton(world, "Ahead" + id, a, {110, 28}, {0, -4}, "AHEAD", 15,
                                   kTopCentre, kTopCentre);
    // The press gives the order and the release calls Off. side is captured by value because the
    // callbacks run after this function has returned, while t refers to the component itself.
    OnHold(ahead, t, [&t, side] { t.DoubleTlgAhd(side); }, [&t] { t.Off(); });
    ui::Button& astern = PushButton(world, "Astern" + id, a, {110, 28}, {0, 4}, "ASTERN", 15,
                                    kBottomCentre, kBottomCentre);
    OnHold(astern, t, [&t, side] { t.DoubleTlgAst(side); }, [&t] { t.Off(); });
    t.handle[side] = Handle(world, "Handle" + id, a, bridge::HandleAngle(bridge::kStop));
    t.propeller[side] = Dial(world, "Propeller" + id, a, kDialAt);
    return a;
}

}  // namespace

// The table rises from astern to ahead, so its last entry is the ahead limit, 80, and its first
// the astern limit, -70. Reordering the table would break this.
OrderRange LinerTelegraphRange() { return {kLinerRpm.back(), kLinerRpm.front()}; }

GameObject& BuildTitanicTelegraphPan(World& world, ui::Rect& parent) {
    World::CreationBatch batch(world);
    ui::Rect& root = PanelRoot(world, "TitanicTelegraphPan", parent, kPanSize, kPanPosition, false);
    GameObject& rootObject = root.gameObject();
    auto& t = rootObject.AddComponent<TitanicTelegraph>();
    // These values come before the widgets because some are read back below: isLock decides
    // whether the bar shows, turbineAuto picks the switch's angle, and turbineLampOff is the
    // lamp's first picture.
    t.rpmSet = kLinerRpm;
    t.isLock = true;
    t.turbineAuto = true;
    t.turbineLampOff = "lamp_off";
    t.turbineLampOn = "lamp_on";
    t.ring = Sound(rootObject, "telegraph_bell", false);
    for (int i = 0; i < TitanicTelegraph::kEntries; ++i) {
        t.engineAudio[i] = Sound(rootObject, "steam_engine", true, true);
        // Pitch zero matches the handles at stop and the dials tinted for 0 rpm.
        t.engineAudio[i]->pitch = 0;
    }

    EngineTelegraph(world, t, root, TitanicTelegraph::kPort);
    ui::Rect& stbd = EngineTelegraph(world, t, root, TitanicTelegraph::kStbd);
    t.stbdTelegraph = stbd.gameObject();
    // The coupling bar joins the two hubs; it belongs to the starboard telegraph, so a
    // one-shaft ship that hides that handle hides the bar with it.
    ui::Rect& bar = Widget(world, "LockLine", stbd, {kAssemblyPitch, 6},
                           {-kAssemblyPitch / 2, kAssembly.y / 2 + kHandleAt.y - 3},
                           kBottomCentre, kBottomCentre);
    // The bar is 130 long and centred 65 left of the starboard hub, so it reaches from hub to hub.
    // Its bottom edge is at 83 + 8 - 3 = 88, which puts the middle of its 6 units at 91, the
    // height of the handle pivots.
    Picture(bar, "lock_bar", kLockBar, false);
    bar.gameObject().SetActive(t.isLock);
    t.lockLine = bar.gameObject();

    ui::Button& lock = PushButton(world, "LockObj", root, {84, 26}, {-kAssemblyPitch / 2, 170},
                                  "LOCK", 14, kBottomCentre, kBottomCentre);
    OnClick(lock, t, [&t] { t.TlgLock(); });
    t.lockObj = lock.gameObject();

    ui::Rect& turbine = Widget(world, "TurbineSwitch", root, kAssembly, {kAssemblyPitch, 0},
                               kBottomCentre, kBottomCentre);
    Picture(turbine, "liner_face", kFace);
    // The button is on the assembly itself, so the whole face works the switch, not just its
    // handle.
    OnClick(turbine.gameObject().AddComponent<ui::Button>(), t, [&t] { t.TurbineSwitch(); });
    t.turbineSwitch = turbine.gameObject();
    // The turbine fills the entry after the two shafts, but its handle has just two positions, on
    // and off, instead of the angles of the orders.
    t.handle[TitanicTelegraph::kTurbine] =
        Handle(world, "Handle2", turbine,
               t.turbineAuto ? TitanicTelegraph::kSwitchOnAngle : TitanicTelegraph::kSwitchOffAngle);
    ui::Rect& lamp = Widget(world, "TurbineLamp", turbine, {28, 28}, {0, -8}, kTopCentre,
                            kTopCentre);
    t.turbineLamp = Picture(lamp, t.turbineLampOff, Color{1, 1, 1, 1}, false);
    t.propeller[TitanicTelegraph::kTurbine] = Dial(world, "Propeller2", turbine, kDialAt);
    Label(world, "TurbineCaption", turbine, {110, 20}, {0, 14}, "TURBINE", 14, kCaption,
          kBottomCentre);
    return rootObject;
}

}  // namespace dm::content
