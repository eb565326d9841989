#include "content/levels/LevelPieces.h"

#include <array>
#include <functional>
#include <string>

#include "content/levels/HarbourKit.h"
#include "core/GameObject.h"
#include "core/World.h"

namespace dm::content {

namespace {

using namespace harbour;
using models::MarkSide;

// Land across the top of a harbour, and down its sides.
void Enclose(Kit& k, float north, float west = -1100, float east = 1100) {
    Block(k, Wall::Land, {0.5f * (west + east), north + 150}, {east - west + 400, 300});
    Block(k, Wall::Land, {west - 100, 0.5f * (north + 300)}, {200, north - 300});
    Block(k, Wall::Land, {east + 100, 0.5f * (north + 300)}, {200, north - 300});
}

// A breakwater along z from `west` to `east` with a mouth between `mouthWest` and `mouthEast`.
void Breakwater(Kit& k, float z, float mouthWest, float mouthEast, float west = -1100,
                float east = 1100) {
    WallBetween(k, Wall::Breakwater, {west, z}, {mouthWest, z}, 40);
    WallBetween(k, Wall::Breakwater, {mouthEast, z}, {east, z}, 40);
}

// 0: a lone quay in open water.
void FirstQuay(Kit& k) {
    Berth(k, {0, 800}, 0);
    Block(k, Wall::Land, {184, 800}, {300, 700});
}

// 1: a quay with a ship moored ahead of the berth.
void AsternOfAShip(Kit& k) {
    Berth(k, {-100, 900}, 0);
    Block(k, Wall::Quay, {-73, 1400}, {14, 620});
    Block(k, Wall::Land, {84, 1150}, {300, 1100});
    MooredShip(k, {-100, 1330}, 0, 20);
}

// 2: in through a breakwater.
void ThroughTheBreakwater(Kit& k) {
    Breakwater(k, 350, -120, 120);
    Berth(k, {-150, 1000}, 0);
    Block(k, Wall::Land, {34, 1050}, {300, 900});
    Enclose(k, 1500);
    DistPoint(k, {0, 350});
}

// 3: a pier among moored ships, behind a mouth off to one side.
void PierAmongShips(Kit& k) {
    Breakwater(k, 400, -380, -140);
    Berth(k, {-200, 1050}, 0);
    Block(k, Wall::Quay, {-113, 1150}, {106, 800});
    MooredShip(k, {-20, 950}, 180, 40);
    MooredShip(k, {-20, 1350}, 180, 40, true);
    MooredShip(k, {-200, 1480}, 0, 20, true);
    Enclose(k, 1600);
    DistPoint(k, {-260, 400});
}

// 4: the berth on the west side of the basin.
void WestBerth(Kit& k) {
    Breakwater(k, 450, 150, 420);
    Berth(k, {300, 1000}, 180);
    Block(k, Wall::Land, {116, 1000}, {300, 800});
    Block(k, Wall::Land, {800, 1000}, {300, 1000});
    MooredShip(k, {610, 1000}, 0, 40);
    Enclose(k, 1500);
    DistPoint(k, {285, 450});
}

// 5: a dog-leg: in at the east end, along the breakwater and up into the basin.
void DogLeg(Kit& k) {
    Breakwater(k, 400, 300, 560);
    WallBetween(k, Wall::Breakwater, {560, 400}, {560, 900}, 40);
    Berth(k, {-300, 1200}, 0);
    Block(k, Wall::Land, {-116, 1300}, {300, 600});
    Gate(k, {430, 600}, 0, 200);
    Gate(k, {0, 800}, -90, 250);
    Enclose(k, 1700);
    DistPoint(k, {430, 400});
}

// 6: a slip between two finger piers, a ship moored across from the berth.
void FingerPiers(Kit& k) {
    Breakwater(k, 450, -60, 220);
    Block(k, Wall::Quay, {-90, 1200}, {100, 800});
    Block(k, Wall::Quay, {250, 1200}, {100, 800});
    Berth(k, {-20, 1150}, 180);
    MooredShip(k, {160, 1250}, 0, 40);
    Enclose(k, 1650);
    DistPoint(k, {80, 450});
}

// 7: a narrow mouth behind an outer pair of marks, ships moored round the basin.
void NarrowMouth(Kit& k) {
    Breakwater(k, 500, -100, 100);
    Gate(k, {0, 250}, 0, 220);
    Berth(k, {-260, 1150}, 0);
    Block(k, Wall::Quay, {-173, 1175}, {106, 650});
    Block(k, Wall::Land, {-800, 1100}, {400, 1000});
    MooredShip(k, {-560, 1100}, 180, 40);
    MooredShip(k, {-80, 1200}, 180, 40);
    MooredShip(k, {400, 1000}, 0, 0, true);
    Hulk(k, {180, 700}, 30);
    Hulk(k, {-420, 820}, -20);
    Enclose(k, 1700, -1100, 800);
    DistPoint(k, {0, 500});
}

// 8: a long channel between two banks into a basin.
void LongChannel(Kit& k) {
    Block(k, Wall::Land, {-440, 900}, {600, 1200});
    Block(k, Wall::Land, {440, 900}, {600, 1200});
    Gate(k, {0, 250}, 0, 260);
    Berth(k, {-150, 1800}, 0);
    Block(k, Wall::Land, {34, 1850}, {300, 500});
    Enclose(k, 2100, -900, 900);
    DistPoint(k, {0, 300});
}

// 9: up a channel and round the bend to a berth facing east.
void RoundTheBend(Kit& k) {
    Block(k, Wall::Land, {-500, 900}, {600, 1400});
    Block(k, Wall::Land, {650, 808}, {1100, 1216});
    Block(k, Wall::Land, {200, 1750}, {2000, 300});
    Berth(k, {700, 1450}, 90);
    Gate(k, {-50, 300}, 0, 260);
    Gate(k, {400, 1510}, 90, 160);
    DistPoint(k, {-50, 200});
}

// 10: a crowded basin: ships moored either side of the way in.
void CrowdedBasin(Kit& k) {
    Breakwater(k, 450, 200, 480);
    Berth(k, {150, 1200}, 180);
    Block(k, Wall::Land, {-34, 1250}, {300, 700});
    Block(k, Wall::Land, {750, 1100}, {300, 1000});
    MooredShip(k, {560, 900}, 0, 40);
    MooredShip(k, {560, 1350}, 0, 40);
    MooredShip(k, {150, 780}, 180, 20);
    Hulk(k, {420, 640}, 10, true);
    Hulk(k, {-300, 700}, 80);
    Enclose(k, 1600);
    DistPoint(k, {340, 450});
}

// 11: in through staggered breakwaters, an S to the berth.
void StaggeredBreakwaters(Kit& k) {
    Breakwater(k, 350, 200, 450);
    Breakwater(k, 700, -400, -100);
    Berth(k, {-250, 1200}, 0);
    Block(k, Wall::Land, {-66, 1250}, {300, 600});
    Enclose(k, 1700);
    DistPoint(k, {325, 350});
}

// 12: a basin behind an arm, entered from the north, with room to turn in it.
void BehindTheHead(Kit& k) {
    WallBetween(k, Wall::Breakwater, {-1100, 450}, {500, 450}, 40);
    WallBetween(k, Wall::Breakwater, {500, 450}, {500, 1000}, 40);
    Berth(k, {-100, 800}, 180);
    Block(k, Wall::Land, {-284, 900}, {300, 700});
    Gate(k, {700, 800}, 0, 300);
    Enclose(k, 1400, -1100, 1300);
    DistPoint(k, {700, 1200});
}

// 13: a lane between two rows of moored ships to a berth at its head.
void LaneOfShips(Kit& k) {
    for (float z : {500.f, 900.f, 1250.f}) MooredShip(k, {-230, z}, 0, 0, z == 900.f);
    for (float z : {650.f, 1050.f}) MooredShip(k, {230, z}, 180, 0, z == 1050.f);
    Gate(k, {0, 350}, 0, 300);
    Hulk(k, {-60, 1150}, 0, true);
    Berth(k, {60, 1600}, 180);
    Block(k, Wall::Land, {-124, 1650}, {300, 500});
    Enclose(k, 1900);
    DistPoint(k, {0, 350});
}

// 14: a canal with a jog in it, three kilometres up to its basin.
void Canal(Kit& k) {
    Block(k, Wall::Land, {-600, 800}, {900, 1000});
    Block(k, Wall::Land, {600, 800}, {900, 1000});
    Block(k, Wall::Land, {-450, 2050}, {1200, 1100});
    Block(k, Wall::Land, {750, 1950}, {600, 1300});
    Gate(k, {0, 300}, 0, 260);
    Gate(k, {300, 1500}, 0, 260);
    Gate(k, {300, 2600}, 0, 260);
    Berth(k, {300, 2800}, 180);
    Block(k, Wall::Land, {116, 2850}, {300, 500});
    MooredShip(k, {700, 2900}, 0, 0, true);
    Block(k, Wall::Land, {300, 3250}, {1800, 300});
    DistPoint(k, {0, 300});
}

}  // namespace

std::vector<Template> LevelPieces() {
    using Layout = void (*)(Kit&);
    static constexpr std::array<Layout, 15> kLayouts{
        FirstQuay,   AsternOfAShip, ThroughTheBreakwater, PierAmongShips, WestBerth,
        DogLeg,      FingerPiers,   NarrowMouth,          LongChannel,    RoundTheBend,
        CrowdedBasin, StaggeredBreakwaters, BehindTheHead, LaneOfShips,   Canal};
    std::vector<Template> pieces;
    for (std::size_t i = 0; i < kLayouts.size(); ++i) {
        const Layout layout = kLayouts[i];
        pieces.emplace_back("LevelPiece" + std::to_string(i), [layout](World& world) -> GameObject& {
            GameObject& root = world.CreateObject("LevelPiece");
            Kit kit{world, root};
            layout(kit);
            return root;
        });
    }
    return pieces;
}

}  // namespace dm::content
