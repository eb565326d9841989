// The tile's own height field stands in for the library's: after the same spans, in the same
// order, its columns and the compact field it gives must be the library's, field for field.

#include <gtest/gtest.h>

#include <Recast.h>

#include <memory>
#include <random>

#include "nav/NavField.h"

namespace dm::nav_detail {
namespace {

// One deleter serves both field types: the pointer's type picks the matching rcFree call. A
// failing ASSERT returns from the test at once, and the fields are still released then.
struct Free {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};

// The sizes follow from the bounds at a cell size of 10: (205 + 205) / 10 = 41 columns across and
// (165 + 165) / 10 = 33 deep. Change one and the other must follow.
constexpr int kW = 41, kH = 33;
constexpr float kMin[3] = {-205, -2, -165}, kMax[3] = {205, 60, 165};

struct Case {
    // Also picks how the water is laid: an even seed fills every column with one FillEvery call,
    // an odd one adds it column by column and leaves gaps.
    unsigned seed;
    int mergeThreshold, walkableHeight, walkableClimb;
    bool walkableSolids = false;  // else the water is the only walkable layer, as at sea
    int solids = 1500;            // a few leave wide water
};

class TileFieldAsTheLibrarys : public testing::TestWithParam<Case> {};

TEST_P(TileFieldAsTheLibrarys, SpansAndCompactField) {
    const Case k = GetParam();
    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, Free> hf(rcAllocHeightfield());
    ASSERT_TRUE(rcCreateHeightfield(&ctx, *hf, kW, kH, kMin, kMax, 10, 1));
    TileField field(kW, kH, kMin, kMax, 10, 1);

    // Water in most columns, then solids of every kind: below it, over it, bridging gaps,
    // touching, with tops a cell or two from the water's, some walkable themselves.
    std::mt19937 rng(k.seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const bool everywhere = k.seed % 2 == 0;
    if (everywhere) field.FillEvery(2, 3, 1);
    for (int z = 0; z < kH; ++z) {
        for (int x = 0; x < kW; ++x) {
            if (everywhere) {
                ASSERT_TRUE(rcAddSpan(&ctx, *hf, x, z, 2, 3, 1, k.mergeThreshold));
            } else if (pick(0, 3) > 0) {
                ASSERT_TRUE(rcAddSpan(&ctx, *hf, x, z, 2, 3, 1, k.mergeThreshold));
                field.Add(x, z, 2, 3, 1, k.mergeThreshold);
            }
        }
    }
    // Each solid is drawn once into locals and handed to both fields, so they see the same spans
    // in the same order. About 1500 solids over 1353 columns make many of them overlap and merge.
    for (int n = 0; n < k.solids; ++n) {
        const int x = pick(0, kW - 1), z = pick(0, kH - 1);
        // The top is at least one cell above the bottom, so no span is empty, and at most 40 + 20
        // = 60.
        const int smin = pick(0, 40), smax = smin + pick(1, pick(0, 1) ? 3 : 20);
        const auto area =
            static_cast<unsigned char>(k.walkableSolids && pick(0, 5) == 0 ? pick(1, 2) : 0);
        // The merge threshold decides which area survives an overlap. With a threshold of 1, a
        // solid topping out at 4 over water with its top at 3 leaves the merged span walkable,
        // while one topping out at 5 makes it solid.
        ASSERT_TRUE(rcAddSpan(&ctx, *hf, x, z, static_cast<unsigned short>(smin),
                              static_cast<unsigned short>(smax), area, k.mergeThreshold));
        field.Add(x, z, smin, smax, area, k.mergeThreshold);
    }

    for (int c = 0; c < kW * kH; ++c) {
        int mine = field.First(c % kW, c / kW);
        // Both lists are walked in step. The ASSERT comes before span(mine) is read, as -1 marks
        // the end of ours, and the check after the loop catches spans we have too many of.
        for (const rcSpan* s = hf->spans[c]; s; s = s->next, mine = field.span(mine).next) {
            ASSERT_GE(mine, 0) << "column " << c;
            EXPECT_EQ(field.span(mine).smin, s->smin) << "column " << c;
            EXPECT_EQ(field.span(mine).smax, s->smax) << "column " << c;
            EXPECT_EQ(field.span(mine).area, s->area) << "column " << c;
        }
        EXPECT_EQ(mine, -1) << "column " << c;
    }

    std::unique_ptr<rcCompactHeightfield, Free> theirs(rcAllocCompactHeightfield());
    std::unique_ptr<rcCompactHeightfield, Free> ours(rcAllocCompactHeightfield());
    // This filter clears areas in the library's spans in place, so it has to come after the span
    // comparison above. Our field gets no such call: Compact must allow for the low ceilings
    // itself.
    rcFilterWalkableLowHeightSpans(&ctx, k.walkableHeight, *hf);
    ASSERT_TRUE(rcBuildCompactHeightfield(&ctx, k.walkableHeight, k.walkableClimb, *hf, *theirs));
    ASSERT_TRUE(field.Compact(k.walkableHeight, k.walkableClimb, *ours));
    // Without this, two empty fields would pass as equal.
    ASSERT_GT(theirs->spanCount, 0);
    EXPECT_EQ(ours->width, theirs->width);
    EXPECT_EQ(ours->height, theirs->height);
    EXPECT_EQ(ours->walkableHeight, theirs->walkableHeight);
    EXPECT_EQ(ours->walkableClimb, theirs->walkableClimb);
    EXPECT_EQ(ours->borderSize, theirs->borderSize);
    EXPECT_EQ(ours->maxRegions, theirs->maxRegions);
    EXPECT_EQ(ours->cs, theirs->cs);
    EXPECT_EQ(ours->ch, theirs->ch);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ours->bmin[i], theirs->bmin[i]);
        EXPECT_EQ(ours->bmax[i], theirs->bmax[i]);
    }
    // Has to stop the test on a mismatch, as the loop over the spans indexes both fields by the
    // library's count.
    ASSERT_EQ(ours->spanCount, theirs->spanCount);
    for (int c = 0; c < kW * kH; ++c) {
        EXPECT_EQ(ours->cells[c].index, theirs->cells[c].index) << "column " << c;
        EXPECT_EQ(ours->cells[c].count, theirs->cells[c].count) << "column " << c;
    }
    for (int i = 0; i < theirs->spanCount; ++i) {
        EXPECT_EQ(ours->spans[i].y, theirs->spans[i].y) << "span " << i;
        EXPECT_EQ(ours->spans[i].h, theirs->spans[i].h) << "span " << i;
        // The links to all four neighbours are packed into this one value, so comparing it checks
        // every direction.
        EXPECT_EQ(ours->spans[i].con, theirs->spans[i].con) << "span " << i;
        EXPECT_EQ(ours->spans[i].reg, theirs->spans[i].reg) << "span " << i;
        EXPECT_EQ(ours->areas[i], theirs->areas[i]) << "span " << i;
    }
}

// At a walkable height of 48 any solid over the water closes it: bottoms reach 40 at most, 37
// above the water's top at 3. At 10, a bottom at 20 leaves it open.
INSTANTIATE_TEST_SUITE_P(
    Nav, TileFieldAsTheLibrarys,
    testing::Values(Case{1, 1, 10, 1}, Case{2, 1, 10, 1}, Case{3, 0, 6, 2}, Case{4, 2, 6, 2},
                    Case{5, 1, 48, 1}, Case{6, 1, 48, 1}, Case{7, 1, 3, 0}, Case{8, 1, 20, 3},
                    Case{9, 1, 10, 1, true}, Case{10, 1, 10, 1, true}, Case{11, 0, 6, 2, true},
                    Case{12, 2, 20, 3, true}, Case{13, 1, 48, 1, false, 40},
                    Case{14, 1, 48, 1, false, 40}, Case{15, 1, 10, 1, false, 120}));

}  // namespace
}  // namespace dm::nav_detail
