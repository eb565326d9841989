// Every scene (0 to 4) as the program builds it, before its first frame, and every ship
// template as the menu holds it: each reference the scene editor or the template must set is
// set. The lists say, apart, what a feature still to come will wire and what the code does
// without on purpose.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "GameRig.h"
#include "SceneWiring.h"
#include "content/Scenes.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/bridge/Azipod.h"
#include "game/bridge/DoubleTelegr.h"
#include "game/bridge/EngineRoom.h"
#include "game/bridge/Rudder.h"
#include "game/bridge/TitanicTelegraph.h"
#include "game/camera/CamMgr.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/level/TargetGate.h"
#include "game/levelgen/IslandsGen.h"
#include "game/levelgen/ProcIsland.h"
#include "game/menu/MenuMgr.h"
#include "game/sandbox/SandMgr.h"
#include "game/sea/SceneController.h"
#include "game/sea/WaveGenerator.h"
#include "game/ship/ShipNew.h"
#include "game/sky/DayCycleManager.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "game/traffic/ActiveCollision.h"
#include "game/traffic/StaticCollision.h"
#include "game/tug/Tug3D.h"
#include "game/tug/TugTrigger.h"

namespace dm::app {
namespace {

using wiring::Report;
using SceneWires = std::vector<wiring::Wire<World>>;

// The game state, made by the menu scene and kept for the whole run: its templates.
SceneWires GameStateWires() {
    // DM_WIRE looks up the one GameManager in the world, inactive objects included, and fails the
    // entry when there is none. For a list such as shipTemplates it wants at least one entry and
    // each entry set, so a single blank template reports the whole field. Only the menu list
    // includes these entries, so the play scene lists say nothing about GameManager.
    return {
        DM_WIRE(GameManager, shipTemplates),
        DM_WIRE(GameManager, bomb),
        DM_WIRE(GameManager, bombExplosion),
        DM_WIRE(GameManager, buildingTemplates),
        DM_WIRE(GameManager, buildingsMaterial),
        DM_WIRE(GameManager, skyscrapperMat),
        DM_WIRE(GameManager, z_Parent),
    };
}

SceneWires MenuWires() {
    // Starts from the game state's entries, because opening the menu also makes the GameManager.
    // One check of the menu scene therefore covers both the lasting state and the menu's own
    // references.
    SceneWires w = GameStateWires();
    // WaveGenerator is asked for just two fields here, while PlayWires asks for more, such as
    // calmMaterial and windSound. A field that only play scenes need belongs there, or the menu
    // check would fail on it.
    const SceneWires menu = {
        DM_WIRE(MenuMgr, buttonTemplate),
        DM_WIRE(MenuMgr, typePanel),
        DM_WIRE(MenuMgr, loadingPanel),
        DM_WIRE(MenuMgr, shipPanel),
        DM_WIRE(MenuMgr, camBase),
        DM_WIRE(MenuMgr, mainPanel),
        DM_WIRE(MenuMgr, lockPanel),
        DM_WIRE(MenuMgr, arrivalText),
        DM_WIRE(MenuMgr, depText),
        DM_WIRE(MenuMgr, rewardedButton),
        DM_WIRE(MenuMgr, settingsPanel),
        DM_WIRE(MenuMgr, icebergTemplate),
        DM_WIRE(MenuMgr, adsPanel),
        DM_WIRE(MenuMgr, levelPanels),
        DM_WIRE(MenuMgr, volumeSlider),
        DM_WIRE(MenuMgr, daySlider),
        DM_WIRE(MenuMgr, stormSlider),
        DM_WIRE(MenuMgr, icebergsSlider),
        DM_WIRE(MenuMgr, trafficSlider),
        DM_WIRE(MenuMgr, bombSlider),
        DM_WIRE(MenuMgr, shipTextField),
        DM_WIRE(MenuMgr, lockText),
        DM_WIRE(MenuMgr, qualityTextField),
        DM_WIRE(MenuMgr, image),
        DM_WIRE(MenuMgr, clickAudio),
        DM_WIRE(MenuMgr, windSock),
        DM_WIRE(MenuMgr, sun),
        DM_WIRE(MenuMgr, stars),
        DM_WIRE(MenuMgr, skyBoxes),
        DM_WIRE(MenuMgr, britannicIllum),
        DM_WIRE(MenuMgr, progressText),
        DM_WIRE(MenuMgr, waveGenerator),
        DM_WIRE(WaveGenerator, waveTransform),
        DM_WIRE(WaveGenerator, planesFar),
    };
    // Appending keeps the shared entries first, and Check reports empty references in list order,
    // so a failure names missing game state before missing menu parts.
    w.insert(w.end(), menu.begin(), menu.end());
    return w;
}

// The icebergs' list is filled at start; what the scene sets is its length, the capacity.
wiring::Wire<World> IcebergCapacity() {
    // Built by hand because DM_WIRE would test each iceberg in the list, and those are still empty
    // before the scene starts. The name is written out to match the form the macro gives, so a
    // report reads the same for both.
    wiring::Wire<World> w;
    w.name = "IslandsGen.icebergs";
    // Asks only that the list has a length. Ten empty slots pass, a list of length zero fails, and
    // so does a scene with no IslandsGen at all.
    w.isSet = [](const World& world) {
        const IslandsGen* b = world.FindObjectOfType<IslandsGen>(true);
        return b && !b->icebergs.empty();
    };
    return w;
}

// What every play scene holds: the registry, the console, the sea and sky, the camera.
SceneWires PlayWires() {
    // The check runs before the first frame, so a reference that the code finds for itself at
    // start is still empty here and has to be Optional, as with the indicator or the day cycle's
    // main camera. An Optional entry never fails, set or not; Check only copies its name and
    // reason to the log. DM_EVERY_WIRE is used where a scene may hold several components of a
    // type, such as Tug3D: it fails if one of them lacks the field, and also if there are none.
    // DM_WIRE looks at a single component and would miss the others.
    return {
        // The registry.
        DM_WIRE(ObjContainer, outside_Cam_Frame),
        DM_WIRE(ObjContainer, outside_CamBase),
        DM_WIRE(ObjContainer, outside_CamMount),
        DM_WIRE(ObjContainer, telegraphPan),
        DM_WIRE(ObjContainer, titanicTelegraphPan),
        DM_WIRE(ObjContainer, azipodPan),
        DM_WIRE(ObjContainer, pushAzipodPan),
        DM_WIRE(ObjContainer, waveGenerator),
        DM_WIRE(ObjContainer, navMeshSurface),
        DM_WIRE(ObjContainer, waterMaterial),
        DM_WIRE(ObjContainer, canvas),
        DM_WIRE(ObjContainer, testLine),
        DM_WIRE(ObjContainer, shipExplosion),
        DM_WIRE(ObjContainer, activeDamageSlider),
        DM_WIRE(ObjContainer, horn),

        // The director: the level flow's panels, buttons and sounds.
        DM_WIRE(GameDisp, titleText),
        DM_WIRE(GameDisp, timeText),
        DM_WIRE(GameDisp, endPan),
        DM_WIRE(GameDisp, completePan),
        DM_WIRE(GameDisp, pausePan),
        DM_WIRE(GameDisp, loadPan),
        DM_WIRE(GameDisp, nextButton),
        DM_WIRE(GameDisp, exitButton),
        DM_WIRE(GameDisp, spotButton),
        DM_WIRE(GameDisp, hornButton),
        DM_WIRE(GameDisp, gateBase),
        DM_WIRE(GameDisp, screwPan),
        DM_WIRE(GameDisp, target),
        DM_WIRE(GameDisp, beep),
        DM_WIRE(GameDisp, rynda),
        DM_WIRE(GameDisp, spark),
        DM_WIRE(GameDisp, rudderSound),
        DM_WIRE(GameDisp, thrusterSound),
        DM_WIRE(GameDisp, collisionSound),
        DM_WIRE(GameDisp, damageSlider),
        DM_WIRE(GameDisp, thrusterSlider),
        DM_WIRE(GameDisp, mapMask),
        DM_WIRE(GameDisp, rudderPan),
        DM_WIRE(GameDisp, movedButton),
        DM_WIRE(GameDisp, nightBritannic),
        DM_WIRE(GameDisp, sideButton),
        DM_WIRE(GameDisp, tugBlue),
        DM_WIRE(GameDisp, tugYellow),
        DM_WIRE(GameDisp, tugSlidersAssy),
        DM_WIRE(GameDisp, portSide),
        DM_WIRE(GameDisp, stbdSide),
        DM_WIRE(GameDisp, tugStartTrigger),
        DM_WIRE(GameDisp, tugControlOff),
        DM_WIRE(GameDisp, tugOffButton),
        // The two tugs and the triggers that call them.
        DM_EVERY_WIRE(Tug3D, gameDisp),
        DM_EVERY_WIRE(Tug3D, islandsGen),
        DM_EVERY_WIRE(Tug3D, tugEngine),
        DM_EVERY_WIRE(Tug3D, tugSlider),
        DM_EVERY_WIRE(Tug3D, sliderRed),
        DM_EVERY_WIRE(Tug3D, sliderGreen),
        DM_EVERY_WIRE(Tug3D, otherTug),
        DM_EVERY_WIRE(Tug3D, springBase),
        DM_EVERY_WIRE(Tug3D, tugCable),
        DM_EVERY_WIRE(Tug3D, mooredText),
        DM_EVERY_WIRE(Tug3D, lockImage),
        DM_EVERY_WIRE(Tug3D, ring),
        DM_EVERY_WIRE(Tug3D, tugWater),
        DM_EVERY_WIRE(Tug3D, tugSmokes),
        DM_EVERY_WIRE(TugTrigger, tugBlue),
        DM_EVERY_WIRE(TugTrigger, tugYellow),
        DM_EVERY_WIRE(TugTrigger, tugHorn),
        DM_EVERY_WIRE(TugTrigger, volume),
        DM_EVERY_WIRE(TugTrigger, gameDisp),
        // The instruments and HUD controls.
        DM_WIRE(GameDisp, tugSpeed),
        DM_WIRE(GameDisp, degSec),
        DM_WIRE(GameDisp, tugAngle),
        DM_WIRE(GameDisp, windBase),
        DM_WIRE(GameDisp, windStick),
        DM_WIRE(GameDisp, mapCamera),
        DM_WIRE(GameDisp, mapMinus),
        DM_WIRE(GameDisp, mapPlus),
        DM_WIRE(GameDisp, targetMapImage),
        DM_WIRE(GameDisp, tugMapBlue),
        DM_WIRE(GameDisp, tugMapYellow),
        DM_WIRE(GameDisp, sliderRed),
        DM_WIRE(GameDisp, sliderGreen),
        DM_WIRE(GameDisp, thrusterHandle),
        DM_WIRE(GameDisp, spotSwitch),
        DM_WIRE(GameDisp, shipHorn),
        DM_WIRE(GameDisp, thrusterFoam)
            .Optional("the ship hands its thruster foam over at its set-up"),
        DM_WIRE(GameDisp, shipBaseRigid).Optional("taken from the ship as it becomes known"),
        DM_WIRE(GameDisp, indicator).Optional("found at start when not given"),
        // The parts of the failure sequence built above the director's library.
        DM_WIRE(GameDisp, cameraAtFailure),
        DM_WIRE(GameDisp, underWaterStart),
        DM_WIRE(GameDisp, searchLightsToggle),
        DM_WIRE(GameDisp, shipIllumination),

        // The goals.
        DM_WIRE(Indicator, indicatorImage),
        DM_WIRE(Indicator, indicatorRect),
        DM_WIRE(Indicator, distanceLabel),
        DM_WIRE(Indicator, angleText),
        DM_WIRE(Indicator, target),
        DM_WIRE(Indicator, targetGate),
        DM_WIRE(Indicator, departureExit),
        DM_WIRE(TargetGate, gateFrame),
        DM_WIRE(TargetGate, gameDisp).Optional("the gate finds the scene's director at start"),

        // The level builder's scene parts.
        DM_WIRE(IslandsGen, target),
        DM_WIRE(IslandsGen, targetGate),
        DM_WIRE(IslandsGen, targetFrame),
        DM_WIRE(IslandsGen, gateMesh),
        DM_WIRE(IslandsGen, departureExit),
        DM_WIRE(IslandsGen, tugs),
        DM_WIRE(IslandsGen, boxTemplate),
        DM_WIRE(IslandsGen, islandTemplate),
        DM_WIRE(IslandsGen, icebergTemplate),
        IcebergCapacity(),
        DM_WIRE(IslandsGen, shipHandOver),
        DM_WIRE(IslandsGen, buildT).Optional("the building routine makes its own parent"),
        DM_WIRE(IslandsGen, procHarbour),

        // The sea: its plane, far planes, calm look, and what it reads from the level.
        DM_WIRE(WaveGenerator, calmMaterial),
        DM_WIRE(WaveGenerator, waveTransform),
        DM_WIRE(WaveGenerator, planesFar),
        DM_WIRE(WaveGenerator, waveFactor),
        DM_WIRE(WaveGenerator, windSound),
        DM_WIRE(WaveGenerator, waveCamera)
            .Optional(
                "the phone's wave-sampling camera: the sampler reads the wave texture itself"),
        DM_WIRE(WaveGenerator, planeMeshes)
            .Optional("the plane meshes cycled by a debug control no scene offers"),
        DM_WIRE(WaveGenerator, stormSlider)
            .Optional("a play scene's storm comes from the game state, not a slider"),
        DM_WIRE(WaveGenerator, daySwitch).Optional("the day cycle hands its list over as it wakes"),

        // The day cycle.
        DM_WIRE(DayCycleManager, sun),
        DM_WIRE(DayCycleManager, stars),
        DM_WIRE(DayCycleManager, skyBoxes),
        DM_WIRE(DayCycleManager, underWater),
        DM_WIRE(DayCycleManager, windSound),
        DM_WIRE(DayCycleManager, mainCam).Optional("the main camera, found at start"),
        DM_WIRE(DayCycleManager, gameDisp).Optional("the scene's director, found at start"),

        // The camera rig.
        DM_WIRE(CamMgr, mainCam),
        DM_WIRE(CamMgr, camCenterButton),
        DM_WIRE(CamMgr, camButton),
        DM_WIRE(CamMgr, spotLightL),
        DM_WIRE(CamMgr, spotLightR),
        DM_WIRE(CamMgr, engineRoom),
        DM_WIRE(CamMgr, outCamBorder),
        DM_WIRE(CamMgr, gameDisp),

        // The bridge panels.
        DM_WIRE(Rudder, steeringPan),
        DM_WIRE(Rudder, rudderLever),
        DM_WIRE(Rudder, hydraulic),
        DM_WIRE(Rudder, steeringStbd),
        DM_WIRE(Rudder, steeringPort),
        DM_EVERY_WIRE(DoubleTelegr, ring),
        DM_EVERY_WIRE(DoubleTelegr, dieselEngine),
        DM_WIRE(TitanicTelegraph, ring),
        DM_WIRE(TitanicTelegraph, engineAudio),
        DM_WIRE(TitanicTelegraph, lockLine),
        DM_WIRE(TitanicTelegraph, turbineSwitch),
        DM_WIRE(TitanicTelegraph, stbdTelegraph),
        DM_WIRE(TitanicTelegraph, lockObj),
        DM_WIRE(TitanicTelegraph, handle),
        DM_WIRE(TitanicTelegraph, propeller),
        DM_WIRE(TitanicTelegraph, turbineLamp),
        DM_WIRE(Azipod, azipodPan),
        DM_WIRE(Azipod, triangleBase),
        DM_WIRE(Azipod, propeller),
        DM_WIRE(Azipod, hydraulic),
        DM_WIRE(Azipod, ring),
        DM_WIRE(Azipod, azipodEngine),
        DM_WIRE(Azipod, lockLine),
        DM_WIRE(Azipod, azipodText),
    };
}

// Scene 1 adds the open sea's level pieces and the ocean panel.
SceneWires SeaWires() {
    // Copies the common play list and adds to it, so an entry added to PlayWires is at once
    // demanded of the sea scene and of both terrain scenes.
    SceneWires w = PlayWires();
    // fixedLevelsPref is required here but Optional in TerrainWires, which is why it stands in the
    // two scene lists and not in PlayWires. Entries are only ever appended, so a field that is
    // required in the shared list cannot be relaxed by one scene.
    const SceneWires sea = {
        DM_WIRE(IslandsGen, fixedLevelsPref),     DM_WIRE(SceneController, waterMaterial),
        DM_WIRE(SceneController, noFoamMaterial), DM_WIRE(SceneController, noGensterMaterial),
        DM_WIRE(SceneController, meshRenderer),   DM_WIRE(SceneController, stormSlider),
        DM_WIRE(SceneController, detailSlider),   DM_WIRE(SceneController, planeSize),
        DM_WIRE(SceneController, tesSlider),      DM_WIRE(SceneController, fpsText),
        DM_WIRE(SceneController, offPlanesFar),   DM_WIRE(SceneController, offPlanesNear),
        DM_WIRE(SceneController, oceanPlane),
    };
    // The order of the two halves affects only the order of names in a report, since each entry is
    // checked by itself.
    w.insert(w.end(), sea.begin(), sea.end());
    return w;
}

// Scenes 3 and 4 add the landscape, the channel's gates and the drawn path.
SceneWires TerrainWires() {
    // The same pattern as SeaWires, without the SceneController entries: a terrain scene is not
    // asked for that component.
    SceneWires w = PlayWires();
    // The Optional entry keeps fixedLevelsPref visible in the log with its reason. Leaving it out
    // of the list would also pass, but then nobody reading the log would learn that it was left
    // empty on purpose.
    const SceneWires terrain = {
        DM_WIRE(ObjContainer, terrainGate),
        DM_WIRE(IslandsGen, terrain),
        DM_WIRE(IslandsGen, lineRenderer),
        DM_WIRE(IslandsGen, fixedLevelsPref)
            .Optional("no level piece is placed on a terrain level"),
    };
    w.insert(w.end(), terrain.begin(), terrain.end());
    return w;
}

// Scene 2 shows a note until the chart editor comes.
SceneWires SandboxWires() {
    // Does not build on PlayWires: this scene is asked only for what SandMgr refers to, and none
    // of the console, sea or camera entries apply to it. All of these are required, so one empty
    // field is enough to fail the sandbox test.
    return {
        DM_WIRE(SandMgr, boxTemplate),
        DM_WIRE(SandMgr, shipTemplate),
        DM_WIRE(SandMgr, fileNameTemplate),
        DM_WIRE(SandMgr, optionButtonsSet),
        DM_WIRE(SandMgr, menuButtonsSet),
        DM_WIRE(SandMgr, targetAssy),
        DM_WIRE(SandMgr, shipWarning),
        DM_WIRE(SandMgr, warningText),
        DM_WIRE(SandMgr, loadCanvas),
        DM_WIRE(SandMgr, deletePanel),
        DM_WIRE(SandMgr, scrollContent),
        DM_WIRE(SandMgr, staticButton),
        DM_WIRE(SandMgr, shipButtonBase),
        DM_WIRE(SandMgr, saveNameField),
        DM_WIRE(SandMgr, sandShip),
        DM_WIRE(SandMgr, shipCollider),
        DM_WIRE(SandMgr, clickAudio),
        DM_WIRE(SandMgr, mainCamera),
    };
}

// The parts of a ship template that its code reaches.
std::vector<wiring::Wire<ShipNew>> ShipWires(const ShipNew& ship) {
    // These entries read fields straight from the ShipNew they are given, with no search through a
    // world, so the same list code works on a ship that has just been built from its template. The
    // two branches below add what depends on the hull. An AziPod ship with a thruster ends up with
    // 22 entries: the 20 here, azipodMounts and thrusterFoam. Three of them are Optional, which
    // leaves 19 that can fail.
    std::vector<wiring::Wire<ShipNew>> w = {
        DM_TEMPLATE_WIRE(ShipNew, shipRigid),
        DM_TEMPLATE_WIRE(ShipNew, propellers),
        DM_TEMPLATE_WIRE(ShipNew, wingCamMountStbd),
        DM_TEMPLATE_WIRE(ShipNew, insideCamMount),
        DM_TEMPLATE_WIRE(ShipNew, cableBow),
        DM_TEMPLATE_WIRE(ShipNew, cableStern),
        DM_TEMPLATE_WIRE(ShipNew, propRudders),
        DM_TEMPLATE_WIRE(ShipNew, smoke),
        DM_TEMPLATE_WIRE(ShipNew, foamScrew),
        DM_TEMPLATE_WIRE(ShipNew, foamBow),
        DM_TEMPLATE_WIRE(ShipNew, shipMesh),
        DM_TEMPLATE_WIRE(ShipNew, shipMeshPC),
        DM_TEMPLATE_WIRE(ShipNew, tugLineBlue),
        DM_TEMPLATE_WIRE(ShipNew, tugLineYellow),
        DM_TEMPLATE_WIRE(ShipNew, day_nightRenderer),
        DM_TEMPLATE_WIRE(ShipNew, shipNight).Optional("night lights shown only if present"),
        DM_TEMPLATE_WIRE(ShipNew, shipIllum).Optional("deck lights shown only if present"),
        DM_TEMPLATE_WIRE(ShipNew, day_nightRenderer1)
            .Optional("a second window renderer, for the hulls that have one"),
        DM_TEMPLATE_WIRE(ShipNew, sternRigid),
        DM_TEMPLATE_WIRE(ShipNew, activeShip),
    };
    using Type = ShipNew::ShipType;
    // A ship is asked for either pod mounts or rudders, not both. Demanding both would fail each
    // hull for the steering gear it does not have. Any type other than AziPod falls to the rudders
    // branch, so a new type with different gear needs its own case here.
    if (ship.shipType == Type::AziPod) {
        w.push_back(DM_TEMPLATE_WIRE(ShipNew, azipodMounts));
    } else {
        w.push_back(DM_TEMPLATE_WIRE(ShipNew, rudders));
    }
    // Asked only of ships whose thruster flag is set. PlayWires leaves GameDisp.thrusterFoam
    // Optional because the ship hands its foam over later, so this entry is where a missing one is
    // noticed.
    if (ship.thruster) w.push_back(DM_TEMPLATE_WIRE(ShipNew, thrusterFoam));
    return w;
}

// What the islands and the level pieces' moored craft carry in their templates.
std::vector<wiring::Wire<ProcIsland>> IslandWires() {
    // All three are required of each ProcIsland found in the island template. If materials is a
    // list, it must be non-empty with no blank entry, as for lists elsewhere.
    return {
        DM_TEMPLATE_WIRE(ProcIsland, materials),
        DM_TEMPLATE_WIRE(ProcIsland, flash),
        DM_TEMPLATE_WIRE(ProcIsland, markBase),
    };
}
std::vector<wiring::Wire<ActiveCollision>> CraftWires() {
    // Mass and ship are required of each moored craft, while lights and effects may be absent. The
    // list is applied per component, so a level piece with three craft is checked three times and
    // each can fail by itself.
    return {
        DM_TEMPLATE_WIRE(ActiveCollision, activeMass),
        DM_TEMPLATE_WIRE(ActiveCollision, activeShip),
        DM_TEMPLATE_WIRE(ActiveCollision, activeIllumination)
            .Optional("a craft may show no lights"),
        DM_TEMPLATE_WIRE(ActiveCollision, particleSystems).Optional("a craft may have no effects"),
    };
}
std::vector<wiring::Wire<StaticCollision>> HulkWires() {
    // Kept apart from CraftWires because a Wire is typed by its target: entries for
    // StaticCollision cannot sit in a list for ActiveCollision.
    return {DM_TEMPLATE_WIRE(StaticCollision, faultMass)};
}

// Puts each name on its own indented line, with the line break in front. An empty list gives an
// empty string, so a log line then simply ends after its colon.
std::string Joined(const std::vector<std::string>& names) {
    std::ostringstream out;
    for (const std::string& n : names)
        out << "\n  " << n;
    return out.str();
}

// Uses EXPECT and not ASSERT, so both lists are reported in one run and a caller's loop goes on to
// its next scene, ship or component. The text in `what` opens each message and is how a reader
// tells one call from another.
void ExpectComplete(const Report& r, const std::string& what) {
    EXPECT_TRUE(r.empty.empty()) << what << " leaves empty:" << Joined(r.empty);
    // nowSet is filled only by entries marked NotBuiltYet whose reference turns out to be set.
    // Failing on it forces the entry to become required when its feature lands; otherwise a later
    // loss of that reference would go unnoticed.
    EXPECT_TRUE(r.nowSet.empty()) << what << " now sets what the list calls not built yet; "
                                  << "make it required:" << Joined(r.nowSet);
    // Said once, so a reader of the log sees what was left out and why.
    testing::Test::RecordProperty("left_out", Joined(r.leftOut));
    // A recorded property holds one value for each key within a test, so when a test calls this
    // several times the last call's lists remain in the test report. The printed lines below keep
    // those of every call.
    testing::Test::RecordProperty("not_built_yet", Joined(r.notBuilt));
    std::cout << what << ": left out as optional:" << Joined(r.leftOut) << "\n"
              << what << ": not built yet:" << Joined(r.notBuilt) << "\n";
}

// The game's world with the menu loaded and the choices that lead into scene `scene`; the
// scene is built and not yet started.
struct BuiltScene : GameRig {
    // The base GameRig is built first, so the world exists by the time the menu is opened. No
    // frame is run here, and none of the tests in this file runs one, which is what keeps the
    // scene in its unstarted state.
    explicit BuiltScene(int scene, int level = 0) {
        GameManager& gm = OpenMenu();
        // Opening the menu has already loaded this scene, so there is nothing more to load. The
        // level argument is ignored on this path.
        if (scene == content::kMenuScene) return;
        // Set before the load, so that the choice is already in the game state while the scene is
        // being built. Setting it after LoadSceneNow would leave the scene built for whatever
        // level was there before.
        gm.levelDiff = level;
        world.LoadSceneNow(scene);
    }
};

TEST(SceneWiring, TheMenuSetsEveryReference) {
    // A menu scene takes no level, so the default of 0 is left alone.
    BuiltScene s(content::kMenuScene);
    ExpectComplete(wiring::Check(s.world, MenuWires()), "the menu scene");
}

TEST(SceneWiring, TheSeaSceneSetsEveryReference) {
    // Level 4 is also what the level piece test and the take-out test use, so all three look at
    // the same sea scene. If this test fails, the take-out test is likely to fail with it, as it
    // expects no other empty reference.
    BuiltScene s(content::kSeaScene, 4);
    ExpectComplete(wiring::Check(s.world, SeaWires()), "the sea scene");
}

TEST(SceneWiring, TheSandboxSceneSetsEveryReference) {
    // The level stays at its default of 0, which is still written to the game state before the
    // load.
    BuiltScene s(content::kSandboxScene);
    ExpectComplete(wiring::Check(s.world, SandboxWires()), "the sandbox scene");
}

TEST(SceneWiring, BothTerrainScenesSetEveryReference) {
    // Both scenes must meet the same list, each with a level of its own. A fresh BuiltScene is
    // made in each turn of the loop, so the second scene is not loaded over the first.
    for (const auto& [scene, level] :
         {std::pair{content::kTerrainSceneA, 8}, std::pair{content::kTerrainSceneB, 7}}) {
        SCOPED_TRACE(scene);
        BuiltScene s(scene, level);
        ExpectComplete(wiring::Check(s.world, TerrainWires()),
                       "terrain scene " + std::to_string(scene));
    }
}

TEST(SceneWiring, EveryShipTemplateSetsItsParts) {
    // A plain rig is enough, since the templates are held by the GameManager that OpenMenu returns
    // and no play scene is needed.
    GameRig rig;
    GameManager& gm = rig.OpenMenu();
    // Without this an empty list would skip the loop and the test would pass having checked
    // nothing. It is an ASSERT because there is no point in going on.
    ASSERT_FALSE(gm.shipTemplates.empty());
    for (std::size_t i = 0; i < gm.shipTemplates.size(); ++i) {
        SCOPED_TRACE(gm.shipTemplates[i].name());
        // The template is built into the menu's world, because the entries read the fields of a
        // real component and not of the template.
        const GameObject& built = gm.shipTemplates[i].Build(rig.world);
        // Looks on the built root object, where a ship template must carry its ShipNew. If it is
        // absent, the ASSERT ends the whole test there, and the templates after it are not looked
        // at.
        const ShipNew* ship = built.GetComponent<ShipNew>();
        ASSERT_NE(ship, nullptr);
        // The list is made anew for each ship, because its entries depend on that ship's type and
        // thruster flag. One list shared by all of them would ask a rudder ship for pod mounts or
        // the reverse.
        ExpectComplete(wiring::Check(*ship, ShipWires(*ship)), gm.shipTemplates[i].name());
    }
}

// Every component of type C in a template's tree, as it is built.
template <class C>
void ExpectTemplateTree(World& world, const Template& t, const std::vector<wiring::Wire<C>>& wires,
                        int& found) {
    // Each call builds its own copy, so checking one piece against two lists builds that piece
    // twice in the world.
    const GameObject& built = t.Build(world);
    // Passing true brings in inactive objects as well, so a part that starts switched off is still
    // checked.
    for (const C* c : built.GetComponentsInChildren<C>(true)) {
        // Finding no component is not a failure here, as the loop just does nothing. The count is
        // added to the caller's total and never reset, so the caller must test it to know that
        // something was checked.
        ++found;
        ExpectComplete(wiring::Check(*c, wires), t.name());
    }
}

TEST(SceneWiring, TheIslandAndTheLevelPiecesSetTheirParts) {
    BuiltScene s(content::kSeaScene, 4);
    // Taken by reference from the scene, so `s` has to outlive every use of the builder and its
    // templates.
    const IslandsGen& builder = *s.world.FindObjectOfType<IslandsGen>(true);
    int islands = 0, craft = 0, hulks = 0;
    ExpectTemplateTree(s.world, builder.islandTemplate, IslandWires(), islands);
    // Exactly one: none would mean that the check above had looked at nothing, and two would mean
    // a second ProcIsland somewhere in the tree.
    EXPECT_EQ(islands, 1);
    // Each piece is searched for both kinds of component, since it may hold either, both or
    // neither. The two totals run on over all the pieces.
    for (const Template& piece : builder.fixedLevelsPref) {
        SCOPED_TRACE(piece.name());
        ExpectTemplateTree(s.world, piece, CraftWires(), craft);
        ExpectTemplateTree(s.world, piece, HulkWires(), hulks);
    }
    // The sum is tested, not each count, so a set of pieces with five craft and no hulks passes.
    // Only when no piece holds any of either does it fail.
    EXPECT_GT(craft + hulks, 0) << "no moored craft in any level piece";
}

// The check names what is missing: each reference this game once shipped without, taken out
// of a scene that has it, is reported by name and alone.
TEST(SceneWiring, AReferenceTakenOutIsNamed) {
    // `name` must match the text the macro makes from the component and the field, so renaming
    // either in the code means changing it here too.
    struct Case {
        int scene;
        const char* name;
        std::function<void(World&)> takeOut;
    };
    // The other lambdas hold this one by reference, which works because they are all called before
    // this function returns.
    auto display = [](World& w) -> GameDisp& { return *w.FindObjectOfType<GameDisp>(true); };
    // The cases cover different meanings of "set". Clearing collisionSound[1] leaves the rest of
    // the list filled, yet the whole field must be reported, and outCamBorder is a mask, where 0
    // counts as empty.
    const Case cases[] = {
        {content::kSeaScene, "GameDisp.damageSlider",
         [&](World& w) { display(w).damageSlider = nullptr; }},
        {content::kSeaScene, "GameDisp.screwPan", [&](World& w) { display(w).screwPan = nullptr; }},
        {content::kSeaScene, "GameDisp.collisionSound",
         [&](World& w) { display(w).collisionSound[1] = nullptr; }},
        {content::kSeaScene, "GameDisp.rudderSound",
         [&](World& w) { display(w).rudderSound = nullptr; }},
        {content::kSeaScene, "GameDisp.nightBritannic",
         [&](World& w) { display(w).nightBritannic = nullptr; }},
        {content::kSeaScene, "WaveGenerator.waveFactor",
         [](World& w) { w.FindObjectOfType<WaveGenerator>(true)->waveFactor = nullptr; }},
        {content::kSeaScene, "CamMgr.outCamBorder",
         [](World& w) { w.FindObjectOfType<CamMgr>(true)->outCamBorder = 0; }},
        {content::kSeaScene, "SceneController.oceanPlane",
         [](World& w) { w.FindObjectOfType<SceneController>(true)->oceanPlane = nullptr; }},
        {content::kMenuScene, "MenuMgr.britannicIllum",
         [](World& w) { w.FindObjectOfType<MenuMgr>(true)->britannicIllum = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that a reference taken out by one case cannot show up in
        // the next. The level matters only to the sea scene.
        BuiltScene s(c.scene, 4);
        c.takeOut(s.world);
        // The list has to be the one for the scene just built: the sea list on the menu scene
        // would report every play component that is not there.
        const Report r =
            wiring::Check(s.world, c.scene == content::kMenuScene ? MenuWires() : SeaWires());
        // Compares the whole list, so the test fails if the name is missing and also if any other
        // reference is reported beside it. Taking out screwPan must give exactly one entry,
        // "GameDisp.screwPan".
        EXPECT_EQ(r.empty, std::vector<std::string>{c.name});
    }
}

}  // namespace
}  // namespace dm::app
