#pragma once
// The triangles of a terrain: the collider's grid and the drawn patches with their skirts and
// colours. Every quad is split along the diagonal from its lowest-index corner to its highest,
// wound clockwise seen from above as every mesh is.

#include <cstdint>
#include <vector>

#include "math/Types.h"

namespace dm {

class TerrainData;
struct TerrainPatch;

// Colour by height against the water line, in the terrain's world frame: dark bed deep under
// water, sand about the water line, grass above it, rock high up and on steep slopes.
struct TerrainColors {
    float waterLevel = 0;       // world y of the water line
    float deepBelow = 4;        // metres under water where the bed has turned dark
    float sandAbove = 1.5f;     // metres over water where sand starts giving way to grass
    float grassAbove = 4;       // metres over water where the grass is full
    float rockAbove = 60;       // metres over water where bare rock takes over
    float steepNormalY = 0.7f;  // a slope whose normal points up less than this is rock
    Color deep{0.32f, 0.3f, 0.24f};
    Color sand{0.83f, 0.76f, 0.56f};
    Color grass{0.3f, 0.47f, 0.2f};
    Color rock{0.47f, 0.45f, 0.42f};

    Color At(float worldHeight, float normalY) const;
};

// One patch's share of the drawn mesh, indices counted from its own first vertex.
struct TerrainChunk {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<std::int32_t> triangles;
    int level = -1;  // the level it was built at; -1: not built
};

// The patch at step 2^level with a skirt along all four edges. `baseHeight` is the world y of
// the terrain's origin, for the colours.
void BuildChunk(const TerrainData& data, const TerrainPatch& patch, int level,
                const TerrainColors& colors, float baseHeight, TerrainChunk& out);

// The whole field at every step-th sample as one grid, for the collider.
void BuildGrid(const TerrainData& data, int step, std::vector<Vec3>& vertices,
               std::vector<std::uint32_t>& indices);

}  // namespace dm
