/*
 * Digests a build's inputs into 128-bit keys and keeps finished tiles under them, so a tile whose
 * inputs match an earlier one can be copied, not built. TileKeys gives one key per tile, Find and
 * Keep read and store bytes under it, and EndBuild drops what has aged. They share build_, the
 * current build's number: lookups and stores stamp entries with it and EndBuild compares the
 * stamps, so it belongs after the build's last Find or Keep.
 */
#include "nav/NavTileCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cstring>

#include "platform/Compat.h"  // <bit>

namespace dm::nav_detail {

namespace {

// Two independent 64-bit digests side by side: a false match needs both to collide.
class Digest {
public:
    // Each word is folded into the running state, so the key depends on order too. The added
    // constant keeps b_ from sticking at zero, which Mix maps to itself.
    void Add(std::uint32_t w) {
        a_ = (a_ ^ w) * 0x100000001B3ull;
        b_ = Mix(b_ + w + 0x9E3779B97F4A7C15ull);
    }
    void Add(int i) { Add(static_cast<std::uint32_t>(i)); }
    // Goes by bits, not value: 0.0f and -0.0f compare equal but digest differently.
    void Add(float f) { Add(std::bit_cast<std::uint32_t>(f)); }
    void Add(const Vec2& v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(const Vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const TileKey& k) {
        Add(static_cast<std::uint32_t>(k.a));
        Add(static_cast<std::uint32_t>(k.a >> 32));
        Add(static_cast<std::uint32_t>(k.b));
        Add(static_cast<std::uint32_t>(k.b >> 32));
    }
    template <class T>
    void AddAll(const std::vector<T>& values) {
        // The count goes first so neighbouring lists can't run together: {1,2},{3} and {1},{2,3}
        // would otherwise feed the same words.
        Add(static_cast<int>(values.size()));
        for (const T& v : values)
            Add(v);
    }
    TileKey key() const { return {a_, b_}; }

private:
    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t a_ = 0xCBF29CE484222325ull;
    std::uint64_t b_ = 0x243F6A8885A308D3ull;
};

}  // namespace

// A setting that changes a tile's bytes has to be added here, or tiles built under its old value
// would still match.
TileKey KeyOf(const Config& c) {
    Digest d;
    d.Add(c.cs);
    d.Add(c.ch);
    d.Add(c.tileSize);
    d.Add(c.border);
    d.Add(c.tileWorld);
    d.Add(c.tilesX);
    d.Add(c.tilesZ);
    d.Add(c.origin);
    d.Add(c.seaMin);
    d.Add(c.seaMax);
    d.Add(c.keelY);
    d.Add(c.topY);
    d.Add(c.walkableHeight);
    d.Add(c.walkableClimb);
    d.Add(c.walkableRadius);
    d.Add(c.agentRadius);
    d.Add(c.agentHeight);
    d.Add(c.maxPolysPerTile);
    return d.key();
}

// trisByTile stays out: ShareOutByTile derives it from the mesh and the config, and a tile's key
// takes in the config separately.
TileKey KeyOf(const Solid& s) {
    Digest d;
    d.AddAll(s.verts);
    d.AddAll(s.tris);
    d.Add(s.min);
    d.Add(s.max);
    d.Add(s.fillDown ? 1 : 0);
    d.AddAll(s.upright);
    return d.key();
}

namespace {

TileKey Of(const KeepOut& k) {
    Digest d;
    d.Add(k.center);
    d.Add(k.radius);
    return d.key();
}

TileKey Of(const AreaVolume& v) {
    Digest d;
    d.AddAll(v.footprint);
    d.Add(v.min);
    d.Add(v.max);
    d.Add(v.area);
    return d.key();
}

}  // namespace

TileKey KeyOf(std::span<const float> values) {
    Digest d;
    for (float v : values)
        d.Add(v);
    return d.key();
}

TileKey Join(const TileKey& first, const TileKey& second) {
    Digest d;
    d.Add(first);
    d.Add(second);
    return d.key();
}

std::vector<TileKey> TileKeys(const Config& c, const SceneInput& in) {
    // Each input digested once; a tile's key joins the digests of the inputs it reads.
    std::vector<TileKey> solids, keepOuts, volumes;
    for (const Solid& s : in.solids)
        solids.push_back(s.key == TileKey{} ? KeyOf(s) : s.key);
    for (const KeepOut& k : in.keepOuts)
        keepOuts.push_back(Of(k));
    for (const AreaVolume& v : in.volumes)
        volumes.push_back(Of(v));
    const TileKey settings = KeyOf(c);

    std::vector<TileKey> keys;
    keys.reserve(static_cast<std::size_t>(c.tilesX * c.tilesZ));
    for (int tz = 0; tz < c.tilesZ; ++tz) {
        for (int tx = 0; tx < c.tilesX; ++tx) {
            float bmin[3], bmax[3];
            ReadBounds(c, tx, tz, bmin, bmax);
            Digest d;
            d.Add(settings);
            // Pack writes the tile's place into its data, so even two tiles of open sea need
            // separate keys.
            d.Add(tx);
            d.Add(tz);
            const int tile = tx + tz * c.tilesX;
            in.solidsNear.Each(tile, in.solids.size(), [&](std::size_t i) {
                const Solid& s = in.solids[i];
                // The same test BuildPolys makes before stamping; the two must stay in step, or a
                // solid could change a tile without changing its key. The bounds take in the
                // border.
                if (Overlaps({s.min.x, s.min.z}, {s.max.x, s.max.z}, bmin, bmax)) d.Add(solids[i]);
            });
            // Marks where the solids end, so a digest can't pass from one list to the next
            // unnoticed.
            d.Add(-1);
            in.keepOutsNear.Each(tile, in.keepOuts.size(), [&](std::size_t i) {
                const KeepOut& k = in.keepOuts[i];
                const Vec2 r(k.radius);
                if (Overlaps(k.center - r, k.center + r, bmin, bmax)) d.Add(keepOuts[i]);
            });
            d.Add(-2);
            for (std::size_t i = 0; i < in.volumes.size(); ++i) {
                const AreaVolume& v = in.volumes[i];
                if (Overlaps(v.min, v.max, bmin, bmax)) d.Add(volumes[i]);
            }
            keys.push_back(d.key());
        }
    }
    return keys;
}

// Goes by the mesh's slot order, so the same tiles in other slots digest differently.
std::uint64_t Fingerprint(const dtNavMesh& mesh) {
    Digest d;
    const dtNavMeshParams* p = mesh.getParams();
    d.Add(p->maxTiles);
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header || !tile->data) continue;
        d.Add(tile->header->x);
        d.Add(tile->header->y);
        d.Add(tile->dataSize);
        // The header's salt and links are the mesh's own bookkeeping; the data as built is
        // what must agree.
        for (int b = 0; b < tile->dataSize; ++b)
            d.Add(static_cast<std::uint32_t>(tile->data[b]));
    }
    return d.key().a ^ d.key().b;
}

bool TileCache::Find(const TileKey& key, TileData& out) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    Entry& e = it->second;
    e.lastBuild = build_;
    // Overwrites without freeing, so `out` must not own data on entry.
    out = {};
    // True with null data means a tile known to be empty; false means build it.
    if (e.data.empty()) return true;
    // Detour's allocator, because the data is later released with dtFree.
    out.data = static_cast<unsigned char*>(dtAlloc(e.data.size(), DT_ALLOC_PERM));
    if (!out.data) return false;
    std::memcpy(out.data, e.data.data(), e.data.size());
    out.size = static_cast<int>(e.data.size());
    out.polygons = e.polygons;
    return true;
}

void TileCache::Keep(const TileKey& key, const TileData& built) {
    Entry e;
    if (built.data) e.data.assign(built.data, built.data + built.size);
    e.polygons = built.polygons;
    e.lastBuild = build_;
    // Added before the insert; a replaced entry's size comes off below. 120 bytes over 100 nets
    // 20.
    bytes_ += e.data.size();
    auto [it, added] = entries_.try_emplace(key, std::move(e));
    if (!added) {
        bytes_ -= it->second.data.size();
        // try_emplace leaves `e` unmoved when the key exists, so it can still be moved here.
        it->second = std::move(e);
    }
}

// Null on a miss. The pointer is into the cache's own copy, which a later sweep may drop.
const TileShares* TileCache::FindShares(const TileKey& mesh) {
    return shares_.Find(mesh, build_);
}
void TileCache::KeepShares(const TileKey& mesh, const TileShares& shares) {
    shares_.Keep(mesh, shares, build_);
}
const Solid* TileCache::FindSolid(const TileKey& recipe) {
    return rounds_.Find(recipe, build_);
}
void TileCache::KeepSolid(const TileKey& recipe, const Solid& solid) {
    rounds_.Keep(recipe, solid, build_);
}

void TileCache::EndBuild() {
    // Shares last used in build 10 outlive the sweep of build 13 and go in that of 14.
    shares_.Sweep(build_);
    rounds_.Sweep(build_);
    // In build 100 this is 37, so tiles last used in 36 or before go. The test keeps the unsigned
    // subtraction from wrapping in early builds.
    const std::uint64_t oldest = build_ >= kKeepBuilds ? build_ - kKeepBuilds + 1 : 0;
    std::erase_if(entries_, [&](const auto& kv) {
        const bool stale = kv.second.lastBuild < oldest;
        if (stale) bytes_ -= kv.second.data.size();
        return stale;
    });
    // Over budget: the tiles of the oldest builds go first, never this build's own.
    for (std::uint64_t b = oldest; bytes_ > kMaxBytes && b < build_; ++b) {
        // Drops a whole build's tiles at a time. If this build's own exceed the budget, the cache
        // stays over it.
        std::erase_if(entries_, [&](const auto& kv) {
            const bool old = kv.second.lastBuild == b;
            if (old) bytes_ -= kv.second.data.size();
            return old;
        });
    }
    // Last, since the sweeps above take build_ as the build just finished.
    ++build_;
}

}  // namespace dm::nav_detail
