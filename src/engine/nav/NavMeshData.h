#pragma once
// Private to the navigation module: the library's mesh and query behind a NavMeshSurface, and
// what the build saw, for the tiles still waiting to be built.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

#include "nav/NavBuild.h"
#include "nav/NavTileCache.h"

namespace dm::nav_detail {

inline constexpr int kQueryNodes = 16384;  // the most polygons a search keeps in mind

struct Mesh {
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    float surfaceY = 0;  // height of the mesh's polygons (the keel plane)
    float seaLevel = 0;  // height the corners are handed back at
    float ch = 1;
    float snap = 50;
    float reach = 0;  // the sea's diagonal: no water is further from any point on it
    int tiles = 0;
    int polygons = 0;
    mutable std::uint64_t digest = 0;  // of the tiles' bytes, worked out when first asked for

    // The build as it saw the scene: a coast tile is built when a route first looks at it.
    Config config;
    SceneInput input;
    int threads = 1;
    std::vector<TileKey> keys;    // by tile index (tx + tz * tilesX)
    std::vector<TileData> built;  // by tile index; the data is the mesh's, lent to `nav`
    std::vector<char> waiting;    // by tile index: not built yet
    int waitingCount = 0;

    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
        for (TileData& t : built)
            FreeTile(t);
    }

    bool Waiting(int tx, int tz) const {
        return tx >= 0 && tz >= 0 && tx < config.tilesX && tz < config.tilesZ &&
               waiting[static_cast<std::size_t>(tx + tz * config.tilesX)];
    }
};

}  // namespace dm::nav_detail
