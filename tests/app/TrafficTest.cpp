// Traffic ships in the levels as the program loads them: the spiral's routes go round its
// islands, the ships sail them and stay afloat, the sandbox's sailing ships sail and its
// moored ones lie still, far ships slide flat and near ones float, a hit ship is throttled and
// goes down even far off, and the horn sounds once per approach.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/levelgen/ProcIsland.h"
#include "game/ship/ShipNew.h"
#include "game/state/ObjContainer.h"
#include "game/state/SaveSand.h"
#include "game/traffic/ActiveShip.h"
#include "nav/NavMeshPath.h"
#include "nav/NavMeshSurface.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"
#include "render/ParticleSystem.h"
#include "store/Json.h"
#include "ui/Slider.h"

namespace dm::app {
namespace {

constexpr float kKnots = 1.9438445f;  // per m/s

std::vector<ActiveShip*> Traffic(const World& world) {
    std::vector<ActiveShip*> found;
    for (ActiveShip* a : world.FindObjectsOfType<ActiveShip>()) {
        if (a->enabled()) found.push_back(a);
    }
    return found;
}

float Knots(const ActiveShip& a) {
    return glm::length(a.rig->velocity()) * kKnots;
}

// The player's ship out of the way, so that the traffic is left to itself.
void ParkPlayer(SeaLevel& s, const Vec3& at) {
    Transform& ship = s.ship();
    ship.SetPosition(at);
    if (Rigidbody* body = ship.gameObject().GetComponent<Rigidbody>()) {
        body->SetPosition(at);
        body->SetVelocity({0, 0, 0});
    }
}

TEST(Traffic, TheSpiralsWaterIsChartedRoundItsIslands) {
    SeaLevel s({.level = 20, .traffic = 4});
    s.GameSeconds(1);
    NavMeshSurface* surface = NavMeshSurface::Of(s.world);
    ASSERT_NE(surface, nullptr);
    const std::vector<ProcIsland*> islands = s.world.FindObjectsOfType<ProcIsland>();
    ASSERT_FALSE(islands.empty());
    for (const ProcIsland* island : islands) {
        // A ship bound for an island's summit is brought up at its shore, well off the summit.
        const Vec3 summit = island->transform().position();
        const Vec3 onLand{summit.x, 0, summit.z};
        NavMeshPath path;
        for (float a = 0; a < 6.3f && path.corners.empty(); a += 0.785f) {
            const Vec3 offing = onLand + Vec3{std::sin(a), 0, std::cos(a)} * 1500.f;
            surface->CalculatePath(offing, onLand, kNavAllAreas, path);
        }
        ASSERT_FALSE(path.corners.empty()) << "no open water 1500 m round the island";
        EXPECT_NE(path.status, NavMeshPathStatus::Complete);
        EXPECT_GT(glm::distance(path.corners.back(), onLand), 60.f);
    }
}

TEST(Traffic, SpiralShipsSailAndStayAfloat) {
    SeaLevel s({.level = 20, .traffic = 4});
    const std::vector<ActiveShip*> ships = Traffic(s.world);
    ASSERT_FALSE(ships.empty());
    for (const ActiveShip* a : ships)
        EXPECT_EQ(a->shipType, ActiveShip::ShipType::FreeSail);
    s.GameSeconds(30);
    float fastest = 0;
    for (int second = 30; second < 90; second += 10) {
        for (ActiveShip* a : Traffic(s.world)) {
            fastest = std::max(fastest, Knots(*a));
            if (a->state() != ActiveShip::State::Sinking) {
                EXPECT_GT(a->transform().position().y, -5.f)
                    << a->name() << " at " << second << " s";
            }
        }
        s.GameSeconds(10);
    }
    EXPECT_GT(fastest, 1.f);
}

// A chart with one sailing and one moored ship beside the player's.
std::string SandboxChart() {
    SaveSand chart = SaveSand::NewChart();
    chart.ships = {0,   300,  90, 4, 0,   // sailing north from 600 m north of the gate
                   300, -300, 0,  4, 1};  // moored, 850 m south-east
    return ToJson(chart);
}

TEST(Traffic, TheSandboxsSailingShipSailsAndItsMooredShipLiesStill) {
    const std::string chart = SandboxChart();
    SeaLevel s({.traffic = 0, .sandbox = true, .chart = chart.c_str()});
    ShipNew* sailing = nullptr;
    ShipNew* moored = nullptr;
    for (ShipNew* ship : s.world.FindObjectsOfType<ShipNew>()) {
        if (ship->isActive) sailing = ship;
        if (ship->isStatic) moored = ship;
    }
    ASSERT_NE(sailing, nullptr);
    ASSERT_NE(moored, nullptr);
    const Vec3 sailingFrom = sailing->transform().position();
    const Vec3 mooredAt = moored->transform().position();
    s.GameSeconds(90);
    EXPECT_GE(glm::distance(sailing->transform().position(), sailingFrom), 100.f);
    EXPECT_LT(glm::distance(moored->transform().position(), mooredAt), 5.f);
}

TEST(Traffic, FarShipsSlideFlatAndNearOnesFloat) {
    SeaLevel s({.level = 20, .traffic = 4});
    const std::vector<ActiveShip*> ships = Traffic(s.world);
    ASSERT_FALSE(ships.empty());
    ParkPlayer(s, {9000, 0, 9000});
    s.GameSeconds(3);
    for (ActiveShip* a : ships) {
        EXPECT_FALSE(a->isNear);
        EXPECT_EQ(a->state(), ActiveShip::State::Frozen);
        EXPECT_FLOAT_EQ(a->transform().position().y, 0);
        const Vec3 e = a->transform().eulerAngles();
        EXPECT_NEAR(std::remainder(e.x, 360.f), 0, 0.01f);
        EXPECT_NEAR(std::remainder(e.z, 360.f), 0, 0.01f);
    }
    ActiveShip& first = *ships.front();
    ParkPlayer(s, first.transform().position() + Vec3{400, 0, 0});
    s.GameSeconds(3);
    EXPECT_TRUE(first.isNear);
    EXPECT_EQ(first.rig->constraints(), Freeze::None);
}

// The wake's foam is lost in the distance beyond the floating range: it is not made there.
TEST(Traffic, AFarShipMakesNoWakeFoamANearOneDoes) {
    SeaLevel s({.level = 20, .traffic = 1, .quality = 2});
    const std::vector<ActiveShip*> ships = Traffic(s.world);
    ASSERT_EQ(ships.size(), 1u);
    ActiveShip& a = *ships.front();
    const ShipNew& ship = *a.shipNew;
    ASSERT_FALSE(ship.foamScrew.empty());
    ParkPlayer(s, a.transform().position() + Vec3{400, 0, 0});
    s.GameSeconds(8);
    ASSERT_TRUE(a.isNear);
    EXPECT_FLOAT_EQ(ship.foamScrew.front()->emissionRate, 100);
    ParkPlayer(s, {9000, 0, 9000});
    s.GameSeconds(4);
    ASSERT_FALSE(a.isNear);
    for (const Ref<ParticleSystem>& foam : ship.foamScrew)
        EXPECT_FLOAT_EQ(foam->emissionRate, 0);
    EXPECT_FLOAT_EQ(ship.foamBow->emissionRate, 0);
    ParkPlayer(s, a.transform().position() + Vec3{400, 0, 0});
    s.GameSeconds(5);
    EXPECT_FLOAT_EQ(ship.foamScrew.front()->emissionRate, 100);
    EXPECT_GT(ship.foamBow->emissionRate, 0) << "under way again, the bow wave follows its speed";
}

TEST(Traffic, TheHornSoundsOncePerApproach) {
    SeaLevel s({.level = 20, .traffic = 1});
    const std::vector<ActiveShip*> ships = Traffic(s.world);
    ASSERT_EQ(ships.size(), 1u);
    ActiveShip& a = *ships.front();
    AudioSource* horn = s.world.FindObjectOfType<ObjContainer>()->horn;
    ASSERT_NE(horn, nullptr);
    ASSERT_NE(horn->clip, nullptr);
    EXPECT_GT(horn->clip->length, 1.f);
    ParkPlayer(s, {9000, 0, 9000});
    s.GameSeconds(2);
    horn->Stop();
    EXPECT_FALSE(a.hornNear);

    auto approach = [&] {
        ParkPlayer(s, a.transform().position() + Vec3{200, 0, 0});
        s.GameSeconds(1.5f);
    };
    approach();
    EXPECT_TRUE(a.hornNear);
    EXPECT_TRUE(horn->isPlaying());
    horn->Stop();
    approach();  // still near: no second blast
    EXPECT_FALSE(horn->isPlaying());
    ParkPlayer(s, a.transform().position() + Vec3{600, 0, 0});
    s.GameSeconds(1.5f);
    EXPECT_FALSE(a.hornNear);
    approach();
    EXPECT_TRUE(horn->isPlaying()) << "a new approach sounds it again";
}

// The player's ship rams a traffic ship far from where the player later goes: the hit ship is
// throttled under its gauge, watched from ten times the distance, and once it founders it
// goes down instead of lying frozen on the surface.
TEST(Traffic, AHitShipIsThrottledAndGoesDownEvenFarOff) {
    SeaLevel s({.level = 20, .traffic = 1});
    const std::vector<ActiveShip*> ships = Traffic(s.world);
    ASSERT_EQ(ships.size(), 1u);
    ActiveShip& a = *ships.front();
    ShipNew& hit = *a.shipNew;
    const Ref<GameObject> alive = &a.gameObject();
    const ObjContainer& registry = *s.world.FindObjectOfType<ObjContainer>();
    s.GameSeconds(2);
    const float fullForce = a.maxForce;

    Collision ram;
    ram.gameObject = &s.ship().gameObject();
    ContactPoint contact;
    contact.point = hit.transform().position() + Vec3{0, 0, 10};
    ram.contacts.push_back(contact);
    // The traffic ship stopped dead: a blow that opens a hole of 0.5, whatever the two masses.
    const float massRatio =
        s.ship().gameObject().GetComponent<Rigidbody>()->mass() / hit.shipRigid->mass();
    hit.oldSpeed = {0, 0, 0.5f / (0.03f * massRatio)};
    hit.shipRigid->SetVelocity({0, 0, 0});
    s.ship().gameObject().GetComponent<ShipNew>()->oldSpeed =
        s.ship().gameObject().GetComponent<Rigidbody>()->velocity();
    hit.OnCollisionEnter(ram);
    s.GameSeconds(2);
    ASSERT_TRUE(hit.activeDamageSlider);
    const ui::Slider& gauge = *hit.activeDamageSlider;
    ASSERT_TRUE(gauge.fillRect) << "the gauge's red bar fills with the flooding";
    EXPECT_NEAR(gauge.value(), 5 * hit.sumMass, 1e-4);
    EXPECT_NEAR(gauge.fillRect->anchorMax.x, gauge.normalizedValue(), 1e-4);
    EXPECT_FLOAT_EQ(a.nearSqrDist, 10 * registry.activeFloatDistance);
    EXPECT_LT(a.maxForce, fullForce);
    EXPECT_NEAR(a.maxForce, 0.1f + (fullForce - 0.1f) * std::clamp(1 - 5 * hit.sumMass, 0.f, 1.f),
                0.01f);

    ParkPlayer(s, {9000, 0, 9000});  // out of even the wider range: far
    for (int i = 0; i < 120 && !hit.IsLost(); ++i)
        s.GameSeconds(1);
    ASSERT_TRUE(hit.IsLost());
    s.GameSeconds(1);
    EXPECT_EQ(a.state(), ActiveShip::State::Sinking);
    EXPECT_FLOAT_EQ(a.force, 0);
    EXPECT_FLOAT_EQ(a.maxForce, 0.1f);
    EXPECT_TRUE(a.isNear) << "a ship going down is never frozen";
    s.GameSeconds(120);
    ASSERT_TRUE(alive);
    EXPECT_LT(a.transform().position().y, -20.f) << "down to the sea bed";
}

TEST(Traffic, TheSceneHoldsTheExplosionWithItsSoundAndTheTrafficHorn) {
    SeaLevel s({.level = 20, .traffic = 1});
    const ObjContainer& registry = *s.world.FindObjectOfType<ObjContainer>();
    ASSERT_TRUE(registry.shipExplosion);
    ASSERT_TRUE(registry.testLine);
    ASSERT_TRUE(registry.activeDamageSlider);
    EXPECT_FALSE(registry.activeDamageSlider->activeSelf()) << "the gauge waits to be copied";
    GameObject& blast = s.world.Instantiate(registry.shipExplosion, &s.ship());
    EXPECT_FALSE(blast.activeSelf()) << "the one who sets it off switches it on";
    EXPECT_FALSE(blast.GetComponentsInChildren<ParticleSystem>(true).empty());
    const AudioSource* bang = blast.GetComponentInChildren<AudioSource>(true);
    ASSERT_NE(bang, nullptr);
    EXPECT_TRUE(bang->playOnAwake);
    ASSERT_NE(bang->clip, nullptr);
    EXPECT_EQ(bang->clip->name, "ship_explosion");
    EXPECT_EQ(registry.horn->clip->name, "traffic_horn");
}

}  // namespace
}  // namespace dm::app
