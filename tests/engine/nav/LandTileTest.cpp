#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "nav/NavBuild.h"

namespace dm::nav_detail {
namespace {

// A tile is skipped as land only when nothing about it could hold water: each way a sheet of
// land can fall short of that must send the tile through the build.

// A 2 km sea of 4 x 4 tiles of 50 cells of 10 m; tile (1, 1) reads x and z from -550 to 50.
Config SmallSea() {
    Config c;
    c.cs = 10;
    c.ch = 1;
    c.tileSize = 50;
    c.border = 5;
    c.tileWorld = 500;
    c.tilesX = c.tilesZ = 4;
    c.origin = c.seaMin = {-1000, -1000};
    c.seaMax = {1000, 1000};
    c.keelY = -8;
    c.topY = 40;
    c.walkableRadius = 3;
    return c;
}

struct Sheet {
    float from = -700, to = 200;  // x and z of the sheet's square
    int quads = 12;               // along each side: enough triangles to be shared by tile
    float height = 5;
    bool ownCorners = false;  // every triangle with corners of its own, as a fan is built
    bool hole = false;        // the middle quad left out
    bool dip = false;         // the middle corner sunk below the water
    bool fold = false;        // one triangle under the tile wound against the rest
    bool deepSkirt = true;    // a triangle far off reaching down to the sea bed
};

Solid Land(const Sheet& sheet) {
    Solid s;
    s.fillDown = true;
    const float step = (sheet.to - sheet.from) / static_cast<float>(sheet.quads);
    auto corner = [&](int i, int j) {
        const float x = sheet.from + step * static_cast<float>(i);
        const float z = sheet.from + step * static_cast<float>(j);
        const bool sunk = sheet.dip && i == sheet.quads / 2 && j == sheet.quads / 2;
        return Vec3(x, sunk ? -30.f : sheet.height, z);
    };
    auto add = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
        for (const Vec3& p : {a, b, c}) {
            if (!sheet.ownCorners) {
                // Shared corners: look the place up among those already made.
                bool found = false;
                for (std::size_t k = 0; k < s.verts.size(); k += 3) {
                    if (s.verts[k] == p.x && s.verts[k + 1] == p.y && s.verts[k + 2] == p.z) {
                        s.tris.push_back(static_cast<int>(k / 3));
                        found = true;
                        break;
                    }
                }
                if (found) continue;
            }
            s.tris.push_back(static_cast<int>(s.verts.size() / 3));
            s.verts.insert(s.verts.end(), {p.x, p.y, p.z});
        }
    };
    for (int i = 0; i < sheet.quads; ++i) {
        for (int j = 0; j < sheet.quads; ++j) {
            if (sheet.hole && i == sheet.quads / 2 && j == sheet.quads / 2) continue;
            const Vec3 a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1),
                       d = corner(i, j + 1);
            add(a, c, b);
            if (sheet.fold && i == 5 && j == 5) {
                add(a, c, d);
            } else {
                add(a, d, c);
            }
        }
    }
    if (sheet.deepSkirt) add({900, -100, 900}, {950, -100, 990}, {990, -100, 950});
    s.min = s.max = Vec3(s.verts[0], s.verts[1], s.verts[2]);
    for (std::size_t k = 0; k < s.verts.size(); k += 3) {
        const Vec3 p(s.verts[k], s.verts[k + 1], s.verts[k + 2]);
        s.min = glm::min(s.min, p);
        s.max = glm::max(s.max, p);
    }
    return s;
}

struct Case {
    const char* name;
    std::function<void(Sheet&)> change;
    bool underLand;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class LandTile : public ::testing::TestWithParam<Case> {};

TEST_P(LandTile, IsSkippedOnlyWhenNoColumnCouldHoldWater) {
    const Config c = SmallSea();
    Sheet sheet;
    GetParam().change(sheet);
    SceneInput in;
    in.solids.push_back(Land(sheet));
    ShareOutByTile(c, in.solids.back());
    ASSERT_FALSE(in.solids.back().trisByTile.empty());
    EXPECT_EQ(WhollyUnderLand(c, in, 1, 1), GetParam().underLand);
    // A tile the sheet does not cover all of is never taken for land.
    EXPECT_FALSE(WhollyUnderLand(c, in, 2, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, LandTile,
    ::testing::Values(
        Case{"PlateauOverTheWholeTile", [](Sheet&) {}, true},
        Case{"FannedWithCornersOfTheirOwn", [](Sheet& s) { s.ownCorners = true; }, true},
        Case{"HoleUnderTheTile", [](Sheet& s) { s.hole = true; }, false},
        Case{"CornerSunkBelowTheWater", [](Sheet& s) { s.dip = true; }, false},
        Case{"FoldedBackOverItself", [](Sheet& s) { s.fold = true; }, false},
        Case{"AtTheWaterline", [](Sheet& s) { s.height = -6; }, false},
        Case{"StopsShortOfTheTilesEdge", [](Sheet& s) { s.from = -500; }, false},
        Case{"NotReachingDownToTheKeel", [](Sheet& s) { s.deepSkirt = false; }, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dm::nav_detail
