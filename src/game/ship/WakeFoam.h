#pragma once
// The white water a ship leaves on the sea: its propellers' wash astern and the bow wave's
// arms along its sides, laid on a square of sea round the player's ship that spreads and fades
// as it ages, so a turn leaves a curving trail to read from the orbit. The square is a small
// one-channel texture that the water material samples by world position (its "_WakeTex",
// placed by "_WakeRect", whose z is 0 while the square is calm); its cells are reused as the
// square moves on with the ship.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class ShipNew;
class Texture;

class WakeFoam : public Component {
public:
    static constexpr int kCells = 256;  // cells along each side of the square
    static constexpr int kTile = 8;     // cells along a side of the blocks calm water is skipped by

    // ----- scene values
    float cellMetres = 4;             // the square is kCells × this across
    float lifeSeconds = 40;           // foam falls to a third in this time
    float spreadEvery = 0.25f;        // seconds between two spreading steps
    float fullWashRate = 60;          // a propeller's wash rate (depth × |rpm|) that foams fully
    float fullBowSpeed = 8;           // m/s through the water at which the bow wave foams fully
    float beamShare = 0.15f;          // a hull's beam as a share of its length
    MaterialRef water;                // the sea's material, given the texture and its place
    std::vector<Ref<ShipNew>> ships;  // whose wake is laid; the first is the square's centre
    bool withTraffic = true;          // traffic ships under way lay theirs too
    float trafficLookEvery = 1;       // seconds between two looks for traffic ships

    // How much foam lies at a world point now, 0..1 (what the texture holds there).
    float FoamAt(const Vec3& world) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    void Awake() override;
    void LateUpdate() override;

private:
    void FollowShip(const Vec3& centre);
    void ClearColumn(int cx);
    void ClearRow(int cz);
    void Stamp(const Vec3& world, float radius, float amount);
    void Lay(const ShipNew& ship, float dt);
    void Spread();
    void Fade(float keep);
    bool ShowTiles();
    void MarkLive(int cx, int cz);
    void Visit(std::uint32_t tile);
    float& Cell(int cx, int cz);
    float Cell(int cx, int cz) const;

    std::vector<float> foam_;
    // Per block of kTile × kTile cells, row after row as the cells lie: whether a cell of it
    // may hold foam (a calm block is all zeros, and fading or spreading leave it so), and
    // whether a texel of it may be other than zero. Most of the square is calm water: a frame
    // visits only the blocks that are either (visiting_, each once: visited_).
    std::vector<std::uint8_t> live_, shown_, visited_, spreadTo_;
    std::vector<std::uint32_t> visiting_;
    std::vector<float> was_;                         // the square before a spreading step
    std::vector<std::uint32_t> copied_, spreading_;  // the blocks copied into it; spread to
    std::shared_ptr<Texture> texture_;
    bool placed_ = false;
    int originX_ = 0, originZ_ = 0;  // world cell of the square's low corner
    float sinceSpread_ = 0;
    float sinceTrafficLook_ = 0;
    bool stirred_ = false;  // the texture as last uploaded holds some foam
    std::vector<Ref<ShipNew>> traffic_;
};

}  // namespace dm
