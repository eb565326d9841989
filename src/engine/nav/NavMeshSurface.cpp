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

dtNavMeshParams Params(const nav_detail::Config& c) {
    dtNavMeshParams params{};
    params.orig[0] = c.origin.x;
    params.orig[1] = c.keelY;
    params.orig[2] = c.origin.y;
    params.tileWidth = params.tileHeight = c.tileWorld;
    params.maxTiles = c.tilesX * c.tilesZ;
    params.maxPolys = c.maxPolysPerTile;
    return params;
}

// Takes every tile the cache holds, places the tiles of open sea (one of each class built),
// and leaves the rest waiting for a route to look at them.
void PlanTiles(nav_detail::Mesh& m, nav_detail::TileCache& cache, int& reused,
               nav_detail::BuildLog& log) {
    const nav_detail::Config& c = m.config;
    const int count = c.tilesX * c.tilesZ;
    m.keys = nav_detail::TileKeys(c, m.input);
    m.built.assign(static_cast<std::size_t>(count), {});
    m.waiting.assign(static_cast<std::size_t>(count), 0);
    std::unordered_map<int, nav_detail::OpenTilePtr> openSea;
    std::vector<int> placed;
    reused = 0;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (cache.Find(m.keys[at], m.built[at])) {
            ++reused;
            continue;
        }
        const int tx = i % c.tilesX, tz = i / c.tilesX;
        const int kind = nav_detail::OpenClass(c, m.input, tx, tz);
        if (kind < 0) {
            m.waiting[at] = 1;
            ++m.waitingCount;
            continue;
        }
        auto [copy, first] = openSea.try_emplace(kind);
        if (first) copy->second = nav_detail::BuildOpenTile(c, m.input, tx, tz, log);
        if (copy->second) m.built[at] = nav_detail::PlaceOpenTile(c, *copy->second, tx, tz, log);
        placed.push_back(i);
    }
    if (!log.errors.empty()) return;
    // Before the mesh takes the tiles: it writes its links into their data.
    for (int i : placed)
        cache.Keep(m.keys[static_cast<std::size_t>(i)], m.built[static_cast<std::size_t>(i)]);
}

// Builds `todo` (tile indices) on up to `threads` workers into the mesh; what built without an
// error is kept for later builds, and what failed holds no water.
void BuildOnWorkers(nav_detail::Mesh& m, const std::vector<int>& todo, nav_detail::TileCache& cache,
                    nav_detail::BuildLog& log) {
    const nav_detail::Config& c = m.config;
    const int jobs = static_cast<int>(todo.size());
    const int threads = std::clamp(m.threads, 1, std::max(1, jobs));
    std::vector<nav_detail::BuildLog> logs(static_cast<std::size_t>(threads));
    std::vector<char> failed(todo.size());
    std::atomic<int> next{0};
    auto work = [&](nav_detail::BuildLog& own) {
        for (int j = next++; j < jobs; j = next++) {
            const int i = todo[static_cast<std::size_t>(j)];
            const std::size_t errors = own.errors.size();
            m.built[static_cast<std::size_t>(i)] =
                nav_detail::BuildTile(c, m.input, i % c.tilesX, i / c.tilesX, own);
            failed[static_cast<std::size_t>(j)] = own.errors.size() != errors;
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
    for (std::size_t j = 0; j < todo.size(); ++j) {
        const auto at = static_cast<std::size_t>(todo[j]);
        m.waiting[at] = 0;
        --m.waitingCount;
        if (failed[j]) {
            nav_detail::FreeTile(m.built[at]);
        } else {
            cache.Keep(m.keys[at], m.built[at]);
        }
    }
}

// Puts the library's mesh together from the tiles built so far. They join in grid order
// whatever was built when, so each polygon's links come in the order the whole mesh has them,
// and a search over tiles all built goes exactly as it would over the whole mesh.
bool Assemble(nav_detail::Mesh& m, const dtNavMeshParams& params, nav_detail::BuildLog& log) {
    dtFreeNavMeshQuery(m.query);
    dtFreeNavMesh(m.nav);
    m.query = dtAllocNavMeshQuery();
    m.nav = dtAllocNavMesh();
    m.tiles = m.polygons = 0;
    m.digest = 0;
    if (!m.nav || !m.query) {
        log.errors.emplace_back("out of memory");
        return false;
    }
    if (dtStatusFailed(m.nav->init(&params))) {
        log.errors.emplace_back("the tile grid was refused");
        return false;
    }
    for (nav_detail::TileData& t : m.built) {
        if (!t.data) continue;
        if (dtStatusFailed(m.nav->addTile(t.data, t.size, 0, 0, nullptr))) {
            nav_detail::FreeTile(t);
            log.errors.emplace_back("a tile was refused by the mesh");
            continue;
        }
        ++m.tiles;
        m.polygons += t.polygons;
    }
    if (dtStatusFailed(m.query->init(m.nav, nav_detail::kQueryNodes))) {
        log.errors.emplace_back("out of memory");
        return false;
    }
    return true;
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

int NavMeshSurface::waitingTileCount() const {
    return mesh_ ? mesh_->waitingCount : 0;
}

bool NavMeshSurface::BuildNavMesh() {
    Clear();
    reusedTiles_ = 0;
    auto refuse = [this](const std::string& why) {
        Log::Error("Navigation mesh not built: " + why);
        mesh_.reset();
        return false;
    };
    if (std::string why = Check(settings); !why.empty()) return refuse(why);
    nav_detail::Config c = MakeConfig(settings);
    const int tileBits = Bits(c.tilesX * c.tilesZ);
    if (tileBits > kRefBits - 6) return refuse("too many tiles; use larger cells or tiles");
    const int polyBits = std::min(kRefBits - tileBits, 16);
    c.maxPolysPerTile = 1 << polyBits;

    auto mesh = std::make_unique<nav_detail::Mesh>();
    mesh->config = c;
    mesh->threads = settings.threads > 0 ? settings.threads : WorkerCount();
    mesh->input = nav_detail::Gather(world_, c, cache_.get());
    nav_detail::BuildLog log;
    PlanTiles(*mesh, *cache_, reusedTiles_, log);
    cache_->EndBuild();
    mesh->surfaceY = c.keelY + c.ch;
    mesh->seaLevel = settings.seaLevel;
    mesh->ch = c.ch;
    mesh->snap = std::max(settings.snapDistance, 0.f);
    mesh->reach = glm::length(settings.areaSize);
    mesh_ = std::move(mesh);
    // No water yet in what was built: whether there is any is known only from the rest.
    const bool dry = std::none_of(mesh_->built.begin(), mesh_->built.end(),
                                  [](const nav_detail::TileData& t) { return t.polygons > 0; });
    if (dry && log.errors.empty()) {
        std::vector<int> all;
        for (int i = 0; i < c.tilesX * c.tilesZ; ++i) {
            if (mesh_->waiting[static_cast<std::size_t>(i)]) all.push_back(i);
        }
        BuildOnWorkers(*mesh_, all, *cache_, log);
    }
    if (log.errors.empty()) Assemble(*mesh_, Params(c), log);
    for (const std::string& e : log.errors)
        Log::Error("Navigation mesh: " + e);
    if (!log.errors.empty()) return refuse("the build failed");
    if (mesh_->polygons == 0 && mesh_->waitingCount == 0)
        return refuse("no open water in the area");
    return true;
}

void NavMeshSurface::BuildAllTiles() {
    if (!mesh_ || mesh_->waitingCount == 0) return;
    std::vector<int> all;
    for (std::size_t i = 0; i < mesh_->waiting.size(); ++i) {
        if (mesh_->waiting[i]) all.push_back(static_cast<int>(i));
    }
    BuildWaiting(std::move(all));
}

void NavMeshSurface::BuildWaiting(std::vector<int> tiles) {
    if (!mesh_) return;
    std::sort(tiles.begin(), tiles.end());
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    std::erase_if(tiles, [&](int i) { return !mesh_->waiting[static_cast<std::size_t>(i)]; });
    if (tiles.empty()) return;
    nav_detail::BuildLog log;
    BuildOnWorkers(*mesh_, tiles, *cache_, log);
    for (const std::string& e : log.errors)
        Log::Error("Navigation mesh: " + e + " (the tile holds no water)");
    nav_detail::BuildLog joined;
    if (!Assemble(*mesh_, Params(mesh_->config), joined)) {
        for (const std::string& e : joined.errors)
            Log::Error("Navigation mesh: " + e);
        mesh_.reset();
        return;
    }
    for (const std::string& e : joined.errors)
        Log::Error("Navigation mesh: " + e);
}

}  // namespace dm
