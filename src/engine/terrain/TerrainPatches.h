#pragma once
// The drawn terrain's level of detail. The field is cut into square patches of kPatchCells
// cells; each patch is drawn with every step-th sample (step 1, 2, 4 … kPatchCells), the step
// chosen per patch from how far the camera is: the largest step whose height error, seen from
// there, stays within the allowed pixels on screen. Beyond the base-map distance every patch
// takes the coarsest step. Patches of different steps meet at edges whose in-between points
// differ; each patch hangs a skirt from every inner edge, deep enough to cover the worst crack
// any pairing of steps could open there.

#include <vector>

#include "math/Types.h"

namespace dm {

class TerrainData;

// What the levels are chosen for: a camera in the terrain's own frame.
struct TerrainView {
    Vec3 camera{0};
    float fovY = 60;           // vertical, degrees
    float screenHeight = 720;  // pixels the picture is tall
    float basemapDistance = 1000;
    float pixelError = 5;
};

struct TerrainPatch {
    int i0 = 0, j0 = 0, i1 = 0, j1 = 0;  // first and last sample along x and z
    Vec3 boundsMin{0}, boundsMax{0};     // of the surface, terrain frame
    // Largest height difference, metres, between the full field and the patch drawn at step
    // 2^level; never smaller for a coarser level.
    std::vector<float> errors;
    // Metres the skirt hangs below each edge, in the order near (-z), +x, far (+z), -x; 0 on
    // the field's outer border, where no neighbour can open a crack.
    float skirtDepth[4] = {0, 0, 0, 0};
};

// Every step-th sample index from first to last, last always included.
std::vector<int> StepSamples(int first, int last, int step);

class TerrainPatches {
public:
    static constexpr int kPatchCells = 32;
    static constexpr int kLevels = 6;  // steps 1 … 32
    static constexpr int kCoarsestLevel = kLevels - 1;
    // Metres a skirt reaches below the worst crack it has to cover.
    static constexpr float kSkirtMargin = 2;

    static constexpr int StepOf(int level) { return 1 << level; }

    // Lays the patches over the field and measures each one's error per level.
    void Build(const TerrainData& data);

    int perSide() const { return perSide_; }
    const std::vector<TerrainPatch>& patches() const { return patches_; }
    const TerrainPatch& at(int px, int pz) const {
        return patches_[static_cast<std::size_t>(pz * perSide_ + px)];
    }

    // The level to draw a patch at from this view.
    static int ChooseLevel(const TerrainPatch& patch, const TerrainView& view);

private:
    int perSide_ = 0;
    std::vector<TerrainPatch> patches_;
};

}  // namespace dm
