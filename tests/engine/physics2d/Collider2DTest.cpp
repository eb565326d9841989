/*
 * Checks how 2D boxes and discs overlap: with each other, with points, under rotation and scale,
 * and through filters by layer and by transform. Each case builds a fresh Chart, a headless world
 * whose helpers make one object per collider, and then asks the colliders directly. No frame is
 * stepped in between, so the answers have to reflect transforms, offsets and enabled flags as they
 * stand at the call.
 */
#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "core/World.h"
#include "physics2d/Collider2D.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

struct Chart : test::HeadlessWorld {
    BoxCollider2D& Box(Vec2 at, Vec2 size, float turn = 0, int layer = 0) {
        GameObject& o = world.CreateObject("Box");
        o.layer = layer;
        o.transform().SetPosition({at, 100});
        o.transform().SetEulerAngles({0, 0, turn});
        return o.AddComponent<BoxCollider2D>(size);
    }
    CircleCollider2D& Disc(Vec2 at, float radius, Transform* parent = nullptr) {
        GameObject& o = world.CreateObject("Disc", parent);
        // Discs lie at z 99 and boxes at z 100, so a touch between the two also shows that depth
        // plays no part.
        o.transform().SetPosition({at, 99});
        return o.AddComponent<CircleCollider2D>(radius);
    }
};

TEST(Collider2D, BoxesAndDiscsTouchWhereTheyOverlapWhateverTheirDepth) {
    struct Case {
        const char* what;
        Vec2 discAt;
        bool touches;
    } cases[] = {
        {"inside", {0, 0}, true},
        {"over the edge", {14, 0}, true},
        {"clear of the edge", {16, 0}, false},
        {"clear of the corner", {14, 9}, false},
    };
    // The box reaches x = 10 and y = 5. A disc of radius 5 at (14, 0) is 4 from the edge and
    // touches; at (16, 0) it is 6 away. From (14, 9) the nearest point is the corner (10, 5),
    // about 5.66 away, so it misses although the bounding boxes overlap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chart s;
        BoxCollider2D& box = s.Box({0, 0}, {20, 10});
        CircleCollider2D& disc = s.Disc(c.discAt, 5);
        EXPECT_EQ(box.IsTouching(), c.touches);
        EXPECT_EQ(disc.IsTouching(), c.touches);
    }
}

TEST(Collider2D, ATurnedAndScaledBoxCoversWhatItsTransformSays) {
    Chart s;
    BoxCollider2D& box = s.Box({100, 0}, {1, 1}, 90);
    box.transform().localScale = {40, 4, 1};  // 40 across before the turn: 40 tall after it
    EXPECT_TRUE(box.OverlapPoint({100, 19}));
    EXPECT_FALSE(box.OverlapPoint({100, 21}));
    EXPECT_FALSE(box.OverlapPoint({110, 0}));
    box.offset = {0.25f, 0};  // a quarter of the width along the turned x: 10 up
    // The top edge moves from y = 20 to y = 30, so 29 is now inside.
    EXPECT_TRUE(box.OverlapPoint({100, 29}));
}

TEST(Collider2D, ATouchTestLeavesOutItselfItsOwnItemAndOtherLayers) {
    Chart s;
    BoxCollider2D& hull = s.Box({0, 0}, {10, 40});
    CircleCollider2D& water = s.Disc({0, 0}, 30, &hull.transform());
    EXPECT_TRUE(water.IsTouching());
    EXPECT_FALSE(water.IsTouching(layers::kAll, &hull.transform()));

    BoxCollider2D& target = s.Box({40, 0}, {20, 20}, 0, 10);
    // The target's near edge is at x = 40 - 10 = 30, exactly the disc's reach, so meeting at the
    // boundary counts as touching. The hull ends at x = 5.
    EXPECT_TRUE(water.IsTouching(layers::Mask(10), &hull.transform()));
    EXPECT_FALSE(hull.IsTouching(layers::Mask(10), &hull.transform()));
    target.SetEnabled(false);
    EXPECT_FALSE(water.IsTouching(layers::Mask(10), &hull.transform()));
    water.gameObject().SetActive(false);
    EXPECT_FALSE(water.IsTouching());
}

TEST(Collider2D, APointFindsEveryColliderUnderItInTheOrderTheyWereMade) {
    Chart s;
    BoxCollider2D& a = s.Box({0, 0}, {10, 10});
    s.Box({50, 0}, {10, 10});
    CircleCollider2D& c = s.Disc({3, 0}, 4);
    const std::vector<Collider2D*> hits = Collider2D::OverlapPointAll(s.world, {2, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], &a);
    EXPECT_EQ(hits[1], &c);
    EXPECT_TRUE(Collider2D::OverlapPointAll(s.world, {30, 0}).empty());
}

TEST(Collider2D, AShapeWithNoExtentStillTestsWithoutFailing) {
    Chart s;
    BoxCollider2D& flat = s.Box({0, 0}, {0, 0});
    CircleCollider2D& dot = s.Disc({0, 0}, 0);
    // Both shapes shrink to the same point, and a shared point counts as overlap.
    EXPECT_TRUE(flat.Overlaps(dot));
    EXPECT_FALSE(flat.OverlapPoint({1, 1}));
}

}  // namespace
}  // namespace dm
