// The pod console: a steering dial for each pod, which the player turns by pointing, with the
// power order of each pod between them and the coupling in the middle.

#include <string>

#include "content/panels/BridgePanels.h"
#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/bridge/Azipod.h"
#include "game/bridge/BridgeCommon.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/PointerEvents.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm::content {

namespace {

using namespace panel;

// Narrow enough to leave the view button its place on the left (the ship's set-up moves it to
// 320 left of centre for pod ships) and the map its place on the right.
constexpr Vec2 kPanSize{520, 190};
constexpr Vec2 kPanPosition{0, 10};
constexpr float kDialDiameter = 164;
// Each dial reaches from 170 - 82 = 88 to 252 units off centre, inside the console's half width of
// 260 and clear of the power buttons, which end at 50 + 30 = 80. Changing one of these numbers
// means rechecking the others.
constexpr float kDialX = 170;
constexpr float kDialCentreY = 92;
constexpr float kPowerX = 50;
constexpr Vec2 kPowerButtonSize{60, 38};
constexpr Color kOrderYellow{1, 0.85f, 0.1f, 1};
constexpr Color kPodColor{0.6f, 0.7f, 0.8f, 1};

// Lays out pod `i`, 0 to the left of centre and 1 to the right, and stores its dial, pointer, pod
// and power text in slot `i` of the component's arrays. The handlers keep `i` by value because
// they run after this call has returned, and are subscribed with `pods` as their owner.
void BuildPod(World& world, Azipod& pods, ui::Rect& root, int i) {
    const std::string id = std::to_string(i);
    const float side = i == 0 ? -1.f : 1.f;

    ui::Rect& dial = Widget(world, "AzipodPan" + id, root, {kDialDiameter, kDialDiameter},
                            {side * kDialX, kDialCentreY}, kBottomCentre, kCentre);
    Picture(dial, "pod_dial", kFace);
    pods.azipodPan[i] = dial;
    auto& steer = dial.gameObject().AddComponent<ui::PointerEvents>();
    // A press and a drag end in the same call with the pointer's position, so a single tap sets an
    // order just as a drag does.
    steer.onPointerDown.Subscribe(pods, [&pods, i](const ui::PointerEventData& e) {
        pods.AzipodSet(i, e.position);
    });
    steer.onDrag.Subscribe(pods, [&pods, i](const ui::PointerEventData& e) {
        pods.AzipodSet(i, e.position);
    });

    const float neutral = pods.NeutralAngle();
    // The order pointer: a marker on the rim, turned with its full-size base.
    ui::Rect& order = Widget(world, "TriangleBase" + id, dial, {kDialDiameter, kDialDiameter}, {0, 0});
    // Hung from the top edge of the base, the marker is carried round the rim when the base turns
    // about its centre; turning the marker itself would not move it along the rim. Its picture
    // ignores the pointer, so it does not take presses meant for the dial.
    ui::Rect& marker = Widget(world, "Triangle" + id, order, {18, 16}, {0, 0}, kTopCentre, kTopCentre);
    Picture(marker, "order_triangle", kOrderYellow, false);
    bridge::SetScreenAngle(order.gameObject(), neutral);
    pods.triangleBase[i] = order;

    ui::Rect& pod = Widget(world, "Propeller" + id, dial, {40, 120}, {0, 0});
    Picture(pod, "pod", kPodColor, false);
    bridge::SetScreenAngle(pod.gameObject(), neutral);
    pods.propeller[i] = pod;

    ui::Button& zero = PushButton(world, "ZeroButton" + id, dial, {44, 44}, {0, 0}, "0", 18);
    OnClick(zero, pods, [&pods, i] { pods.AzipodZeroSet(i); });

    const float x = side * kPowerX;
    ui::Button& plus = PushButton(world, "Plus" + id, root, kPowerButtonSize, {x, 140}, "+", 24,
                                  kBottomCentre);
    // `Off` takes no pod number, so the same release call serves both pods' buttons.
    OnHold(plus, pods, [&pods, i] { pods.AzipodPlus(i); }, [&pods] { pods.Off(); });
    ui::Button& minus = PushButton(world, "Minus" + id, root, kPowerButtonSize, {x, 40}, "-", 24,
                                   kBottomCentre);
    OnHold(minus, pods, [&pods, i] { pods.AzipodMinus(i); }, [&pods] { pods.Off(); });
    pods.azipodText[i] = Label(world, "PitchText" + id, root, {70, 32}, {x, 92}, "0%", 22,
                               bridge::SignColor(0), kBottomCentre);
}

}  // namespace

GameObject& BuildAzipodPan(World& world, ui::Rect& parent, bool pushAzipod) {
    World::CreationBatch batch(world);
    ui::Rect& root = PanelRoot(world, pushAzipod ? "PushAzipodPan" : "AzipodPan", parent,
                               kPanSize, kPanPosition, false);
    Picture(root, "console", kConsole);
    GameObject& rootObject = root.gameObject();
    auto& pods = rootObject.AddComponent<Azipod>();
    // Set before the pods are built, since `BuildPod` already asks this component for its neutral
    // angle.
    pods.pushAzipod = pushAzipod;
    pods.hydraulic = Sound(rootObject, "hydraulic", true);
    pods.ring = Sound(rootObject, "telegraph_bell", false);
    pods.azipodEngine = Sound(rootObject, "pod_motor", true, true);
    pods.azipodEngine->pitch = 0;

    for (int i = 0; i < Azipod::kPods; ++i) BuildPod(world, pods, root, i);

    ui::Rect& bar = Widget(world, "LockLine", root, {2 * kPowerX, 6}, {0, kDialCentreY}, kBottomCentre);
    Picture(bar, "lock_bar", kLockBar, false);
    // Takes its first state from `isLock`, so bar and coupling agree when the panel is first
    // shown.
    bar.gameObject().SetActive(pods.isLock);
    pods.lockLine = bar.gameObject();
    // Centred at 190 + 8 = 198, the 28-unit button spans 184 to 212 and straddles the console's
    // top edge.
    ui::Button& lock = PushButton(world, "Lock", root, {80, 28}, {0, kPanSize.y + 8}, "LOCK", 14,
                                  kBottomCentre);
    OnClick(lock, pods, [&pods] { pods.Lock(); });
    return rootObject;
}

}  // namespace dm::content
