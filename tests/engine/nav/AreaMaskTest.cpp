/*
 * Marks a box of water in the middle of the sea as an area of its own, builds the nav mesh, and
 * asks for a path from west to east under different area masks. Each case gives the box size, the
 * mask and the kind of path expected; every case builds its own scene.
 */
#include <ostream>

#include "NavFixture.h"
#include "nav/NavMeshModifierVolume.h"

namespace dm::test {
namespace {

constexpr int kShallows = 3;

enum class Expect { Straight, Detour, Partial, NoPath };

struct MaskCase {
    const char* name;
    Vec3 volume;  // size of the marked box at the centre of the sea
    int mask;
    Expect expect;
    friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
};

class AreaMasks : public NavTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(AreaMasks, MaskDecidesWhichMarkedWaterAPathMayCross) {
    const MaskCase& c = GetParam();
    Object("shallows").AddComponent<NavMeshModifierVolume>(c.volume, kShallows);
    ASSERT_TRUE(nav.BuildNavMesh());

    const NavMeshPath p = Path(kWest, kEast, c.mask);
    // Rect takes half sizes, so a 200 m box blocks x and z strictly between -100 and 100.
    const Footprint marked = Rect(0, 0, c.volume.x / 2, c.volume.z / 2);
    switch (c.expect) {
        case Expect::Straight:
            EXPECT_EQ(p.status, NavMeshPathStatus::Complete);
            // Only the start and the end, with no turn between.
            EXPECT_EQ(p.corners.size(), 2u);
            break;
        case Expect::Detour:
            EXPECT_EQ(p.status, NavMeshPathStatus::Complete);
            EXPECT_GT(p.corners.size(), 2u);
            EXPECT_EQ(Crossing(p, marked), "");
            break;
        case Expect::Partial:
            // Stopped at the edge of the marked strip, on the near side.
            EXPECT_EQ(p.status, NavMeshPathStatus::Partial);
            ASSERT_FALSE(p.corners.empty());
            // For the 100 m strip this allows x from -65 to -35; the Crossing check below rules
            // out the part inside the strip.
            EXPECT_NEAR(p.corners.back().x, -c.volume.x / 2, 15);
            EXPECT_EQ(Crossing(p, marked), "");
            break;
        case Expect::NoPath:
            EXPECT_EQ(p.status, NavMeshPathStatus::Invalid);
            EXPECT_TRUE(p.corners.empty());
            break;
    }
}

constexpr int kNotShallows = ~(1 << kShallows);

// The 4000 m strip is longer than the 2000 m sea is wide, so there is no way round it.
INSTANTIATE_TEST_SUITE_P(
    Nav, AreaMasks,
    ::testing::Values(
        MaskCase{"AllAreasCross", {200, 50, 200}, kNavAllAreas, Expect::Straight},
        MaskCase{"ExcludedAreaIsSailedRound", {200, 50, 200}, kNotShallows, Expect::Detour},
        MaskCase{"ExcludedStripStopsThePath", {100, 50, 4000}, kNotShallows, Expect::Partial},
        MaskCase{"StartOutsideTheMaskHasNoPath", {200, 50, 200}, 1 << kShallows, Expect::NoPath}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dm::test
