#pragma once
// Private to the navigation module: tiles kept from earlier builds. A tile's key digests
// everything its build reads — the build's numbers, the tile's place, and every solid,
// keep-out and area volume that reaches into its bounds, in the order the build stamps them —
// so a tile whose inputs are unchanged is the same bytes as a fresh build of it, and the
// next level over the same sea (the robot's levels, a level played again) skips the build.

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "nav/NavBuild.h"

class dtNavMesh;

namespace dm::nav_detail {

// The key of every tile of a build, by tile index (tx + tz * tilesX).
std::vector<TileKey> TileKeys(const Config& c, const SceneInput& in);
// The keys of a shape, of a build's numbers, and of two keys together.
TileKey KeyOf(const Solid& s);
TileKey KeyOf(const Config& c);
TileKey Join(const TileKey& first, const TileKey& second);
TileKey KeyOf(std::span<const float> values);

// A digest of every tile's bytes in grid order: equal meshes, equal digests.
std::uint64_t Fingerprint(const dtNavMesh& mesh);

class TileCache {
public:
    // Tiles unused by this many builds in a row, or past this many bytes, are let go.
    static constexpr std::uint64_t kKeepBuilds = 64;
    static constexpr std::size_t kMaxBytes = std::size_t{128} << 20;

    // A copy of the tile kept under `key` (its data allocated for the mesh to own).
    bool Find(const TileKey& key, TileData& out);
    // Keeps a copy of a tile that built without an error (an empty one too: no water).
    void Keep(const TileKey& key, const TileData& built);
    // A big mesh's triangles by tile, kept from earlier builds under `mesh`: the mesh's key
    // joined with the build's numbers. Only the last few builds' are kept.
    const TileShares* FindShares(const TileKey& mesh);
    void KeepShares(const TileKey& mesh, const TileShares& shares);
    // A round shape as triangles, shared out, kept the same way under what it is made from.
    const Solid* FindSolid(const TileKey& recipe);
    void KeepSolid(const TileKey& recipe, const Solid& solid);
    // After each build: forget what recent builds have not used.
    void EndBuild();
    std::size_t size() const { return entries_.size(); }

private:
    struct Hash {
        std::size_t operator()(const TileKey& k) const {
            return static_cast<std::size_t>(k.a ^ (k.b * 0x9E3779B97F4A7C15ull));
        }
    };
    struct Entry {
        std::vector<unsigned char> data;
        int polygons = 0;
        std::uint64_t lastBuild = 0;
    };
    std::unordered_map<TileKey, Entry, Hash> entries_;
    // What the last few builds worked out for a shape, by key.
    template <class T>
    class Recent {
    public:
        static constexpr std::uint64_t kBuilds = 4;
        const T* Find(const TileKey& key, std::uint64_t build) {
            auto it = kept_.find(key);
            if (it == kept_.end()) return nullptr;
            it->second.lastBuild = build;
            return &it->second.value;
        }
        void Keep(const TileKey& key, const T& value, std::uint64_t build) {
            kept_[key] = {value, build};
        }
        void Sweep(std::uint64_t build) {
            std::erase_if(kept_,
                          [&](const auto& kv) { return kv.second.lastBuild + kBuilds <= build; });
        }

    private:
        struct Kept {
            T value;
            std::uint64_t lastBuild = 0;
        };
        std::unordered_map<TileKey, Kept, Hash> kept_;
    };
    Recent<TileShares> shares_;
    Recent<Solid> rounds_;
    std::uint64_t build_ = 1;
    std::size_t bytes_ = 0;
};

}  // namespace dm::nav_detail
