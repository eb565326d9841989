#pragma once
// The level builder of a play scene. Before the first frame it reads what the menu chose,
// creates the player's ship and lays the level out: where the ship starts, where the mooring
// gate stands and which way it faces, where the departure line lies, which side the ship
// berths on. Afterwards only its timed routines run: the robot's placement at the berth and
// the deformation test's push.
//
// Built so far: the open sea of levels 0 to 3 and the placeholders of the other ordinary
// levels (the gate where the scene put it). The level pieces, the spiral of islands and
// traffic, the harbour, the sandbox chart and the terrain channels come with their parts.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Template.h"
#include "math/Types.h"

namespace dm {

class GameObject;
class ShipNew;
class Transform;

class IslandsGen : public Component {
public:
    static IslandsGen* instance();  // through Singleton; nullptr (and a log line) when absent

    // Levels 0 to 3 keep the scene's own gate and line, with these small moves.
    static constexpr Vec3 kLevel1Target{300, 1.5f, 1000};
    static constexpr Vec3 kLevel3Gate{0, 0, 300};
    static constexpr Vec3 kHarbourShip{0, 0, -5000};
    static constexpr Vec3 kHarbourGate{0, 0, -5500};
    // Departing, the ship lies this far from the berth frame's centre line, side to the quay.
    static constexpr float kBerthOffset = 20;
    static constexpr float kTugsLeadOut = 150;  // metres the tugs move ahead when departing
    static constexpr float kRobotWait = 3;       // seconds before the robot berths the ship
    static constexpr float kRobotTimeScale = 5;
    static constexpr float kRobotFenderSquash = 0.3f;  // metres the robot presses into the fenders
    static constexpr float kDeformPush = 2;  // force per physics step of the deformation test

    // ----- scene parts
    Ref<Transform> target;       // the target circle of levels 0 and 1
    Ref<GameObject> targetGate;  // the mooring gate; the tugs' places are its children
    Ref<GameObject> procHarbour; // the harbour generator's object, inactive until needed
    Ref<Transform> targetFrame;  // the berth in the gate; departures start the ship there
    Ref<GameObject> gateMesh;    // the drawn gate, hidden when a level piece brings its own
    Ref<Transform> departureExit;  // the departure line
    Ref<Transform> shipStart;      // where arrivals begin; the template's pose when unset
    std::vector<Ref<Transform>> tugs;
    float buildingsDensity = 0;  // chance per free land cell of a building; scaled at start
    bool isTerrainLevel = false, isTerrainLevelNew = false;  // the terrain scenes' builders

    // ----- hazards and scenery (IslandsGenHazards.cpp)
    Template icebergTemplate;
    std::vector<Ref<GameObject>> icebergs;  // its length is the capacity
    Vec3 icebergPos{0, 0, 0};
    std::int32_t minX = -1500, maxX = 1500, minZ = -1400, maxZ = 1500;  // building grid, metres
    std::array<std::int32_t, 4> xInd{-1, 1, -1, 1}, zInd{-1, -1, 1, 1};  // a cell's corners
    Ref<GameObject> buildT;  // parent of the buildings

    // ----- worked out at start
    Ref<Transform> ship;
    std::int32_t isPort = 1;  // berthing side: 1 starboard side to, -1 port side to
    bool isTurn = false;      // a harbour level whose gate is turned by 90 degrees
    bool isFixedLevels = false;
    std::int32_t deltaLevel = 4;  // first level of the level-piece list in use (4 or 19)
    std::int32_t iceNum = 0;
    float shipWidthReal = 0;
    float kDiff = 200, angleNext = 0, targetFi = 0;  // the spiral's spacing and angles

    // The ship is in the world: the sea, the sky and the camera take it up. Wired by the
    // scene, which builds them above this library; unwired, nobody else is told.
    std::function<void(ShipNew&)> shipHandOver;

    // Puts the ship into the berth frame, alongside, for a departure level.
    void DepartureLevelSet();

    // Icebergs drifting with the wind, buildings on the flat land of harbour levels, mines:
    // the routine started last at every level's start.
    Routine IcebergsSet();
    void BuildingsSet();
    void BombSet();

    void Start() override;

private:
    ShipNew* CreateShip();
    void OrdinarySeaLayout();
    void TugFlip();
    float ShipWidth() const;
    void SetGateYaw(float yaw);
    Routine RobotShipSet();
    Routine DeformRobotSet();
};

}  // namespace dm
