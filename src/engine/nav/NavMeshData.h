#pragma once
// Private to the navigation module: the library's mesh and query behind a NavMeshSurface.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>

namespace dm::nav_detail {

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

    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }
};

}  // namespace dm::nav_detail
