#pragma once
// The level builder of a play scene. Before the first frame it reads what the menu chose,
// creates the player's ship and lays the level out: where the ship starts, where the mooring
// gate stands and which way it faces, where the departure line lies, which side the ship
// berths on. Afterwards only its timed routines run: the robot's placement at the berth and
// the deformation test's push.
//
// The definitions are split by kind: IslandsGen.cpp (the common start, the ordinary sea with
// its level pieces and spiral, departures, the robot), IslandsGenLayouts.cpp (the sandbox
// chart and the terrain channels) and IslandsGenHazards.cpp (icebergs, buildings, mines).

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Template.h"
#include "game/state/SaveSand.h"
#include "math/Types.h"

namespace dm {

class GameObject;
class LineRenderer;
class Terrain;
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
    static constexpr float kRobotExitLead = 200;  // metres beyond the line a robot departure restarts
    static constexpr float kRobotExitPush = 10;   // force of each physics step toward the line
    // A robot departure without a master tug waits as long as the tug's release would take.
    static constexpr float kRobotNoTugSeconds = 35;
    static constexpr float kRobotTugsTimeout = 300;  // game seconds to wait for the tugs' release
    static constexpr float kDeformPush = 2;  // force per physics step of the deformation test

    // Berthing side of each level piece, by its index in the list in use.
    static constexpr std::array<std::int32_t, 15> kFixedPort{1, 1, 1, 1, -1, 1, -1, 1,
                                                             1, 1, -1, 1, -1, -1, -1};
    static constexpr float kTrafficDisc = 4000;     // traffic scattered around a level piece
    static constexpr float kTrafficSpacing = 300;   // metres between traffic ships
    static constexpr int kTrafficDrawsPerShip = 200;  // then the scatter gives up on a ship
    static constexpr float kIslandReach = 300;  // metres an island spreads from its centre
    // Open water the spiral leaves round the ship's start, so that it can get under way.
    static constexpr float kStartClearance = 200;

    // ----- scene parts
    Ref<Transform> target;       // the target circle of levels 0 and 1
    Ref<GameObject> targetGate;  // the mooring gate; the tugs' places are its children
    Ref<GameObject> procHarbour; // the harbour generator's object, inactive until needed
    Ref<Transform> targetFrame;  // the berth in the gate; departures start the ship there
    Ref<GameObject> gateMesh;    // the drawn gate, hidden when a level piece brings its own
    Ref<Transform> departureExit;  // the departure line
    Ref<Transform> shipStart;      // where arrivals begin; the template's pose when unset
    // The scene's own scenery of the open-sea levels 0 to 3, put away when a level piece or
    // a harbour takes the water.
    std::vector<Ref<GameObject>> firstLevelsScenery;
    std::vector<Ref<Transform>> tugs;
    float buildingsDensity = 0;  // chance per free land cell of a building; scaled at start
    bool isTerrainLevel = false, isTerrainLevelNew = false;  // the terrain scenes' builders
    Template islandTemplate;                // the spiral's islands
    Template boxTemplate;                   // a block of a sandbox chart
    std::vector<Template> fixedLevelsPref;  // the level pieces, by levelDiff - deltaLevel
    float spiralPitch = 60;  // metres of spiral radius per radian of spiral angle
    Ref<LineRenderer> lineRenderer;  // draws the terrain channel's path
    Ref<Terrain> terrain;            // the landscape of a terrain scene

    // ----- hazards and scenery (IslandsGenHazards.cpp)
    Template icebergTemplate;
    std::vector<Ref<GameObject>> icebergs;  // its length is the capacity
    Vec3 icebergPos{0, 0, 0};
    // The building grid's cells, metres; a building stands in the middle of one and stays
    // under half a cell from it.
    static constexpr std::int32_t kBuildingCell = 100;
    std::int32_t minX = -1500, maxX = 1500, minZ = -1400, maxZ = 1500;  // building grid, metres
    std::array<std::int32_t, 4> xInd{-1, 1, -1, 1}, zInd{-1, -1, 1, 1};  // a cell's corners
    Ref<GameObject> buildT;  // parent of the buildings

    // ----- worked out at start
    Ref<Transform> ship;
    Ref<GameObject> fixedLevel;  // the placed copy of the level piece
    SaveSand saveSand;           // the sandbox chart read at start
    float dl = 0;                // the spiral's last step along its arc, metres
    bool targetSet = false;      // the level piece stands on the spiral
    std::int32_t freeShipNum = 0, shipN = 0;  // traffic ships asked for, and placed
    std::int32_t terrainLevelInd = 0;
    Vec3 islandPos{0, 0, 0}, terrainStartPos{0, 0, 0}, terrainEndPos{0, 0, 0};
    std::vector<Vec3> indicatorMeshPath, fullMeshPath;  // corners of the terrain paths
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
    // Places the level piece (moved to `targetPos` when `isMove`), the gate on its berth and,
    // with `withActive`, the traffic ships around it.
    void FixedLevelSet(bool isMove, bool withActive, const Vec3& targetPos);
    // One traffic ship at (x, 0, z), headed roughly for the origin.
    ShipNew* ActiveShipSet(float shipPositionX, float shipPositionZ);
    // Marks a placed ship as traffic sailing the open sea.
    static void SailFree(ShipNew& ship);

    // The robot's departure: the ship is put 200 m beyond the departure line, facing it, and
    // pushed across. The master tug starts it once released; a ship without tugs starts it
    // itself.
    Routine RobotDeparture();
    bool robotDeparting = false;  // RobotDeparture has put the ship beyond the line

    // Icebergs drifting with the wind, buildings on the flat land of harbour levels, mines:
    // the routine started last at every level's start.
    Routine IcebergsSet();
    void BuildingsSet();
    void BombSet();

    void Start() override;

private:
    ShipNew* CreateShip();
    void OrdinarySeaLayout();
    void SpiralLayout(std::int32_t level);
    void SandboxLayout();
    void TerrainLayout();
    void RebuildNavMesh();
    // Corners of the navigation path over every area; empty without a route.
    std::vector<Vec3> NavigationPath(const Vec3& from, const Vec3& to);
    Routine BuildStaticMesh();
    Routine TerrainPathCalc();
    ShipNew& CreateShipCopy(std::int32_t type, const Vec3& position, float yaw);
    void ClearHarbour();
    // The level piece's footprint on the water (low and high corners), from its box colliders.
    std::pair<Vec2, Vec2> PieceFootprint() const;
    // Whether the level piece moved to `at` keeps its land and quays off the ship's start.
    bool PieceLeavesStartOpen(const Vec3& at) const;
    // Whether an island at `at` keeps its land off the ship's start.
    bool IslandLeavesStartOpen(const Vec3& at) const;
    std::vector<Ref<GameObject>> spiralPlacements_;
    void TugFlip();
    float ShipWidth() const;
    void SetGateYaw(float yaw);
    Routine RobotShipSet();
    Routine DeformRobotSet();
};

}  // namespace dm
