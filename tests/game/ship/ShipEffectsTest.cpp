/*
 * Checks what a ship shows apart from its motion: foam, smoke, lit windows and the hull model it
 * wears. A test hangs effects and models under the hull, stores them in the ship's public fields
 * and then calls Launch, whose single step sets the ship up with them. After that, speed, shaft
 * turns or the time of day are changed by hand where needed, and particle rates, materials and
 * active flags are read back.
 */
#include <cmath>

#include "ShipFixture.h"
#include "game/state/DaySwitchSource.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"

namespace dm::test {
namespace {

using Type = ShipNew::ShipType;

// The scene's day cycle, reduced to its crossings.
struct FakeDays : DaySwitchSource {
    Notification<bool> list;
    bool day = true;
    int smokeFades = 0;
    Notification<bool>& DaySwitch() override { return list; }
    bool IsDay() const override { return day; }
    // co_return makes this a coroutine that ends without waiting, so a fade costs no frames and
    // only the count of runs is left to check.
    Routine SmokeColorChange(bool, std::vector<Ref<ParticleSystem>>) override {
        ++smokeFades;
        co_return;
    }
};

struct EffectsTest : ShipTest {
    ParticleSystem& Effect(const char* name) {
        return h.world.CreateObject(name, &hull.transform()).AddComponent<ParticleSystem>();
    }
};

TEST_F(EffectsTest, BowWaveGrowsWithSpeedAndWashNeedsAScrewInTheWater) {
    gm.quality = 2;
    ShipNew& s = MakeShip(Type::FixPod, 1);
    s.foamBow = &Effect("BowFoam");
    s.foamScrew.push_back(&Effect("ScrewFoam"));
    s.rpm.assign(1, 60.f);
    Launch();
    struct Case {
        float vz, rate, startSpeed;
    };
    // The rates fit 30 per m/s from 2 m/s up: 2 gives 60 and 10 gives 300, which is also the cap.
    // Start speed is 0.3 of the ship's with no such threshold, 0.57 at 1.9, and stops at 10 where
    // 40 would give 12.
    for (Case c : {Case{1.9f, 0, 0.57f}, Case{2, 60, 0.6f}, Case{10, 300, 3}, Case{40, 300, 10}}) {
        s.velocityLocal = {0, 0, c.vz};
        h.world.Step(kStep);
        s.velocityLocal = {0, 0, c.vz};  // the physics step of the frame measured it again
        // No time passes here, so the foam is worked out from the speed just put back.
        h.world.Step(0);
        EXPECT_FLOAT_EQ(s.foamBow->emissionRate, c.rate) << c.vz;
        EXPECT_NEAR(s.foamBow->startSpeed, c.startSpeed, 1e-5) << c.vz;
    }
    EXPECT_FLOAT_EQ(s.foamScrew[0]->emissionRate, 60);  // resting depth: full grip
    s.propellers[0]->localPosition.y = 5;                // lifted clear of the sea
    Steps(2);
    EXPECT_FLOAT_EQ(s.foamScrew[0]->emissionRate, 0);
}

TEST_F(EffectsTest, StoppedShipStillSmokesAndTheSmokeLeansDownwind) {
    gm.quality = 1;
    gm.stormForce = 0.5f;
    ShipNew& s = MakeShip(Type::FixPod, 2);
    s.smoke.push_back(&Effect("Smoke"));
    Launch();
    display.realWindDirStart = 90;  // from the east, gusting 15 degrees either way
    EXPECT_FLOAT_EQ(s.smoke[0]->emissionRate, 0);  // set-up puts it out
    h.Seconds(1.1f, kStep);
    // The rate is (mean rpm + 25) × 0.2: 5 when stopped, and 20 below, where shafts at 100 and 50
    // average 75.
    EXPECT_FLOAT_EQ(s.smoke[0]->emissionRate, 5);
    // An east wind pushes towards negative x. At half storm force that is 12.5, and the widest
    // gust still leaves 12.5 × cos 15° ≈ 12.07 along x.
    EXPECT_LE(s.smoke[0]->forceOverLifetime.x, -12.5f * std::cos(glm::radians(15.f)));
    s.rpm = {100, 50};
    h.Seconds(1, kStep);
    EXPECT_FLOAT_EQ(s.smoke[0]->emissionRate, (75 + 25) * 0.2f);
}

TEST_F(EffectsTest, NightLightsTheWindowsAndDayRestoresTheRememberedMaterials) {
    FakeDays days;
    h.world.ProvideService<DaySwitchSource>(&days);
    display.nightBritannic = std::make_shared<Material>("LitWindows");
    ShipNew& s = MakeShip(Type::FixPod, 1);
    GameObject& hullModel = h.world.CreateObject("Hull", &hull.transform());
    MeshRenderer& r = hullModel.AddComponent<MeshRenderer>();
    const std::vector<MaterialRef> day = {std::make_shared<Material>("Paint"),
                                          std::make_shared<Material>("Windows"),
                                          std::make_shared<Material>("Deck")};
    r.materials = day;
    s.day_nightRenderer = &r;
    s.day_nightMaterialsIndex = {1, 7};  // a slot beyond the list is ignored
    GameObject& night = h.world.CreateObject("NightLights", &hull.transform());
    s.shipNight = &night;
    Launch();

    // `day` stays true throughout, so the ship has to follow the value raised and not IsDay.
    days.list.Raise(false);
    EXPECT_TRUE(night.activeSelf());
    EXPECT_EQ(r.materials[0], day[0]);
    EXPECT_EQ(r.materials[1], display.nightBritannic);
    EXPECT_EQ(r.materials[2], day[2]);
    // Slot 0 is not a night slot, so its old paint coming back shows that day restores the whole
    // remembered list, not just the swapped windows.
    r.materials[0] = std::make_shared<Material>("Repainted");  // whatever happened at night
    days.list.Raise(true);
    EXPECT_FALSE(night.activeSelf());
    EXPECT_EQ(r.materials, day);
    EXPECT_EQ(days.smokeFades, 2);
}

TEST_F(EffectsTest, HighQualityWearsACopyOfTheDetailedHullAndFindsItsRenderers) {
    gm.quality = 2;
    ShipNew& s = MakeShip(Type::FixPod, 1);
    GameObject& low = h.world.CreateObject("Model", &hull.transform());
    s.day_nightRenderer = &h.world.CreateObject("Superstructure", &low.transform()).AddComponent<MeshRenderer>();
    GameObject& high = h.world.CreateObject("ModelHigh", &hull.transform());
    h.world.CreateObject("Superstructure", &high.transform()).AddComponent<MeshRenderer>();
    // The copy is taken from a model that is switched off, so it must be switched on itself to be
    // seen.
    high.SetActive(false);
    s.shipMesh = &low;
    s.shipMeshPC = &high;
    Launch();
    EXPECT_FALSE(low.activeSelf());
    ASSERT_TRUE(s.shipMesh);
    EXPECT_NE(s.shipMesh.get(), &high);
    EXPECT_TRUE(s.shipMesh->activeInHierarchy());
    ASSERT_TRUE(s.day_nightRenderer);
    // The renderer handed over above belonged to the low model; now it must be the copy's child of
    // the same name.
    EXPECT_EQ(&s.day_nightRenderer->gameObject().transform().parent()->gameObject(), s.shipMesh.get());
    EXPECT_EQ(s.meshName, "Superstructure");
}

}  // namespace
}  // namespace dm::test
