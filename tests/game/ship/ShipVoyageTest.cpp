// A real ship from the templates, on the sea scene with its console, driven by its controls.

#include <gtest/gtest.h>

#include "content/SeaScene.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "game/bridge/DoubleTelegr.h"
#include "game/bridge/Rudder.h"
#include "game/ship/ShipNew.h"
#include "math/Angles.h"
#include "physics/Rigidbody.h"
#include "support/HeadlessWorld.h"
#include "ui/EventSystem.h"
#include "ui/Rect.h"

namespace dm::test {
namespace {

constexpr int kMarlin = 3;  // twin-screw yacht on the two-lever pan

float Heading(const ShipNew& s) { return s.transform().eulerAngles().y; }
float Speed(const ShipNew& s) {
    return glm::dot(s.shipRigid->velocity(), s.transform().forward());
}

TEST(ShipVoyage, FullAheadGainsSpeedHoldsCourseAndTurnsToPortOnPortHelm) {
    HeadlessWorld h;
    content::SeaScene scene(h.world, kMarlin);
    ShipNew& ship = *scene.ship;
    ASSERT_EQ(ship.shipType, ShipNew::ShipType::FixPod);
    h.Frames(2);
    DoubleTelegr* telegraph = ship.doubleTelegr.get();
    ASSERT_NE(telegraph, nullptr);

    // Hold both levers' ahead buttons until they reach full ahead.
    for (int lever = 0; lever < telegraph->propNum; ++lever) {
        telegraph->DoubleTlgAhd(lever);
        h.Seconds(0.5f);
        telegraph->Off();
        EXPECT_EQ(telegraph->modeID[static_cast<std::size_t>(lever)], 8);
    }

    const float startHeading = Heading(ship);
    float lastSpeed = 0;
    for (int tenSeconds = 0; tenSeconds < 6; ++tenSeconds) {
        h.Seconds(10);
        const float speed = Speed(ship);
        EXPECT_GT(speed, lastSpeed) << "after " << (tenSeconds + 1) * 10 << " s";
        lastSpeed = speed;
    }
    EXPECT_NEAR(math::DeltaAngle(startHeading, Heading(ship)), 0, 2);
    EXPECT_GT(ship.transform().position().z, 100);

    // Full port helm, pressed at the steering panel's left edge.
    Rudder* helm = h.world.FindObjectOfType<Rudder>();
    ASSERT_NE(helm, nullptr);
    ui::Rect& pan = *helm->steeringPan;
    const Vec2 port = pan.LocalToScreenPoint({-pan.size().x / 2 + 1, 0});
    auto* events = h.world.Service<ui::EventSystem>();
    events->PointerDown(0, port);
    events->PointerUp(0, port);
    h.Seconds(20);
    EXPECT_GT(helm->rudderAngle, 85);
    EXPECT_LT(math::DeltaAngle(startHeading, Heading(ship)), -20);  // swung to port
}

}  // namespace
}  // namespace dm::test
