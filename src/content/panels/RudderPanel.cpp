// The helm console: a half dial the player drags the lever round, with a gauge each side
// showing how far the rudder actually stands over.

#include "content/panels/BridgePanels.h"
#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/bridge/Rudder.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/PointerEvents.h"
#include "ui/Rect.h"

namespace dm::content {

namespace {

using namespace panel;

constexpr float kHubHeight = 38;              // the lever's hub, above the panel's bottom edge
constexpr Vec2 kDialSize{250, 128};           // the half dial above the hub
constexpr float kGaugeDiameter = 236;
constexpr Color kPortRed{0.9f, 0.15f, 0.12f, 0.7f};
constexpr Color kStbdGreen{0.15f, 0.85f, 0.3f, 0.7f};
constexpr Color kLeverColor{0.95f, 0.85f, 0.4f, 1};

ui::Image& Gauge(World& world, std::string name, ui::Rect& dial, Color color, bool clockwise) {
    ui::Rect& r = Widget(world, std::move(name), dial, {kGaugeDiameter, kGaugeDiameter}, {0, 0},
                         kBottomCentre, kCentre);
    ui::Image& gauge = Picture(r, "helm_gauge", color, false);
    gauge.type = ui::ImageType::Filled;
    gauge.fillMethod = ui::FillMethod::Radial360;
    // Both gauges grow from amidships (the top): port toward the left, starboard the right.
    gauge.fillOrigin = ui::FillOrigin::Top;
    gauge.fillClockwise = clockwise;
    gauge.SetFillAmount(0);
    return gauge;
}

}  // namespace

GameObject& BuildRudderPanel(World& world, ui::Rect& parent) {
    World::CreationBatch batch(world);
    ui::Rect& root = PanelRoot(world, "RudderPan", parent, kRudderPanSize, kRudderPanHome, true);
    Picture(root, "console", kConsole);
    Rudder& rudder = root.gameObject().AddComponent<Rudder>();

    ui::Rect& dial = Widget(world, "SteeringPan", root, kDialSize, {0, kHubHeight}, kBottomCentre,
                            kBottomCentre);
    Picture(dial, "helm_dial", kFace);
    rudder.steeringPan = dial;
    rudder.steeringPort = Gauge(world, "SteeringPort", dial, kPortRed, false);
    rudder.steeringStbd = Gauge(world, "SteeringStbd", dial, kStbdGreen, true);

    ui::Rect& lever = Widget(world, "RudderLever", dial, {10, kDialSize.y - 8}, {0, 0},
                             kBottomCentre, kBottomCentre);
    Picture(lever, "helm_lever", kLeverColor, false);
    rudder.rudderLever = lever;

    Label(world, "PortLabel", dial, {60, 20}, {-92, 14}, "PORT", 14, kPortRed, kBottomCentre);
    Label(world, "StbdLabel", dial, {60, 20}, {92, 14}, "STBD", 14, kStbdGreen, kBottomCentre);

    // The finger steers wherever it goes once it has taken the dial, below the hub included.
    auto& steer = dial.gameObject().AddComponent<ui::PointerEvents>();
    steer.onPointerDown.Subscribe(rudder, [&rudder](const ui::PointerEventData& e) {
        rudder.RudderSet(e.position);
    });
    steer.onDrag.Subscribe(rudder, [&rudder](const ui::PointerEventData& e) {
        rudder.RudderSet(e.position);
    });

    ui::Button& zero = PushButton(world, "RudderZero", root, {96, 28}, {0, 4}, "MIDSHIPS", 14,
                                  kBottomCentre, kBottomCentre);
    OnClick(zero, rudder, [&rudder] { rudder.RudderZero(); });

    rudder.hydraulic = Sound(root.gameObject(), "hydraulic", true);
    return root.gameObject();
}

}  // namespace dm::content
