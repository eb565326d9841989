#include "game/ship/WakeFoam.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/GameObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/World.h"
#include "game/ship/ShipNew.h"
#include "render/Texture.h"

namespace dm {

namespace {

constexpr int kHalf = WakeFoam::kCells / 2;
constexpr float kStirred = 0.02f;     // less than this is calm water
constexpr float kWashAstern = 0.45f;  // of the length: the screws, from midships
constexpr float kBowAhead = 0.4f;     // of the length: where the bow wave rises
constexpr float kBowWaveFrom = 2;     // m/s: slower, the bow pushes no wave
constexpr float kSpreadKeep = 0.6f;   // what a cell keeps of itself in a spreading step

constexpr int kTiles = WakeFoam::kCells / WakeFoam::kTile;  // blocks along a side
static_assert(kTiles * WakeFoam::kTile == WakeFoam::kCells);

int Wrap(int c) {
    const int m = c % WakeFoam::kCells;
    return m < 0 ? m + WakeFoam::kCells : m;
}

std::size_t TileOf(int x, int z) {
    return static_cast<std::size_t>(z / WakeFoam::kTile * kTiles + x / WakeFoam::kTile);
}

// As std::lround of a value in [0, 255], without the library call: through double, adding the
// half is exact and truncation is the floor.
std::uint8_t RoundToByte(float v) {
    return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(v) + 0.5));
}

// Calls f(x, z) for every cell of block t, in storage order.
template <class F>
void ForTile(std::size_t t, F&& f) {
    const int tx = static_cast<int>(t) % kTiles * WakeFoam::kTile;
    const int tz = static_cast<int>(t) / kTiles * WakeFoam::kTile;
    for (int z = tz; z < tz + WakeFoam::kTile; ++z)
        for (int x = tx; x < tx + WakeFoam::kTile; ++x)
            f(x, z);
}

// Calls f(i) with the storage index of the first cell of each row of block t; a row's
// kTile cells follow it.
template <class F>
void ForTileRows(std::size_t t, F&& f) {
    const int tx = static_cast<int>(t) % kTiles * WakeFoam::kTile;
    const int tz = static_cast<int>(t) / kTiles * WakeFoam::kTile;
    for (int z = tz; z < tz + WakeFoam::kTile; ++z)
        f(static_cast<std::size_t>(z * WakeFoam::kCells + tx));
}

}  // namespace

void WakeFoam::Awake() {
    foam_.assign(static_cast<std::size_t>(kCells * kCells), 0.f);
    live_.assign(static_cast<std::size_t>(kTiles * kTiles), 0);
    shown_.assign(live_.size(), 1);  // the first frame writes every texel
    spreadTo_.assign(live_.size(), 0);
    visited_.assign(live_.size(), 0);
    for (std::size_t t = 0; t < live_.size(); ++t)
        Visit(static_cast<std::uint32_t>(t));
    was_.assign(foam_.size(), 0.f);
    texture_ = std::make_shared<Texture>(kCells, kCells, TextureFormat::R8);
    texture_->name = "WakeFoam";
    texture_->Apply();
}

float& WakeFoam::Cell(int cx, int cz) {
    return foam_[static_cast<std::size_t>(Wrap(cz) * kCells + Wrap(cx))];
}

void WakeFoam::MarkLive(int cx, int cz) {
    const std::size_t t = TileOf(Wrap(cx), Wrap(cz));
    live_[t] = 1;
    Visit(static_cast<std::uint32_t>(t));
}

float WakeFoam::Cell(int cx, int cz) const {
    return foam_[static_cast<std::size_t>(Wrap(cz) * kCells + Wrap(cx))];
}

float WakeFoam::FoamAt(const Vec3& world) const {
    const int cx = static_cast<int>(std::floor(world.x / cellMetres));
    const int cz = static_cast<int>(std::floor(world.z / cellMetres));
    if (!placed_ || cx < originX_ || cz < originZ_ || cx >= originX_ + kCells ||
        cz >= originZ_ + kCells)
        return 0;
    return Cell(cx, cz);
}

void WakeFoam::ClearColumn(int cx) {
    for (int z = 0; z < kCells; ++z)
        Cell(cx, z) = 0;
}

void WakeFoam::ClearRow(int cz) {
    for (int x = 0; x < kCells; ++x)
        Cell(x, cz) = 0;
}

// The square keeps the ship at its middle: the cells it leaves behind on one side are the
// ones it takes up on the other, emptied first.
void WakeFoam::FollowShip(const Vec3& centre) {
    const int ox = static_cast<int>(std::floor(centre.x / cellMetres)) - kHalf;
    const int oz = static_cast<int>(std::floor(centre.z / cellMetres)) - kHalf;
    if (!placed_ || std::abs(ox - originX_) >= kCells || std::abs(oz - originZ_) >= kCells) {
        std::fill(foam_.begin(), foam_.end(), 0.f);
        std::fill(live_.begin(), live_.end(), 0);
    } else {
        for (int x = std::min(ox, originX_); x < std::max(ox, originX_); ++x)
            ClearColumn(x);
        for (int z = std::min(oz, originZ_); z < std::max(oz, originZ_); ++z)
            ClearRow(z);
    }
    originX_ = ox;
    originZ_ = oz;
    placed_ = true;
}

void WakeFoam::Stamp(const Vec3& world, float radius, float amount) {
    if (amount <= 0) return;
    const float r = std::max(radius, 0.5f * cellMetres);
    const int x0 = static_cast<int>(std::floor((world.x - r) / cellMetres));
    const int x1 = static_cast<int>(std::floor((world.x + r) / cellMetres));
    const int z0 = static_cast<int>(std::floor((world.z - r) / cellMetres));
    const int z1 = static_cast<int>(std::floor((world.z + r) / cellMetres));
    for (int cz = std::max(z0, originZ_); cz <= std::min(z1, originZ_ + kCells - 1); ++cz) {
        for (int cx = std::max(x0, originX_); cx <= std::min(x1, originX_ + kCells - 1); ++cx) {
            const float dx = (static_cast<float>(cx) + 0.5f) * cellMetres - world.x;
            const float dz = (static_cast<float>(cz) + 0.5f) * cellMetres - world.z;
            const float near = 1 - std::sqrt(dx * dx + dz * dz) / r;
            if (near <= 0) continue;
            float& f = Cell(cx, cz);
            f = std::min(1.f, f + amount * near);
            MarkLive(cx, cz);
        }
    }
}

// The wash of the screws astern, with the way the ship makes; the bow wave's shoulders either
// side of the fore body once she makes more than a slow walk.
void WakeFoam::Lay(const ShipNew& ship, float dt) {
    const Transform& t = ship.transform();
    const float length = ship.targetLenght, beam = beamShare * length;
    float wash = 0;
    for (std::size_t i = 0; i < ship.rpm.size(); ++i) {
        const float depth = i < ship.screwRelativeDepth.size() ? ship.screwRelativeDepth[i] : 1.f;
        wash = std::max(wash, depth * std::abs(ship.rpm[i]));
    }
    const float speed = ship.velocityLocal.z;
    const float churn = std::clamp(wash / fullWashRate, 0.f, 1.f);
    const float way = std::clamp(std::abs(speed) / fullBowSpeed, 0.f, 1.f);
    // Per second of foam laid: enough that a cell passed over once reads white.
    const float perSecond = 6 * dt;
    const Vec3 ahead = t.forward(), side = t.right();
    Stamp(t.position() - ahead * (kWashAstern * length), 0.6f * beam,
          perSecond * std::max(churn, 0.5f * way));
    if (speed > kBowWaveFrom) {
        const Vec3 bow = t.position() + ahead * (kBowAhead * length);
        const float bowWave = perSecond * way;
        Stamp(bow + side * (0.55f * beam), 0.3f * beam, bowWave);
        Stamp(bow - side * (0.55f * beam), 0.3f * beam, bowWave);
    }
}

// Foam drifts outward as it ages: each cell gives some of itself to its four neighbours, so
// a trail widens behind the ship as a real wake does. Only blocks with foam and the blocks
// round them can change: a calm cell among calm neighbours stays calm. Each block's cells
// read only the copy, so the blocks may go in any order.
void WakeFoam::Spread() {
    // The copy is zero but for the blocks with foam, as the square is: only those are copied
    // in, and cleared again after.
    copied_.clear();
    spreading_.clear();
    const auto reach = [this](int x, int z) {
        const auto t =
            static_cast<std::uint32_t>((z + kTiles) % kTiles * kTiles + (x + kTiles) % kTiles);
        if (!spreadTo_[t]) {
            spreadTo_[t] = 1;
            spreading_.push_back(t);
        }
    };
    for (const std::uint32_t t : visiting_) {
        if (!live_[t]) continue;
        copied_.push_back(t);
        ForTileRows(t, [this](std::size_t i) {
            std::copy_n(foam_.begin() + static_cast<std::ptrdiff_t>(i), kTile,
                        was_.begin() + static_cast<std::ptrdiff_t>(i));
        });
        const int tx = static_cast<int>(t) % kTiles, tz = static_cast<int>(t) / kTiles;
        reach(tx, tz);
        reach(tx - 1, tz);
        reach(tx + 1, tz);
        reach(tx, tz - 1);
        reach(tx, tz + 1);
    }
    const auto at = [this](int x, int z) {
        return was_[static_cast<std::size_t>(Wrap(z) * kCells + Wrap(x))];
    };
    for (const std::uint32_t t : spreading_) {
        spreadTo_[t] = 0;
        bool foamy = false;
        ForTile(t, [&](int x, int z) {
            const float around = at(x - 1, z) + at(x + 1, z) + at(x, z - 1) + at(x, z + 1);
            if (around == 0 && at(x, z) == 0) return;
            float& f = foam_[static_cast<std::size_t>(z * kCells + x)];
            f = kSpreadKeep * at(x, z) + 0.25f * (1 - kSpreadKeep) * around;
            foamy = foamy || f != 0;
        });
        live_[t] = foamy;
        if (foamy) Visit(t);
    }
    for (const std::uint32_t t : copied_) {
        ForTileRows(t, [this](std::size_t i) {
            std::fill_n(was_.begin() + static_cast<std::ptrdiff_t>(i), kTile, 0.f);
        });
    }
}

// Every cell loses its share of foam; what falls below the stirred level is calm again.
void WakeFoam::Fade(float keep) {
    for (const std::uint32_t t : visiting_) {
        if (!live_[t]) continue;
        bool foamy = false;
        ForTileRows(t, [&](std::size_t first) {
            float* row = &foam_[first];
            for (int i = 0; i < kTile; ++i) {
                row[i] = row[i] * keep < kStirred ? 0.f : row[i] * keep;
                foamy |= row[i] != 0;
            }
        });
        live_[t] = foamy;
    }
}

// Texel (x, y) holds world cell (x, z) modulo the square, as a repeating texture samples it
// from world x, z divided by the square's span. A block that is calm and was shown calm
// already reads zero, and is visited no more. True when some texel is not zero.
bool WakeFoam::ShowTiles() {
    auto bytes = texture_->data();
    bool any = false;
    for (const std::uint32_t t : visiting_) {
        if (!live_[t] && !shown_[t]) continue;
        bool shown = false;
        ForTileRows(t, [&](std::size_t first) {
            for (std::size_t i = first; i < first + kTile; ++i) {
                bytes[i] = RoundToByte(std::clamp(foam_[i], 0.f, 1.f) * 255);
                shown |= bytes[i] != 0;
            }
        });
        shown_[t] = shown;
        any = any || shown;
    }
    std::erase_if(visiting_, [this](std::uint32_t t) {
        const bool calm = !live_[t] && !shown_[t];
        if (calm) visited_[t] = 0;
        return calm;
    });
    return any;
}

void WakeFoam::Visit(std::uint32_t t) {
    if (visited_[t]) return;
    visited_[t] = 1;
    visiting_.push_back(t);
}

void WakeFoam::LateUpdate() {
    const ShipNew* lead = nullptr;
    for (const Ref<ShipNew>& s : ships) {
        if (s) {
            lead = s.get();
            break;
        }
    }
    if (!lead || !texture_) return;
    const float dt = Time::deltaTime();
    FollowShip(lead->transform().position());
    if (dt > 0) {
        Fade(std::exp(-dt / std::max(lifeSeconds, 1e-3f)));
        sinceSpread_ += dt;
        if (sinceSpread_ >= spreadEvery) {
            sinceSpread_ = 0;
            Spread();
        }
        sinceTrafficLook_ -= dt;
        if (withTraffic && sinceTrafficLook_ <= 0) {
            sinceTrafficLook_ = trafficLookEvery;
            traffic_.clear();
            for (ShipNew* s : world().FindObjectsOfType<ShipNew>()) {
                if (s->isActive) traffic_.emplace_back(s);
            }
        }
        for (const auto* list : {&ships, &traffic_}) {
            for (const Ref<ShipNew>& s : *list) {
                if (const ShipNew* ship = s.get(); ship && ship->gameObject().activeInHierarchy())
                    Lay(*ship, dt);
            }
        }
    }
    const bool any = ShowTiles();
    if (any || stirred_) texture_->Apply();
    stirred_ = any;
    if (Material* m = water.get()) {
        const float span = static_cast<float>(kCells) * cellMetres;
        const Vec3 c = lead->transform().position();
        m->SetTexture("_WakeTex", texture_);
        // Calm all round: the water need not look for any.
        m->SetVector("_WakeRect", {c.x, c.z, any ? 1 / span : 0.f, 0.5f * span});
    }
}

}  // namespace dm
