#pragma once
// A generated island: before its first frame it raises a height field on a square grid — a
// rough disc whose outline and relief come from gradient noise, smoothed a few times, with the
// sea floor falling away outside it — and gives the object the mesh and, when it has a mesh
// collider, the grid's triangles to collide with. Four marks stand round it; at night their
// lights flash in four rhythms (continuous, groups of 3, groups of 6 and a long flash, groups
// of 9), by day the lights are out and the marks show their day bodies. The land is drawn in
// one of three materials, each with a night variant.

#include <array>
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class GameObject;
class MeshBuilder;

class ProcIsland : public Component {
public:
    static constexpr int kMaterialChoices = 3;  // materials: 0 to 2 by day, 3 to 5 by night
    static constexpr int kMarks = 4;
    static constexpr float kFlashSeconds = 0.5f;      // one toggle of a quick flash
    static constexpr float kLongFlashSeconds = 3.5f;  // the long flash after a group of 6
    static constexpr float kGroupPauseSeconds = 5;    // between two groups
    static constexpr int kLongFlashGroup = 6;         // the group that ends in a long flash

    // ----- scene values and working state, in the order the generator uses them
    float m_Width = 1;                 // metres per grid column (x)
    float m_Length = 1;                // metres per grid row (z)
    std::int32_t m_SegmentCount = 10;  // grid size S: (S + 1) × (S + 1) points
    std::int32_t count = 0;            // reset at start; nothing reads it
    std::int32_t interNum = 0;         // passes; the smoothing passes are 1 to interNum - 1
    std::int32_t matNum = 0;           // the land material chosen at start, 0 to 2
    float m_Height = 10;               // relief height, metres
    float k_Perlin = 4;                // relief noise scale, grid cells
    float perlin_Offset = 0;
    float minY = 1;  // below this a point belongs to the sea floor
    float r_Offset = 0;
    float r_Perlin = 1;  // outline noise scale per radian
    // Drawn vertices per grid cell along each side. At 1 the land is drawn as the grid itself;
    // above it the field is drawn through a smooth curve on a finer grid, and the step down
    // from the land to the sea floor becomes a sloping shore, so the coast follows a curve
    // instead of the grid's cells. The collider keeps the grid's triangles either way.
    std::int32_t coastDetail = 1;
    float y = 0;                              // the height of the vertex being drawn
    std::vector<std::vector<float>> heights;  // [row][column]
    std::vector<MaterialRef> materials;       // 6: three by day, then their night variants
    // The marks' lights: 0 continuous, 1 groups of 3, 2 groups of 6 and a long flash, 3 groups
    // of 9.
    std::array<Ref<GameObject>, kMarks> flash;
    std::vector<Ref<GameObject>> markBase;  // the marks' day bodies

    // Day or night look; heard from the day cycle's day switch.
    void FlashesSet(bool isDay);

    // One grid vertex with its UV and, when asked, the two triangles of the cell behind it.
    static void BuildQuadForGrid(MeshBuilder& meshBuilder, const Vec3& position, const Vec2& uv,
                                 bool buildTriangles, int vertsPerRow);

    void Start() override;

private:
    Routine NorthFlash();
    Routine AllFlash(int ind, int num);
    void Toggle(int ind);
    void SetFlash(int ind, bool on);
    void StopFlashes();
    void SetLandMaterial(int index);
    void Generate();
    // The land drawn on the finer grid of `coastDetail` (see ProcIslandCoast.cpp).
    void BuildDetailedLand(MeshBuilder& meshBuilder) const;
    // The sea floor's height at row r, column c from the centre, in grid cells.
    float SeaFloor(float r, float c) const;

    std::array<RoutineHandle, kMarks> flashRoutines_{};
};

}  // namespace dm
