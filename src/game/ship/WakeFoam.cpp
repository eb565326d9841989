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

int Wrap(int c) {
    const int m = c % WakeFoam::kCells;
    return m < 0 ? m + WakeFoam::kCells : m;
}

}  // namespace

void WakeFoam::Awake() {
    foam_.assign(static_cast<std::size_t>(kCells * kCells), 0.f);
    texture_ = std::make_shared<Texture>(kCells, kCells, TextureFormat::R8);
    texture_->name = "WakeFoam";
    texture_->Apply();
}

float& WakeFoam::Cell(int cx, int cz) {
    return foam_[static_cast<std::size_t>(Wrap(cz) * kCells + Wrap(cx))];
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
// a trail widens behind the ship as a real wake does.
void WakeFoam::Spread() {
    std::vector<float> was = foam_;
    const auto at = [&was](int x, int z) {
        return was[static_cast<std::size_t>(Wrap(z) * kCells + Wrap(x))];
    };
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            const float around = at(x - 1, z) + at(x + 1, z) + at(x, z - 1) + at(x, z + 1);
            if (around == 0 && at(x, z) == 0) continue;
            foam_[static_cast<std::size_t>(z * kCells + x)] =
                kSpreadKeep * at(x, z) + 0.25f * (1 - kSpreadKeep) * around;
        }
    }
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
        const float keep = std::exp(-dt / std::max(lifeSeconds, 1e-3f));
        for (float& f : foam_)
            f = f * keep < kStirred ? 0.f : f * keep;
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
    // Texel (x, y) holds world cell (x, z) modulo the square, as a repeating texture samples
    // it from world x, z divided by the square's span.
    auto bytes = texture_->data();
    bool any = false;
    for (std::size_t i = 0; i < foam_.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(std::lround(std::clamp(foam_[i], 0.f, 1.f) * 255));
        any = any || bytes[i] != 0;
    }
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
