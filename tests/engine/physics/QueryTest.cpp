// Ray casts and overlap tests: hits, misses, distances, layer masks and the trigger switch.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PhysicsFixture.h"
#include "math/Angles.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"
#include "physics/SphereCollider.h"

namespace dm {
namespace {

using test::PhysicsTest;

// A harbour in a line along x: ground (top at y = 0), a static ship on layer 8 standing on it
// at x = 10, a trigger volume hanging over the ground at x = 0 (y 2 to 3), and a drifting
// buoy body at x = -10 whose float is a child collider on layer 4.
class Harbour : public PhysicsTest {
protected:
    // GoogleTest runs this before each test body, so every case starts from a fresh harbour. The
    // ground spans x and z from -10 to 10, which puts the centres of the ship and the buoy right
    // above its edges. The ship fills x 9 to 11 and y 0 to 4, the volume x -1 to 1, and the float
    // is a sphere of radius 1 around y = 3. The expected numbers below all rest on these extents.
    void SetUp() override {
        ground = &Ground();
        GameObject& ship = Object("ship", {10, 2, 0});
        ship.layer = layers::kStaticShip;
        ship.AddComponent<BoxCollider>(Vec3(2, 4, 2));
        GameObject& volume = Object("volume", {0, 2.5f, 0});
        volume.AddComponent<BoxCollider>(Vec3(2, 1, 2)).SetTrigger(true);
        GameObject& buoy = Object("buoy", {-10, 3, 0});
        buoyBody = &Body(buoy);
        GameObject& buoyFloat = Object("float", {0, 0, 0}, &buoy.transform());
        buoyFloat.layer = 4;
        buoyFloat.AddComponent<SphereCollider>(1.f);
    }
    GameObject* ground = nullptr;
    Rigidbody* buoyBody = nullptr;
};

struct RayCase {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    LayerMask mask;
    bool hitTriggers;
    const char* expected;  // object of the collider hit, or nullptr for a miss
    // Metres from the origin to the hit, whatever the length of direction; not read when a miss is
    // expected.
    float distance;
};
class Rays : public Harbour, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, HitWhatTheyShould) {
    const RayCase c = GetParam();
    auto hit = physics.Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.hitTriggers);
    if (!c.expected) {
        // The streamed text is evaluated only when the expectation fails, that is when there is a
        // hit, so reading the collider here never touches an empty result.
        EXPECT_FALSE(hit) << c.what << " hit " << hit->collider->name();
        return;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->collider->name(), c.expected) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
    // The direction is normalized because one row passes a vector of length 5: from y = 10, 10 m
    // along the unit vector ends at y = 0, while the raw vector would end at -40.
    const Vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::length(hit->point - expectedPoint), 0, 1e-3f) << c.what;
}

constexpr LayerMask kAll = layers::kAll;
INSTANTIATE_TEST_SUITE_P(
    Harbour, Rays,
    ::testing::Values(
        RayCase{"down onto the trigger",
                {0, 10, 0},
                {0, -1, 0},
                kInfiniteDistance,
                kAll,
                true,
                "volume",
                7},
        RayCase{"through the ignored trigger",
                {0, 10, 0},
                {0, -1, 0},
                kInfiniteDistance,
                kAll,
                false,
                "ground",
                10},
        RayCase{"too short", {0, 10, 0}, {0, -1, 0}, 6.9f, kAll, true, nullptr, 0},
        RayCase{
            "up into nothing", {0, 10, 0}, {0, 1, 0}, kInfiniteDistance, kAll, true, nullptr, 0},
        RayCase{"direction needs no unit length",
                {0, 10, 0},
                {0, -5, 0},
                100,
                kAll,
                false,
                "ground",
                10},
        RayCase{"ship on its layer",
                {0, 1.5f, 0},
                {1, 0, 0},
                100,
                layers::Mask(layers::kStaticShip),
                true,
                "ship",
                9},
        RayCase{"ship masked out",
                {0, 1.5f, 0},
                {1, 0, 0},
                100,
                layers::Mask(layers::kDefault),
                true,
                nullptr,
                0},
        // at y 3.5 the ray meets the float's sphere (radius 1, centre y 3) sqrt(0.75) early
        RayCase{"body's child by its own layer",
                {-20, 3.5f, 0},
                {1, 0, 0},
                100,
                layers::Mask(4),
                true,
                "float",
                10 - 0.8660254f},
        RayCase{"body's child masked out",
                {-20, 3.5f, 0},
                {1, 0, 0},
                100,
                layers::Mask(0),
                true,
                nullptr,
                0},
        RayCase{"starting inside misses that collider",
                {10, 2, 0},
                {1, 0, 0},
                100,
                kAll,
                true,
                nullptr,
                0},
        RayCase{"starting inside sees the next one",
                {9.5f, 2, 0},
                {0, -1, 0},
                100,
                kAll,
                true,
                "ground",
                2}));

TEST_F(Harbour, RayNamesTheBodyOfAChildCollider) {
    auto hit = physics.Raycast({-10, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "float");
    EXPECT_EQ(hit->rigidbody, buoyBody);
    // For a collider that belongs to a body, the hit reports the body's transform, not that of the
    // child holding the shape. Without a body, as for the ground below, it is the collider's own
    // object.
    EXPECT_EQ(hit->transform, &buoyBody->transform());
    EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
    // x = 5 lies between the volume, which ends at 1, and the ship, which starts at 9.
    auto onGround = physics.Raycast({5, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(onGround);
    EXPECT_EQ(onGround->rigidbody, nullptr);
    EXPECT_EQ(onGround->transform, &ground->transform());
}

TEST_F(Harbour, RaycastAllListsEveryColliderNearestFirst) {
    auto hits = physics.RaycastAll({0, 10, 0}, {0, -1, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->name(), "volume");
    EXPECT_EQ(hits[1].collider->name(), "ground");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    // The float is entered at x = -11, 19 m along, and the ship at x = 9, 39 m along; the ground
    // stays 3 m below the ray.
    hits = physics.RaycastAll({-30, 3, 0}, {1, 0, 0}, 100, kAll, false);
    ASSERT_EQ(hits.size(), 2u);  // the buoy's float, then the ship; the trigger is skipped
    EXPECT_EQ(hits[0].collider->name(), "float");
    EXPECT_EQ(hits[1].collider->name(), "ship");
}

// Writes the transform and queries with no step or SyncTransforms in between, which is enough for
// a collider on a body; the next test shows what a static one needs. The mask for layer 4 leaves
// the float as the sole candidate, so ground under the old place cannot count as a hit.
TEST_F(Harbour, QueriesSeeBodiesMovedByHandAtOnce) {
    buoyBody->transform().localPosition = {-10, 3, 30};
    EXPECT_FALSE(physics.Raycast({-10, 10, 0}, {0, -1, 0}, 20, layers::Mask(4)));
    EXPECT_TRUE(physics.Raycast({-10, 10, 30}, {0, -1, 0}, 20, layers::Mask(4)));
}

TEST_F(Harbour, StaticColliderMovedByHandIsSeenAfterASync) {
    GameObject& ship = *world().Find("ship");
    ship.transform().localPosition = {10, 2, 40};
    // Without this call or a step, a static collider's new place is not promised to queries.
    physics.SyncTransforms();
    EXPECT_FALSE(physics.Raycast({10, 10, 0}, {0, -1, 0}, 20, layers::Mask(layers::kStaticShip)));
    EXPECT_TRUE(physics.Raycast({10, 10, 40}, {0, -1, 0}, 20, layers::Mask(layers::kStaticShip)));
    ship.transform().localPosition = {10, 2, -40};
    Steps(1);  // every step takes up such moves too
    EXPECT_TRUE(physics.Raycast({10, 10, -40}, {0, -1, 0}, 20, layers::Mask(layers::kStaticShip)));
}

TEST_F(Harbour, SwitchingAStaticColliderIsSeenAtOnce) {
    GameObject& ship = *world().Find("ship");
    ship.SetActive(false);
    EXPECT_FALSE(physics.Raycast({10, 10, 0}, {0, -1, 0}, 20, layers::Mask(layers::kStaticShip)));
    ship.SetActive(true);
    // The object is active again by now, so the miss that follows can come only from the
    // collider's own switch.
    ship.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(physics.Raycast({10, 10, 0}, {0, -1, 0}, 20, layers::Mask(layers::kStaticShip)));
    ship.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(physics.Raycast({10, 10, 0}, {0, -1, 0}, 20, layers::Mask(layers::kStaticShip)));
}

// Goes through the static Physics functions, which take no world, and expects them to answer from
// the fixture's scene. The ray skips the volume and finds the ground; the small sphere at the
// ship's centre spans y 1.5 to 2.5 and touches the ship alone.
TEST_F(Harbour, LiveWorldQueriesUseItsPhysics) {
    auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, kAll, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "ground");
    EXPECT_EQ(Physics::OverlapSphereCount({10, 2, 0}, 0.5f), 1);
}

// The box lies right under the ray, but no PhysicsWorld is created for this world. The static
// functions must then return an empty hit and a count of zero.
TEST(PhysicsAbsent, QueriesFindNothing) {
    World world;
    world.CreateObject("ground").AddComponent<BoxCollider>(Vec3(4));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    EXPECT_EQ(Physics::OverlapSphereCount({0, 0, 0}, 10), 0);
}

struct OverlapCase {
    const char* what;
    bool box;
    Vec3 center;
    Vec3 size;  // sphere: x is the radius; box: half extents
    // Not read for spheres, whose rows pass 0.
    float yaw;  // box turn about +y, degrees
    LayerMask mask;
    bool hitTriggers;
    int count;
};
class Overlaps : public Harbour, public ::testing::WithParamInterface<OverlapCase> {};

// Puts the same question to the counting and the listing form of each query, so the two cannot
// drift apart unnoticed.
TEST_P(Overlaps, CountTheCollidersTouched) {
    const OverlapCase c = GetParam();
    const int n = c.box
                      ? physics.OverlapBoxCount(c.center, c.size, math::AngleAxis(c.yaw, axis::up),
                                                c.mask, c.hitTriggers)
                      : physics.OverlapSphereCount(c.center, c.size.x, c.mask, c.hitTriggers);
    EXPECT_EQ(n, c.count) << c.what;
    const auto list = c.box ? physics.OverlapBox(c.center, c.size, math::AngleAxis(c.yaw, axis::up),
                                                 c.mask, c.hitTriggers)
                            : physics.OverlapSphere(c.center, c.size.x, c.mask, c.hitTriggers);
    EXPECT_EQ(static_cast<int>(list.size()), c.count) << c.what;
}

// A sphere of radius 1.2 at y = 1 spans -0.2 to 2.2 and so reaches both the ground and the
// volume's underside at 2. The wide box covers x -15 to 15 and y -0.1 to 3.9: ground, volume, ship
// and float. The long box at z = 5 is only 1 m deep, while everything but the ground lies within 1
// m of z = 0. Turned by 90 degrees its length runs along z from -7 to 17, through the ship at x =
// 10.
INSTANTIATE_TEST_SUITE_P(
    Harbour, Overlaps,
    ::testing::Values(
        OverlapCase{"empty water", false, {0, 20, 0}, {1, 0, 0}, 0, kAll, true, 0},
        OverlapCase{"inside the ship only", false, {10, 3, 0}, {0.5f, 0, 0}, 0, kAll, true, 1},
        OverlapCase{"ship and ground", false, {10, 0, 0}, {0.5f, 0, 0}, 0, kAll, true, 2},
        OverlapCase{"ground and trigger", false, {0, 1, 0}, {1.2f, 0, 0}, 0, kAll, true, 2},
        OverlapCase{"trigger switched off", false, {0, 1, 0}, {1.2f, 0, 0}, 0, kAll, false, 1},
        OverlapCase{"only the ship's layer",
                    false,
                    {10, 0, 0},
                    {0.5f, 0, 0},
                    0,
                    layers::Mask(layers::kStaticShip),
                    true,
                    1},
        OverlapCase{"body's child", false, {-10, 3, 0}, {0.2f, 0, 0}, 0, kAll, true, 1},
        OverlapCase{"a wide box over everything", true, {0, 1.9f, 0}, {15, 2, 1}, 0, kAll, true, 4},
        OverlapCase{"a long box along x misses the buoy when off to the side",
                    true,
                    {0, 3, 5},
                    {12, 0.5f, 0.5f},
                    0,
                    kAll,
                    true,
                    0},
        OverlapCase{"the same box turned across reaches the ship",
                    true,
                    {10, 3, 5},
                    {12, 0.5f, 0.5f},
                    90,
                    kAll,
                    true,
                    1}));

TEST_F(PhysicsTest, StaticMeshAnswersRaysAndCarriesBodies) {
    // Two triangles make a 20 m square at y = 0.
    GameObject& sea = Object("seabed");
    // Each three indices form a triangle, and the two share the diagonal from corner 0 to corner
    // 2. In this order the cross product of a triangle's first two edges points up.
    sea.AddComponent<MeshCollider>(
        std::vector<Vec3>{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
        std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    auto hit = physics.Raycast({3, 5, 4}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5, 1e-3f);
    // The absolute value accepts a normal on either side of the surface.
    EXPECT_NEAR(std::abs(hit->normal.y), 1, 1e-3f);
    // The sphere at y = 0.2 dips to -0.3 and cuts the surface; the one at y = 1 ends at 0.5, clear
    // of it.
    EXPECT_EQ(physics.OverlapSphereCount({0, 0.2f, 0}, 0.5f), 1);
    EXPECT_EQ(physics.OverlapSphereCount({0, 1, 0}, 0.5f), 0);
}

// Every shape comes to rest on a static triangle mesh at the height its size gives.
struct RestCase {
    // Also selects the shape: the test compares it with fixed strings, so a label matching none of
    // them gives a body without a collider, which falls through the mesh.
    const char* what;
    float height;  // centre above the ground when resting
};
class ShapesAtRest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(ShapesAtRest, SettleAtTheirHeight) {
    const RestCase c = GetParam();
    GameObject& sea = Object("seabed");
    sea.AddComponent<MeshCollider>(
        std::vector<Vec3>{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
        std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    GameObject& o = Object(c.what, {0, 2, 0});
    const std::string w = c.what;
    // Box and sphere are added before the Rigidbody, the other shapes after it, so both orders are
    // covered.
    if (w == "box") o.AddComponent<BoxCollider>(Vec3(2, 1, 2));
    if (w == "sphere") o.AddComponent<SphereCollider>(0.5f);
    Rigidbody& rb = Body(o, 1, true);
    if (w == "upright capsule") {
        o.AddComponent<CapsuleCollider>(0.5f, 3.f);
        // Rotation about y stays free; a frozen x and z keep the capsule from toppling.
        rb.SetConstraints(Freeze::RotationX | Freeze::RotationZ);  // balanced on its tip
    }
    if (w == "capsule along x") {
        // The direction lays the shape down while the transform stays unrotated, so the upright
        // check at the end holds for lying capsules too.
        o.AddComponent<CapsuleCollider>(0.5f, 3.f, CapsuleCollider::Direction::X);
    }
    if (w == "capsule along z") {
        o.AddComponent<CapsuleCollider>(0.5f, 3.f, CapsuleCollider::Direction::Z);
    }
    if (w == "convex mesh") {
        std::vector<Vec3> corners;
        // The three low bits of i pick the signs of x, y and z: i = 5 gives (1, -0.5, 1). The
        // eight corners form the same 2 × 1 × 2 box as the first case, passed without indices and
        // with the convex flag set.
        for (int i = 0; i < 8; ++i)
            corners.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 0.5f : -0.5f, i & 4 ? 1.f : -1.f});
        o.AddComponent<MeshCollider>(corners, std::vector<std::uint32_t>{}, true);
    }
    if (w == "scaled box") {
        // The scale triples the box's height from 1 to 3, so its centre rests at 1.5 instead of
        // 0.5.
        o.transform().localScale = {1, 3, 1};
        o.AddComponent<BoxCollider>(Vec3(2, 1, 2));
    }
    // Three seconds, to fall from y = 2 and settle.
    Steps(150);
    EXPECT_NEAR(o.transform().position().y, c.height, 0.03f) << c.what;
    EXPECT_NEAR(o.transform().up().y, 1, 1e-3f) << c.what;
}

// Each height is half the shape's vertical extent. The capsule's 3 m is its length from tip to
// tip, so upright it rests at 1.5, and lying down at its radius of 0.5.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapesAtRest,
                         ::testing::Values(RestCase{"box", 0.5f}, RestCase{"sphere", 0.5f},
                                           RestCase{"upright capsule", 1.5f},
                                           RestCase{"capsule along x", 0.5f},
                                           RestCase{"capsule along z", 0.5f},
                                           RestCase{"convex mesh", 0.5f},
                                           RestCase{"scaled box", 1.5f}));

}  // namespace
}  // namespace dm
