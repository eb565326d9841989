/*
 * Builds the traffic pieces and hands them to the registry in two forms. The gauge and the horn
 * exist as soon as WireTraffic returns, one of each for the registry, while the explosion and the
 * line are templates that make a new object each time they are instantiated. The gauge and the
 * objects the templates make start inactive.
 */
#include "content/TrafficPieces.h"

#include "audio/AudioSource.h"
#include "content/HazardTemplates.h"
#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/state/ObjContainer.h"
#include "render/LineRenderer.h"
#include "render/ParticleSystem.h"
#include "ui/Image.h"
#include "ui/Rect.h"

namespace dm::content {

namespace {

constexpr Vec2 kGaugeSize{90, 12};
constexpr float kGaugeBorder = 2;
constexpr Color kGaugeBack{0.05f, 0.05f, 0.06f, 0.8f};
constexpr Color kGaugeFill{0.9f, 0.15f, 0.1f, 0.95f};
constexpr const char* kGaugeFillName = "Fill";  // the name the flooding looks the bar up by
constexpr const char* kTrafficHorn = "traffic_horn";
constexpr const char* kExplosionSound = "ship_explosion";
constexpr float kLineWidth = 1.5f;

// Anchored at the canvas's bottom-left corner with its pivot in the middle, so a position given to
// the gauge is that of its centre.
ui::Rect& BuildGauge(World& world, ui::Rect& canvas) {
    ui::Rect& gauge =
        panel::Widget(world, "ActiveDamageGauge", canvas, kGaugeSize, {0, 0}, {0, 0}, {0.5f, 0.5f});
    panel::Picture(gauge, "", kGaugeBack, false);
    ui::Rect& fill = ui::CreateWidget(world, kGaugeFillName, &gauge);
    // Stretched over the bar inside its border; the gauge's slider moves its right edge.
    fill.SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the size is relative to the parent: the border comes off both sides,
    // leaving 86 by 8 of the 90 by 12 gauge.
    fill.sizeDelta = {-2 * kGaugeBorder, -2 * kGaugeBorder};
    panel::Picture(fill, "", kGaugeFill, false);
    gauge.gameObject().SetActive(false);
    return gauge;
}

}  // namespace

Template ShipExplosionTemplate() {
    return Template("ShipExplosion", [](World& w) -> GameObject& {
        GameObject& blast = w.CreateObject("ShipExplosion");
        AddPlume(w, blast, {"FireBall", 600, 18, 1.4f, 9, 60, {1, 0.5f, 0.1f, 1}, {0, 2, 0}});
        AddPlume(w, blast,
                 {"Debris", 200, 30, 2.5f, 1.5f, 40, {0.25f, 0.2f, 0.18f, 1}, {0, -9.81f, 0}});
        AddPlume(w, blast,
                 {"BlackSmoke", 120, 6, 12, 16, 30, {0.12f, 0.11f, 0.1f, 0.8f}, {0, 1.2f, 0}});
        AudioSource& bang = panel::Sound(blast, kExplosionSound, false, true);
        bang.volume = 1;
        blast.SetActive(false);  // the one who sets it off switches it on
        return blast;
    });
}

Template TestLineTemplate() {
    return Template("TestLine", [](World& w) -> GameObject& {
        GameObject& o = w.CreateObject("TestLine");
        LineRenderer& line = o.AddComponent<LineRenderer>();
        line.startWidth = kLineWidth;
        line.endWidth = kLineWidth;
        // Corners are given in world coordinates, so the line does not move with the object that
        // holds it.
        line.useWorldSpace = true;
        o.SetActive(false);  // a diagnostic: its corners are kept, it is not drawn
        return o;
    });
}

void WireTraffic(World& world, ObjContainer& registry, ui::Rect& canvas) {
    registry.activeDamageSlider = &BuildGauge(world, canvas).gameObject();
    registry.shipExplosion = ShipExplosionTemplate();
    registry.testLine = TestLineTemplate();
    // The horn sits on the registry's own object, so it lives no longer than the registry's object
    // does.
    registry.horn = &panel::Sound(registry.gameObject(), kTrafficHorn, false);
}

}  // namespace dm::content
