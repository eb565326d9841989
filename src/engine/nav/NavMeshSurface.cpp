#include "nav/NavMeshSurface.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/Log.h"
#include "core/Workers.h"
#include "nav/NavBuild.h"
#include "nav/NavMeshData.h"
#include "nav/NavTileCache.h"

namespace dm {

namespace {

constexpr int kQueryNodes = 16384;
constexpr int kRefBits = 22;  // tile and polygon bits of a 32-bit reference; the rest is salt

// Why these settings cannot build, or empty.
std::string Check(const NavMeshBuildSettings& s) {
    if (!(s.areaSize.x > 0 && s.areaSize.y > 0)) return "the sea area is empty";
    if (!(s.cellSize > 0 && s.cellHeight > 0)) return "cell sizes must be positive";
    if (s.tileSize < 16 || s.tileSize > 1024) return "tiles must be 16 to 1024 cells wide";
    if (!(s.agentRadius >= 0 && s.draught >= 0 && s.clearance >= 0))
        return "ship sizes must not be negative";
    if ((s.draught + s.clearance) / s.cellHeight > 1000) return "the cell height is too fine";
    return {};
}

nav_detail::Config MakeConfig(const NavMeshBuildSettings& s) {
    nav_detail::Config c;
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.tileSize = s.tileSize;
    // One cell more than the radius: simplifying the outlines cuts corners by about a cell,
    // and a ship should not find that out on an island's point.
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 1;
    c.border = c.walkableRadius + 3;
    c.tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
    c.seaMin = s.areaCenter - s.areaSize * 0.5f;
    c.seaMax = s.areaCenter + s.areaSize * 0.5f;
    c.origin = c.seaMin;
    c.tilesX = static_cast<int>(std::ceil(s.areaSize.x / c.tileWorld));
    c.tilesZ = static_cast<int>(std::ceil(s.areaSize.y / c.tileWorld));
    c.keelY = s.seaLevel - s.draught;
    c.topY = s.seaLevel + s.clearance;
    c.agentRadius = s.agentRadius;
    c.agentHeight = s.draught + s.clearance;
    c.walkableHeight = std::max(1, static_cast<int>(std::ceil(c.agentHeight / s.cellHeight)));
    c.walkableClimb = 1;
    return c;
}

int Bits(int count) {
    int bits = 0;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

// Every tile the cache does not hold, spread over `threads` workers; the results by tile
// index. What built without an error is kept for the next build.
std::vector<nav_detail::TileData> BuildTiles(const nav_detail::Config& c,
                                             const nav_detail::SceneInput& in, int threads,
                                             nav_detail::TileCache& cache, int& reused,
                                             nav_detail::BuildLog& log) {
    const int count = c.tilesX * c.tilesZ;
    std::vector<nav_detail::TileData> tiles(static_cast<std::size_t>(count));
    const std::vector<nav_detail::TileKey> keys = nav_detail::TileKeys(c, in);
    std::vector<int> todo;
    for (int i = 0; i < count; ++i) {
        if (!cache.Find(keys[static_cast<std::size_t>(i)], tiles[static_cast<std::size_t>(i)]))
            todo.push_back(i);
    }
    reused = count - static_cast<int>(todo.size());

    // One tile of each class of open sea built here; the rest of the class are placed copies.
    std::vector<const nav_detail::OpenTile*> open(static_cast<std::size_t>(count));
    std::unordered_map<int, nav_detail::OpenTilePtr> openSea;
    for (int i : todo) {
        const int kind = nav_detail::OpenClass(c, in, i % c.tilesX, i / c.tilesX);
        if (kind < 0) continue;
        auto [at, first] = openSea.try_emplace(kind);
        if (first) at->second = nav_detail::BuildOpenTile(c, in, i % c.tilesX, i / c.tilesX, log);
        open[static_cast<std::size_t>(i)] = at->second.get();
    }
    threads = std::clamp(threads, 1, std::max(1, static_cast<int>(todo.size())));
    std::vector<nav_detail::BuildLog> logs(static_cast<std::size_t>(threads));
    std::vector<char> failed(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    const int jobs = static_cast<int>(todo.size());
    auto work = [&](nav_detail::BuildLog& own) {
        for (int j = next++; j < jobs; j = next++) {
            const int i = todo[static_cast<std::size_t>(j)];
            const int tx = i % c.tilesX, tz = i / c.tilesX;
            const std::size_t errors = own.errors.size();
            const nav_detail::OpenTile* copy = open[static_cast<std::size_t>(i)];
            tiles[static_cast<std::size_t>(i)] =
                copy ? nav_detail::PlaceOpenTile(c, *copy, tx, tz, own)
                     : nav_detail::BuildTile(c, in, tx, tz, own);
            failed[static_cast<std::size_t>(i)] = own.errors.size() != errors;
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work, std::ref(logs[static_cast<std::size_t>(t)]));
    work(logs[0]);
    for (std::thread& t : pool)
        t.join();
    for (const nav_detail::BuildLog& l : logs)
        log.errors.insert(log.errors.end(), l.errors.begin(), l.errors.end());
    // Before the mesh takes the tiles: it writes its links into their data.
    for (int i : todo) {
        if (!failed[static_cast<std::size_t>(i)])
            cache.Keep(keys[static_cast<std::size_t>(i)], tiles[static_cast<std::size_t>(i)]);
    }
    return tiles;
}

}  // namespace

NavMeshSurface::NavMeshSurface(World& world, const NavMeshBuildSettings& s)
    : settings(s), world_(world), cache_(std::make_unique<nav_detail::TileCache>()) {
    world_.ProvideService<NavMeshSurface>(this);
}

NavMeshSurface::~NavMeshSurface() {
    if (world_.Service<NavMeshSurface>() == this) world_.ProvideService<NavMeshSurface>(nullptr);
}

NavMeshSurface* NavMeshSurface::Of(const World& world) {
    return world.Service<NavMeshSurface>();
}

void NavMeshSurface::Clear() {
    mesh_.reset();
}

void NavMeshSurface::ForgetKeptTiles() {
    cache_ = std::make_unique<nav_detail::TileCache>();
}

bool NavMeshSurface::hasNavMesh() const {
    return mesh_ != nullptr;
}
int NavMeshSurface::tileCount() const {
    return mesh_ ? mesh_->tiles : 0;
}
int NavMeshSurface::polygonCount() const {
    return mesh_ ? mesh_->polygons : 0;
}
std::uint64_t NavMeshSurface::fingerprint() const {
    if (!mesh_) return 0;
    if (mesh_->digest == 0) mesh_->digest = nav_detail::Fingerprint(*mesh_->nav);
    return mesh_->digest;
}

bool NavMeshSurface::BuildNavMesh() {
    Clear();
    reusedTiles_ = 0;
    auto refuse = [](const std::string& why) {
        Log::Error("Navigation mesh not built: " + why);
        return false;
    };
    if (std::string why = Check(settings); !why.empty()) return refuse(why);
    nav_detail::Config c = MakeConfig(settings);
    const int tileBits = Bits(c.tilesX * c.tilesZ);
    if (tileBits > kRefBits - 6) return refuse("too many tiles; use larger cells or tiles");
    const int polyBits = std::min(kRefBits - tileBits, 16);
    c.maxPolysPerTile = 1 << polyBits;

    auto mesh = std::make_unique<nav_detail::Mesh>();
    mesh->nav = dtAllocNavMesh();
    mesh->query = dtAllocNavMeshQuery();
    if (!mesh->nav || !mesh->query) return refuse("out of memory");
    dtNavMeshParams params{};
    params.orig[0] = c.origin.x;
    params.orig[1] = c.keelY;
    params.orig[2] = c.origin.y;
    params.tileWidth = params.tileHeight = c.tileWorld;
    params.maxTiles = c.tilesX * c.tilesZ;
    params.maxPolys = c.maxPolysPerTile;
    if (dtStatusFailed(mesh->nav->init(&params))) return refuse("the tile grid was refused");

    const nav_detail::SceneInput in = nav_detail::Gather(world_, c);
    const int threads = settings.threads > 0 ? settings.threads : WorkerCount();
    nav_detail::BuildLog log;
    std::vector<nav_detail::TileData> tiles =
        BuildTiles(c, in, threads, *cache_, reusedTiles_, log);
    cache_->EndBuild();

    // Tiles join in grid order, so the mesh comes out the same whatever the thread count.
    for (nav_detail::TileData& t : tiles) {
        if (!t.data) continue;
        if (dtStatusFailed(mesh->nav->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            nav_detail::FreeTile(t);
            log.errors.emplace_back("a tile was refused by the mesh");
            continue;
        }
        ++mesh->tiles;
        mesh->polygons += t.polygons;
    }
    for (const std::string& e : log.errors)
        Log::Error("Navigation mesh: " + e);
    if (!log.errors.empty()) return refuse("the build failed");
    if (mesh->polygons == 0) return refuse("no open water in the area");
    if (dtStatusFailed(mesh->query->init(mesh->nav, kQueryNodes))) return refuse("out of memory");

    mesh->surfaceY = c.keelY + c.ch;
    mesh->seaLevel = settings.seaLevel;
    mesh->ch = c.ch;
    mesh->snap = std::max(settings.snapDistance, 0.f);
    mesh->reach = glm::length(settings.areaSize);
    mesh_ = std::move(mesh);
    return true;
}

}  // namespace dm
