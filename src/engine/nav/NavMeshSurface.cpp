#include "nav/NavMeshSurface.h"

#include <DetourAlloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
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

// Adds a built tile with water to the library's mesh, which borrows its data; false when it
// has none, or the mesh refused it (then it holds no water).
bool AddTile(nav_detail::Mesh& m, nav_detail::TileData& t, nav_detail::BuildLog& log) {
    if (!t.data) return false;
    if (dtStatusFailed(m.nav->addTile(t.data, t.size, 0, 0, nullptr))) {
        nav_detail::FreeTile(t);
        log.errors.emplace_back("a tile was refused by the mesh");
        return false;
    }
    ++m.tiles;
    m.polygons += t.polygons;
    return true;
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
    for (nav_detail::TileData& t : m.built)
        AddTile(m, t, log);
    if (dtStatusFailed(m.query->init(m.nav, nav_detail::kQueryNodes))) {
        log.errors.emplace_back("out of memory");
        return false;
    }
    return true;
}

// Puts each polygon's links in `tile` in the order a mesh put together in grid order has them.
// A tile joining the library's mesh links itself to its neighbours and them to it, each new
// link in front of a polygon's list; put together in grid order, a polygon's list holds first
// the links to the later tiles, the last to join first, then those it made to the earlier
// ones as it joined, side 7 first, then its own. Each neighbour's links keep their order.
void GridOrder(const dtNavMesh& nav, const dtMeshTile& tile, int tilesX) {
    const int self = tile.header->x + tile.header->y * tilesX;
    constexpr int kEarlier = 1 << 24, kOwn = 1 << 25;
    std::vector<std::pair<int, unsigned>> order;
    for (int p = 0; p < tile.header->polyCount; ++p) {
        dtPoly& poly = tile.polys[p];
        order.clear();
        for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = tile.links[k].next) {
            const dtMeshTile* to =
                nav.getTile(static_cast<int>(nav.decodePolyIdTile(tile.links[k].ref)));
            const int dx = to->header->x - tile.header->x, dy = to->header->y - tile.header->y;
            const int at = to->header->x + to->header->y * tilesX;
            int key = kOwn;
            if (to != &tile && at > self) {
                key = kEarlier - 1 - at;
            } else if (to != &tile) {
                const int side = dx > 0 ? 0 : dy > 0 ? 2 : dx < 0 ? 4 : 6;
                key = kEarlier + 7 - side;
            }
            order.emplace_back(key, k);
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        unsigned* next = &poly.firstLink;
        for (const auto& [key, k] : order) {
            *next = k;
            next = &tile.links[k].next;
        }
        *next = DT_NULL_LINK;
    }
}

// Adds the tiles just built (tile indices, in grid order) to the mesh as it stands, and puts
// their links and their neighbours' in grid order: the mesh then searches exactly as one put
// together afresh, at a fraction of the cost. (Only the references differ, which no answer
// reads.)
void Join(nav_detail::Mesh& m, const std::vector<int>& added, nav_detail::BuildLog& log) {
    const nav_detail::Config& c = m.config;
    std::vector<int> touched;
    for (int i : added) {
        if (!AddTile(m, m.built[static_cast<std::size_t>(i)], log)) continue;
        const int tx = i % c.tilesX, tz = i / c.tilesX;
        touched.push_back(i);
        if (tx > 0) touched.push_back(i - 1);
        if (tx + 1 < c.tilesX) touched.push_back(i + 1);
        if (tz > 0) touched.push_back(i - c.tilesX);
        if (tz + 1 < c.tilesZ) touched.push_back(i + c.tilesX);
    }
    m.digest = 0;
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (int i : touched) {
        if (const dtMeshTile* tile = m.nav->getTileAt(i % c.tilesX, i / c.tilesX, 0))
            GridOrder(*m.nav, *tile, c.tilesX);
    }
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

bool NavMeshSurface::LinkedAsAfresh() const {
    if (!mesh_) return true;
    const nav_detail::Mesh& m = *mesh_;
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> fresh(dtAllocNavMesh(), dtFreeNavMesh);
    if (!fresh || dtStatusFailed(fresh->init(m.nav->getParams()))) return false;
    for (const nav_detail::TileData& t : m.built) {
        if (!t.data) continue;
        auto* copy =
            static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(t.size), DT_ALLOC_PERM));
        if (!copy) return false;
        std::memcpy(copy, t.data, static_cast<std::size_t>(t.size));
        if (dtStatusFailed(fresh->addTile(copy, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(copy);
            return false;
        }
    }
    // Each polygon's links as the tile, polygon, edge, side and span they name, in order.
    auto links = [](const dtNavMesh& nav, const dtMeshTile& tile) {
        std::vector<std::array<int, 7>> out;
        for (int p = 0; p < tile.header->polyCount; ++p) {
            for (unsigned k = tile.polys[p].firstLink; k != DT_NULL_LINK; k = tile.links[k].next) {
                const dtLink& l = tile.links[k];
                const dtMeshTile* to = nav.getTile(static_cast<int>(nav.decodePolyIdTile(l.ref)));
                out.push_back({to->header->x, to->header->y,
                               static_cast<int>(nav.decodePolyIdPoly(l.ref)), l.edge, l.side,
                               l.bmin, l.bmax});
            }
            out.push_back({-1, p, 0, 0, 0, 0, 0});
        }
        return out;
    };
    const nav_detail::Config& c = m.config;
    for (int z = 0; z < c.tilesZ; ++z) {
        for (int x = 0; x < c.tilesX; ++x) {
            const dtMeshTile* a = m.nav->getTileAt(x, z, 0);
            const dtMeshTile* b = fresh->getTileAt(x, z, 0);
            if (!a != !b || (a && links(*m.nav, *a) != links(*fresh, *b))) return false;
        }
    }
    return true;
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
    // While tiles still wait, the new ones join the mesh as it stands; the whole mesh is put
    // together afresh, the same bytes as one built at once.
    if (mesh_->waitingCount > 0 && mesh_->nav) {
        Join(*mesh_, tiles, joined);
    } else if (!Assemble(*mesh_, Params(mesh_->config), joined)) {
        for (const std::string& e : joined.errors)
            Log::Error("Navigation mesh: " + e);
        mesh_.reset();
        return;
    }
    for (const std::string& e : joined.errors)
        Log::Error("Navigation mesh: " + e);
}

}  // namespace dm
