#pragma once
// The harbour of levels 26 to 59: one mesh of land round the origin, its coast a noisy ring,
// cut by a winding channel from the open sea in the south up to the inner basin where the
// gate stands. Pairs of channel marks joined by borders line the channel; keep-out spheres
// beside them split it into an outbound and an inbound lane while the two traffic routes are
// planned. Departing ships wait along the channel, arriving ones out at sea; the player's
// ship starts at sea (arrival) or in the berth (departure, the line then lies off the mouth).
// The harder the level, the narrower, longer and more winding the channel.
//
// Split by concern: ProcHarbour.cpp (start, the start and gate, the channel row by row, day
// and night), ProcHarbourMarks.cpp (marks, lanes, borders and coast segments),
// ProcHarbourTraffic.cpp (the arriving ships and their berths), ProcHarbourMesh.cpp (the
// coast, the channel's cross-sections and the closing of the mesh) and ProcHarbourRoutes.cpp
// (the two traffic routes).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Object.h"
#include "core/Template.h"
#include "game/traffic/HarbourRoutes.h"
#include "math/MeshBuilder.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class GameObject;
class IslandsGen;
class LineRenderer;
class ShipNew;
class Transform;

class ProcHarbour : public HarbourRoutes {
public:
    static ProcHarbour* instance();  // through Singleton; nullptr (and a log line) when absent

    static constexpr int kMaterialChoices = 3;        // materials: 0 to 2 by day, 3 to 5 by night
    static constexpr std::int32_t kFirstLevel = 26;   // levelDiff - 25 = count, 1 to 34
    static constexpr std::int32_t kInnerRowsAt = 80;  // startPos = 80 - count
    static constexpr float kChannelWidthAt = 145;     // baseChannelW = 145 - count
    static constexpr float kChannelNoiseAt = 100;     // perlinChannel = 100 - 2 count
    static constexpr float kStartZ = -4200, kStartZPerLevel = -60;  // the ship's start at sea
    static constexpr float kStartSpreadPerLevel = 30;               // x0 within ± this × count
    static constexpr float kStartYawPerLevel = 15;  // heading within ± this × count
    static constexpr float kLineHeight = 1.5f;      // the departure line over the water
    static constexpr float kMarkInset = 50;         // marks stand this far inside the bank tops
    static constexpr float kLaneNear = 220, kLaneFar = 300;  // keep-out spheres from a mark
    static constexpr float kExitLane = 50;         // departing ships wait this far west of the axis
    static constexpr float kArrivalSpacing = 300;  // arriving ships keep this far apart
    static constexpr float kEnterStartBack = 100;  // the inbound route starts off the mouth
    static constexpr float kLengthMargin = 50;     // added to the channel for the start distance
    static constexpr float kStretchThickness = 10;  // the across scale of a stretched piece
    // The berth slots of arriving ships, side by side across the basin's end of the routes.
    static constexpr float kBerthSlotFirst = -100, kBerthSlotStep = 50;
    static constexpr float kBasinHalfWidth = 1000;    // the basin and channel rows span ± this
    static constexpr float kSlotBankClearance = 150;  // a slot keeps this far off the basin's side

    // The coast's span, the row length and the mark spacing this harbour is laid with, and
    // falls back to when a scene sets them so they cannot be laid.
    static constexpr std::int32_t kDefaultSegmentCount = 340, kDefaultSegmentStart = 20;
    static constexpr std::int32_t kDefaultSegmentL = 20, kDefaultMarkDist = 5;

    // ----- scene values
    std::int32_t m_SegmentCount = kDefaultSegmentCount;  // last coast angle, degrees
    std::int32_t segmentStart = kDefaultSegmentStart;    // first coast angle, degrees
    std::int32_t segmentL = kDefaultSegmentL;            // metres per channel row
    std::int32_t markDist = kDefaultMarkDist;            // rows between channel marks
    float baseR = 4000;                                  // base coast radius, metres
    float k_Perlin = 40;                   // degrees per unit of the coast-radius noise
    float perlinH = 12;                    // rows per unit of the bank-height noise
    float perlinAngle = 25;                // degrees per unit of the coast-slope noise
    float hBase = 9;                       // land height, metres: the quay land buildings stand on
    Template leftTemplate, rightTemplate;  // channel marks: port (west), starboard
    Template capsuleTemplate;              // a stretchable collider of the coast
    Template borderTemplateR, borderTemplateL;  // stretched between two marks
    Template noEnterSphere;                     // a keep-out sphere of a lane
    Ref<GameObject> gateBase;                   // the gate, moved into the basin
    Ref<GameObject> noEnterRight, noEnterLeft;  // parents of the two lanes' spheres
    std::vector<MaterialRef> materials;         // 6: three by day, then their night ones

    // ----- worked out at start
    std::int32_t count = 0;
    std::int32_t startPos = 0;  // first channel row, at the basin
    std::int32_t turn = 0;      // gate side: 0 across the basin's end, ±1 turned to a side
    std::int32_t matNum = 0;
    std::int32_t arriveNumber = 0, departureNumber = 0;
    float perlinChannel = 0, baseChannelW = 0;
    float channelLenght = 0;       // metres from the gate along the channel to the ship's start
    float xBase = 0, xOld = 0;     // channel centre-line x of this row and the last
    std::int32_t indIsland = 0;    // the last coast vertex
    std::int32_t shipCurrent = 0;  // departing ships placed
    float x0 = 0, z0 = 0;          // the ship's start at sea, and the departure line's place
    Ref<ShipNew> activeShip;       // the departing ship being placed
    // 0 current left mark, 1 previous left, 2 left border, 3 current right, 4 previous right,
    // 5 right border.
    std::array<Ref<GameObject>, 6> marks;
    Ref<GameObject> markParent;
    MeshBuilder meshBuilder;
    Ref<IslandsGen> islandsGen;
    std::vector<Vec3> shipsPos;  // taken at sea; 0 the player's start
    Vec3 startPosEnter{0, 0, 0};
    Ref<LineRenderer> lineRenderer;  // the last planned route

    // The routes' ends, fixed in the basin and out at sea.
    static constexpr Vec3 kExitFrom{-300, 0, -800}, kExitTo{0, 0, -6000};
    static constexpr Vec3 kEnterTo{0, 0, -800};
    static constexpr Color kExitColor{0, 1, 0, 1}, kEnterColor{1, 0, 0, 1};

    void LevelSet();
    void PathCalculation();
    // One route through the lane of `lane`'s spheres; where they shut the channel they open,
    // and the points they opened at are added to `openedAt`.
    std::vector<Vec3> LaneRoute(const Ref<GameObject>& lane, const Vec3& from, const Vec3& to,
                                const Color& lineColor, std::vector<Vec3>& openedAt);
    std::vector<Vec3> CreatePath(const Vec3& startPos, const Vec3& endPos, const Color& lineColor);

    void BuildShoreline(MeshBuilder& builder, const Vec3& position, const Vec2& uv,
                        bool buildTriangles);
    void BuildChannel(MeshBuilder& builder, const Vec3& position, const Vec2& uv,
                      bool buildTriangles);
    void SetBetweenVerticies(std::int32_t i, std::int32_t j);
    void SetBetweenVerticies(const Vec3& from, const Vec3& to);
    static void SetBetwee(GameObject& stretched, const GameObject& from, const GameObject& to);

    // Day or night land; heard from the day cycle's day switch.
    void MatSet(bool isDay);

    // How many arriving ships have a berth slot clear of the basin's sides.
    static std::int32_t BerthSlots();

    void Start() override;

private:
    void StartAndGate();
    void Coast();
    void ChannelRow(std::int32_t u, std::int32_t& departureRow);
    void MarkRow(std::int32_t u, float left, float right, float z);
    void ChannelMouth(float left, float right, float z);
    void ArrivingShips();
    void CloseMesh();
    GameObject& MarkCopy(const Template& t, const Vec3& at);
    GameObject& Lane(const Ref<GameObject>& parent, const Vec3& at);
    ShipNew* TrafficShip(const Vec3& at);
    static void TurnToward(Transform& t, const Vec3& at);  // about the vertical only
    void SetLandMaterial(int index);
    void CommitMesh();
    std::int32_t Rows() const;
    bool IsFirstMarkRow(std::int32_t u) const;
    bool IsMarkRow(std::int32_t u) const;
};

}  // namespace dm
