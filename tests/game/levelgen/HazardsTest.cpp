// The level builder's hazards: icebergs parked, settled and set drifting, the buildings of the
// harbour quays, the mines round the ship. A small iceberg of the test's own stands in for the
// game's: held still, so every place it is given can be read back exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/levelgen/IslandsGen.h"
#include "game/state/GameManager.h"
#include "math/Angles.h"
#include "physics/BoxCollider.h"
#include "physics/ConstantForce.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "render/MeshRenderer.h"
#include "support/HeadlessWorld.h"

namespace dm::test {
namespace {

constexpr float kFootprintShare = 0.1f;  // the test berg's footprint, of its scale

Template SmallBerg() {
    return Template("Berg", [](World& w) -> GameObject& {
        GameObject& root = w.CreateObject("Berg");
        root.tag = "Iceberg";
        Rigidbody& body = root.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetConstraints(Freeze::All);
        root.AddComponent<ConstantForce>();
        GameObject& footprint = w.CreateObject("Footprint", &root.transform());
        footprint.transform().localScale = Vec3{kFootprintShare};
        footprint.AddComponent<SphereCollider>(0.5f);
        footprint.AddComponent<MeshRenderer>().SetEnabled(false);
        return root;
    });
}

// Two alternative sheds; which one stands is the draw's business.
Template ShedGroup() {
    return Template("Sheds", [](World& w) -> GameObject& {
        GameObject& group = w.CreateObject("Sheds");
        w.CreateObject("ShedA", &group.transform());
        w.CreateObject("ShedB", &group.transform());
        return group;
    });
}

struct HazardScene {
    HeadlessWorld h;
    PhysicsWorld physics{h.world};
    GameManager* gm = nullptr;
    GameDisp* disp = nullptr;
    IslandsGen* gen = nullptr;

    HazardScene() {
        Random::InitState(11);
        gm = &h.world.CreateObject("GameManager").AddComponent<GameManager>();
        // Only the hazards are under test: the director's start and the builder's own layout
        // stay asleep, and the level's wind is set by hand.
        disp = &h.world.CreateObject("GameDisp").AddComponent<GameDisp>();
        disp->SetEnabled(false);
        gen = &h.world.CreateObject("IslandsGen").AddComponent<IslandsGen>();
        gen->SetEnabled(false);
        gen->icebergTemplate = SmallBerg();
    }

    void Run() { gen->StartRoutine(gen->IcebergsSet()); }

    GameObject& Slab(const Vec3& centre, const Vec3& size) {
        GameObject& o = h.world.CreateObject("Slab");
        o.transform().SetPosition(centre);
        o.AddComponent<BoxCollider>(size);
        physics.SyncTransforms();
        return o;
    }

    std::vector<GameObject*> Tagged(const char* tag) const {
        return h.world.FindGameObjectsWithTag(tag);
    }
};

bool Whole(float v) {
    return v == std::round(v);
}

// ----- buildings

TEST(IslandsGenBuildings, TheGridStartsFurtherNorthAsHarboursGrow) {
    struct Case {
        std::int32_t level, minZ;
    };
    // -1400 + 600 (L - 26) / 33 to the nearest metre. No level lands on a half metre.
    const Case cases[] = {{0, -1400}, {26, -1400}, {27, -1382}, {42, -1109},
                          {58, -818}, {59, -800},  {70, -800}};
    for (const Case& c : cases) {
        HazardScene s;
        s.gm->levelDiff = c.level;
        s.gen->BuildingsSet();
        EXPECT_EQ(s.gen->minZ, c.minZ) << "level " << c.level;
    }
}

TEST(IslandsGenBuildings, StandOnlyWhereEveryCornerMeetsGroundFromEightToTenMetres) {
    struct Case {
        float ground;     // top of the land under the cell
        float halfWidth;  // of the land along x; under 50 leaves two corners over nothing
        bool builds;
    };
    const Case cases[] = {{8, 60, true},      {10, 60, true},      {9, 60, true},
                          {7.99f, 60, false}, {10.01f, 60, false}, {9, 45, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ground " << c.ground << " half width " << c.halfWidth);
        HazardScene s;
        s.gm->levelDiff = 59;  // the grid's first row at -800
        s.gm->buildingTemplates = {ShedGroup()};
        s.gm->buildingsH = {-1};
        s.gen->buildingsDensity = 1.01f;  // every flat cell
        s.gen->minX = s.gen->maxX = 0;
        s.gen->maxZ = -800;
        s.Slab({0, c.ground - 5, -800}, {2 * c.halfWidth, 10, 120});

        s.gen->BuildingsSet();
        ASSERT_TRUE(s.gen->buildT);
        const Transform& parent = s.gen->buildT->transform();
        ASSERT_EQ(parent.childCount(), c.builds ? 1u : 0u);
        if (!c.builds) continue;
        const Transform& b = *parent.GetChild(0);
        EXPECT_TRUE(b.gameObject().name == "ShedA" || b.gameObject().name == "ShedB");
        EXPECT_NEAR(glm::length(b.position() - Vec3{0, c.ground - 1, -800}), 0, 1e-3);
        const float yaw = b.eulerAngles().y;
        EXPECT_NEAR(yaw, 90 * std::round(yaw / 90), 1e-3);
    }
}

// ----- icebergs

TEST(IslandsGenIcebergs, ParkSettleOnWholeMetresAndDriftBeforeTheWind) {
    for (const float storm : {0.f, 1.f}) {
        SCOPED_TRACE(testing::Message() << "storm " << storm);
        HazardScene s;
        s.gm->levelDiff = 5;
        s.gm->stormForce = storm;
        s.disp->realWindDirStart = 90;
        s.gen->iceNum = 3;  // more than the scene holds: the list grows
        s.Run();

        ASSERT_EQ(s.gen->icebergs.size(), 3u);
        std::vector<float> tops;
        for (std::size_t i = 0; i < 3; ++i) {
            GameObject& berg = *s.gen->icebergs[i];
            const Vec3 at = berg.transform().position();
            EXPECT_NEAR(glm::length(at - Vec3{-10000, 0, -5000 + 2000.f * static_cast<float>(i)}),
                        0, 1e-3);
            const float m = berg.GetComponent<Rigidbody>()->mass();
            EXPECT_GE(m, 75);
            EXPECT_LE(m, 250);
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(berg.transform().localScale[k], 0.75f * m - 1e-3f);
                EXPECT_LE(berg.transform().localScale[k], 1.25f * m + 1e-3f);
            }
            EXPECT_FALSE(berg.GetComponentInChildren<MeshRenderer>(true)->enabled());
            const auto hit = s.physics.Raycast(at + Vec3{0, 2000, 0}, {0, -1, 0});
            ASSERT_TRUE(hit);
            tops.push_back(hit->point.y);
        }

        s.h.Frames(8);
        for (std::size_t i = 0; i < 3; ++i) {
            GameObject& berg = *s.gen->icebergs[i];
            const Vec3 at = berg.transform().position();
            EXPECT_TRUE(berg.GetComponentInChildren<MeshRenderer>(true)->enabled());
            EXPECT_NEAR(at.y, -0.5f * tops[i], 1e-3) << "half its height under water";
            EXPECT_TRUE(Whole(at.x) && Whole(at.z)) << at.x << ", " << at.z;
            EXPECT_GE(std::min(at.x, at.z), -3000);
            EXPECT_LT(std::max(at.x, at.z), 3000);

            const Vec3 force = berg.GetComponent<ConstantForce>()->force;
            const float m = berg.GetComponent<Rigidbody>()->mass();
            const float R = glm::length(force) / (m * (storm + 0.1f));
            EXPECT_GE(R, 1 - 1e-4f);
            EXPECT_LE(R, 1.5f + 1e-4f);
            EXPECT_FLOAT_EQ(force.y, 0);
            // The wind's 90 degrees drive it toward -x, give or take 30 degrees.
            EXPECT_LE(math::Angle(force, {-1, 0, 0}), 30 + 1e-3f);
        }
    }
}

TEST(IslandsGenIcebergs, OnHarbourLevelsTheyLieOutAtSeaOnFractionalSpots) {
    HazardScene s;
    s.gm->levelDiff = 40;
    s.gen->iceNum = 4;
    s.Run();
    s.h.Frames(10);
    for (const Ref<GameObject>& ref : s.gen->icebergs) {
        const Vec3 at = ref->transform().position();
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.z);
        EXPECT_FALSE(Whole(at.x));
        const float ring = std::hypot(at.x, at.z);
        const bool onRing = ring >= 7000 - 0.5f && ring <= 9000 + 0.5f && at.z <= 0;
        // The approach: z = -4000 - t, |x| within t / 2, t from 100 to 4999.
        const float reach = -4000 - at.z;
        const bool inApproach =
            Whole(at.z) && reach >= 100 && reach < 5000 && std::abs(at.x) <= reach / 2;
        EXPECT_TRUE(onRing || inApproach);
    }
}

TEST(IslandsGenIcebergs, ASpotTouchingOneColliderIsTakenTwoAreNot) {
    for (const int slabs : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << slabs << " slabs");
        HazardScene s;
        s.gm->levelDiff = 5;
        // Sea-wide slabs round the water line: every spot of the open sea touches each of them.
        for (int i = 0; i < slabs; ++i)
            s.Slab({0, 0, 0}, {8000, 100, 8000});
        s.gen->iceNum = 1;
        s.Run();
        s.h.Frames(4);

        GameObject& berg = *s.gen->icebergs[0];
        const bool placed = slabs <= 1;
        EXPECT_EQ(berg.transform().position().x == -10000, !placed);
        EXPECT_TRUE(berg.GetComponentInChildren<MeshRenderer>(true)->enabled());
        EXPECT_EQ(glm::length(berg.GetComponent<ConstantForce>()->force) > 0, placed);
    }
}

TEST(IslandsGenIcebergs, NoneAskedNoneMade) {
    HazardScene s;
    s.gen->iceNum = 0;
    s.Run();
    s.h.Frames(3);
    EXPECT_TRUE(s.gen->icebergs.empty());
    EXPECT_TRUE(s.Tagged("Iceberg").empty());
}

// ----- mines

TEST(IslandsGenMines, AnOccupiedSpotIsDroppedNotMoved) {
    HazardScene s;
    const Vec3 shipAt{100, 0, 200};
    s.gen->ship = &s.h.world.CreateObject("Ship").transform();
    s.gen->ship->SetPosition(shipAt);
    s.gm->bomb = Template("Mine", [](World& w) -> GameObject& {
        GameObject& mine = w.CreateObject("Mine");
        mine.tag = "Bomb";
        mine.AddComponent<SphereCollider>(0.5f);
        return mine;
    });
    s.gm->bombNum = 60;
    // Everything east of the ship lies under a shelf at the mines' probing depth.
    s.Slab({shipAt.x + 3000, -5, shipAt.z}, {6000, 2, 12000});

    s.gen->BombSet();
    const std::vector<GameObject*> mines = s.Tagged("Bomb");
    EXPECT_GT(mines.size(), 0u);
    EXPECT_LT(mines.size(), 60u) << "a dropped mine is not drawn again";
    for (const GameObject* mine : mines) {
        const Vec3 at = mine->transform().position();
        EXPECT_LT(at.x, shipAt.x - 2.9f);
        EXPECT_FLOAT_EQ(at.y, 0);
        const float d = std::hypot(at.x - shipAt.x, at.z - shipAt.z);
        EXPECT_GE(d, 200 - 1e-2f);
        EXPECT_LT(d, 5000);
        EXPECT_NEAR(std::abs(glm::dot(mine->transform().rotation(), Quat{1, 0, 0, 0})), 1, 1e-6);
    }
}

}  // namespace
}  // namespace dm::test
