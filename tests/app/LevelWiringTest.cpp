// What the scenes' wiring switches on, seen in play: a grounding heard and shown on the
// gauge, the sea calming with the indicator near the goal, the lit windows at dusk, the
// orbit stopping at the hull, the search-light button by the hour, the terrain departures'
// line, the first two levels' own distances, a result that stays put, and the menu's stored
// zeros reaching the level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LevelFixture.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "content/sea/OceanPanel.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/camera/CamMgr.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/levelgen/IslandsGen.h"
#include "game/menu/MenuMgr.h"
#include "game/sea/WaveGenerator.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "input/Input.h"
#include "math/Angles.h"
#include "physics/Rigidbody.h"
#include "render/MeshRenderer.h"
#include "store/SettingsStore.h"
#include "ui/Slider.h"

namespace dm::app {
namespace {

bool Wears(const MeshRenderer* r, const MaterialRef& m) {
    return r && m && std::find(r->materials.begin(), r->materials.end(), m) != r->materials.end();
}

TEST(LevelWiring, AGroundingIsHeardAndTheGaugeFollowsTheFlooding) {
    SeaLevel s({0, false});
    GameDisp& d = s.display();
    ShipNew& ship = *d.ship;
    ship.transform().SetPositionAndRotation({-540, 0, -150}, math::FromEuler(0, -90, 0));
    ship.shipRigid->SetVelocity(ship.transform().forward() * 8.f);
    bool heard = false;
    for (int i = 0; i < 60 * 15 && !heard; ++i) {
        s.Frames(1);
        for (const Ref<AudioSource>& clip : d.collisionSound)
            heard = heard || (clip && clip->isPlaying());
    }
    EXPECT_TRUE(heard) << "no collision sound on running aground";
    s.GameSeconds(5);
    ASSERT_GT(ship.sumMass, 0);
    EXPECT_NEAR(d.damageSlider->value(), std::min(1.f, 5 * ship.sumMass), 1e-4f);
}

TEST(LevelWiring, TheSeaCalmsNearTheGoalButNotAtTheStart) {
    LevelOptions o;
    o.level = 4;  // the first level piece: the start lies more than five cables out
    o.storm = 0.8f;
    o.quality = 1;
    SeaLevel s(o);
    s.GameSeconds(2);
    const WaveGenerator& sea = *s.world.FindObjectOfType<WaveGenerator>();
    const Indicator& ind = *s.world.FindObjectOfType<Indicator>();
    ASSERT_GT(sea.waveHeightStart, 1);
    EXPECT_FLOAT_EQ(ind.k_wave, 1);
    EXPECT_FLOAT_EQ(sea.waveHeight, sea.waveHeightStart);
    // Alongside the quay the indicator's factor is at its least, and so are the waves.
    const Vec3 berth = s.builder().targetFrame->position();
    s.ship().SetPosition({berth.x, 0, berth.z});
    s.GameSeconds(1);
    EXPECT_LT(ind.k_wave, 0.5f);
    EXPECT_NEAR(sea.waveHeight, sea.waveHeightStart * ind.k_wave, 1e-3f);
}

TEST(LevelWiring, ShipsLightTheirWindowsAtNight) {
    // One level at a time: the game state is one for the whole program.
    for (const auto& [time, lit] : {std::pair{0.75f, true}, std::pair{0.25f, false}}) {
        SCOPED_TRACE(time);
        LevelOptions o;
        o.timeOfDay = time;
        SeaLevel s(o);
        s.GameSeconds(3);
        const GameDisp& d = s.display();
        ASSERT_TRUE(d.nightBritannic);
        EXPECT_EQ(Wears(d.ship->day_nightRenderer.get(), d.nightBritannic), lit);
    }
}

TEST(LevelWiring, TheLightsButtonIsANightControl) {
    for (const auto& [time, shown] : {std::pair{0.25f, false}, std::pair{0.75f, true}}) {
        SCOPED_TRACE(time);
        LevelOptions o;
        o.timeOfDay = time;
        SeaLevel s(o);
        s.GameSeconds(1);
        EXPECT_EQ(s.display().spotButton->activeSelf(), shown);
        EXPECT_EQ(GameManager::instance()->isNight, shown);
    }
}

TEST(LevelWiring, TheOrbitStopsAtTheHullNotOnASphere) {
    SeaLevel s({3, false});
    CamMgr& cam = *s.world.FindObjectOfType<CamMgr>();
    const ShipNew& ship = *s.display().ship;
    const float sphere = 0.5f * ship.targetLenght + 15;
    for (int i = 0; i < 20; ++i) {
        cam.ZoomPC(0.5f);
        s.Frames(1);
    }
    const float reached = cam.camMount[0]->localPosition.x;
    // Nearer than the old fixed distance, and outside the hull.
    EXPECT_LT(reached, sphere);
    EXPECT_GT(reached, 0.4f * ship.bridgeWidth);
    EXPECT_FLOAT_EQ(reached, cam.camBorderDist);
}

TEST(LevelWiring, TerrainDeparturesCrossTheLineAtTheChannelStart) {
    for (const auto& [scene, level] :
         {std::pair{content::kTerrainSceneB, 7}, std::pair{content::kTerrainSceneA, 8},
          std::pair{content::kTerrainSceneA, 15}, std::pair{content::kTerrainSceneB, 17},
          std::pair{content::kTerrainSceneA, 21}}) {
        SCOPED_TRACE(level);
        LevelOptions o;
        o.level = level;
        o.departure = true;
        o.scene = scene;
        SeaLevel s(o);
        const Vec3 start = s.builder().terrainStartPos;
        ASSERT_GT(glm::length(start), 100);
        ExpectNear(s.builder().departureExit->position(), start + Vec3{0, 1.5f, 0});
    }
}

TEST(LevelWiring, TheFirstTwoLevelsStartAtTheirOwnDistances) {
    auto startDistance = [](int level) {
        SeaLevel s({level, false});
        s.Frames(3);
        return s.world.FindObjectOfType<Indicator>()->startDistance;
    };
    const float near = startDistance(0);
    const float far = startDistance(1);
    EXPECT_GT(near, 0.2f);
    EXPECT_GT(far, near + 0.2f);
}

TEST(LevelWiring, TheResultStaysInMilesAfterCompletion) {
    SeaLevel s({2, false});
    GameDisp& d = s.display();
    s.ship().SetPosition(s.ship().position() + Vec3{0, 0, 300});
    s.Frames(2);
    d.Complete();
    s.Frames(2);
    const float miles = d.distSum;
    s.ship().SetPosition(s.ship().position() + Vec3{0, 0, 500});
    s.Frames(10);
    EXPECT_FLOAT_EQ(d.distSum, miles);
}

TEST(LevelWiring, StoredZerosOfTrafficAndVolumeHoldFromTheMenuIntoTheLevel) {
    RigOptions r;
    GameRig rig(r);
    rig.store->SetInt(keys::kTraffic, 0);
    rig.store->SetFloat(keys::kVolume, 0);
    GameManager& gm = rig.OpenMenu();
    for (int i = 0; i < 3; ++i)
        rig.Frame();
    EXPECT_EQ(gm.activeShipNum, 0);
    EXPECT_FLOAT_EQ(AudioListener::MasterVolume(), 0);
    gm.levelDiff = 4;  // a level piece with traffic scattered round it
    gm.LoadGameScene();
    for (int i = 0; i < 3; ++i)
        rig.Frame();
    ASSERT_NE(rig.world.FindObjectOfType<IslandsGen>(), nullptr);
    int traffic = 0;
    for (const ShipNew* ship : rig.world.FindObjectsOfType<ShipNew>(true))
        traffic += ship->isActive ? 1 : 0;
    EXPECT_EQ(traffic, 0);
    EXPECT_FLOAT_EQ(AudioListener::MasterVolume(), 0);
}

TEST(LevelWiring, TheMenuShipIsLitAtOnceAtNight) {
    RigOptions r;
    GameRig rig(r);
    GameManager& gm = rig.OpenMenu();
    gm.timeOfDay = 0.75f;
    for (int i = 0; i < 3; ++i)
        rig.Frame();
    const MenuMgr& menu = *rig.world.FindObjectOfType<MenuMgr>();
    ASSERT_FALSE(menu.isDay);
    const ShipNew* shown = menu.ship->GetComponent<ShipNew>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(Wears(shown->day_nightRenderer.get(), menu.britannicIllum));
}

TEST(LevelWiring, OTogglesTheOceanPanelInPlaceOfTheWavePlane) {
    LevelOptions o;
    o.quality = 1;
    SeaLevel s(o);
    const content::OceanPanel& ocean = *s.world.FindObjectOfType<content::OceanPanel>(true);
    const MeshRenderer& wavePlane =
        *s.world.FindObjectOfType<WaveGenerator>()->GetComponent<MeshRenderer>();
    ASSERT_FALSE(ocean.panel->activeSelf());
    EXPECT_TRUE(wavePlane.enabled());
    auto pressO = [&] {
        Input::Of(s.world)->Press(Key::O);
        s.Frames(1);
        Input::Of(s.world)->Release(Key::O);
        s.Frames(1);
    };
    pressO();
    EXPECT_TRUE(ocean.panel->activeSelf());
    EXPECT_TRUE(ocean.ocean->activeSelf());
    EXPECT_FALSE(wavePlane.enabled());
    // The Gerstner surface keeps under the ship and moves with the storm slider's waves.
    s.Frames(2);
    const Vec3 ship = s.ship().position();
    EXPECT_NEAR(ocean.ocean->transform().position().x, ship.x, 12);
    EXPECT_NEAR(ocean.ocean->transform().position().z, ship.z, 12);
    pressO();
    EXPECT_FALSE(ocean.panel->activeSelf());
    EXPECT_TRUE(wavePlane.enabled());
    // The command line's opening happens once a scene, so O still closes it afterwards.
    content::EnsureOceanPanelOpen(s.world);
    EXPECT_TRUE(ocean.panel->activeSelf());
    pressO();
    content::EnsureOceanPanelOpen(s.world);
    EXPECT_FALSE(ocean.panel->activeSelf());
}

}  // namespace
}  // namespace dm::app
