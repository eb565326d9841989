// The break-up of a foundering ship: two halves cut from the model it shows, the stern section
// on its hinge with the stern gear and a float point of its own, and the buoyancy fading.

#include <gtest/gtest.h>

#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "game/ship/HullMeshes.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "math/Mesh.h"
#include "physics/HingeJoint.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "render/MeshFilter.h"
#include "support/HeadlessWorld.h"
#include "support/MineBlast.h"

namespace dm::test {
namespace {

class ShipSplitTest : public ::testing::Test {
protected:
    HeadlessWorld h;
    PhysicsWorld physics{h.world};
    GameManager& gm = h.world.CreateObject("GameManager").AddComponent<GameManager>();
    std::vector<Template> templates = content::ShipTemplates();

    ShipNew& PlayerShip(std::size_t index, int quality) {
        gm.quality = quality;
        GameObject& o = h.world.Instantiate(templates[index], Vec3{40, 0, -20},
                                            glm::angleAxis(0.7f, Vec3{0, 1, 0}));
        h.Frames(3);
        return *o.GetComponent<ShipNew>();
    }
    // Every vertex of a half, in the ship's frame.
    static std::vector<Vec3> ShipFrameVertices(const ShipNew& s, const GameObject& half) {
        std::vector<Vec3> all;
        for (const MeshFilter* f : MeshPartsOf(half)) {
            for (const Vec3& v : f->mesh->vertices())
                all.push_back(
                    s.transform().InverseTransformPoint(f->transform().TransformPoint(v)));
        }
        return all;
    }
};

TEST_F(ShipSplitTest, TheHullBreaksIntoABowAndASternOnItsHinge) {
    for (int quality : {0, 2}) {
        ShipNew& s = PlayerShip(3, quality);
        const std::size_t floatPoints = s.floatPos.size();
        const Vec3 aftPoint = s.floatPos[s.SternFloatIndex()];
        const float maxFloat = s.maxFloatForce;
        GameObject* shown = s.shipMesh.get();
        s.StartRoutine(s.SplitRoutine());
        h.Frames(2);
        const float B = s.sternRigid->GetComponent<HingeJoint>()->connectedAnchor().z;
        EXPECT_FALSE(s.sternRigid->GetComponent<HingeJoint>()->autoConfigureConnectedAnchor());
        EXPECT_TRUE(s.sternRigid->gameObject().activeInHierarchy());
        EXPECT_FALSE(shown->activeSelf());
        ASSERT_TRUE(s.baseObjectBow && s.baseObjectStern);
        EXPECT_TRUE(s.baseObjectBow->activeInHierarchy());
        EXPECT_TRUE(s.baseObjectStern->activeInHierarchy());
        EXPECT_EQ(s.baseObjectStern->transform().parent(), &s.sternRigid->transform());
        EXPECT_EQ(s.propRudders->parent(), &s.sternRigid->transform());
        // The halves are cut from the model the ship shows, at either quality.
        EXPECT_EQ(MeshPartsOf(*s.baseObjectBow).size(), MeshPartsOf(*shown).size()) << quality;
        EXPECT_NE(MeshPartsOf(*s.baseObjectBow)[0]->mesh, MeshPartsOf(*shown)[0]->mesh);
        // Each half keeps its own end; the other is folded onto the ragged break line.
        for (const Vec3& v : ShipFrameVertices(s, *s.baseObjectBow))
            ASSERT_GE(v.z, B - 2.01f);
        for (const Vec3& v : ShipFrameVertices(s, *s.baseObjectStern))
            ASSERT_LE(v.z, B + 2.01f);
        // The aftmost float point went to the stern section: the ship as a whole keeps them all.
        EXPECT_EQ(s.floatPos.size(), floatPoints - 1);
        EXPECT_EQ(s.FloatPointCount(), floatPoints);
        EXPECT_NEAR(s.sternFloatLocalPos.z, aftPoint.z, 1e-3f);
        EXPECT_EQ(s.sternFloatLocalPos.y, 0);
        EXPECT_TRUE(s.IsSplit());
        h.Seconds(3);
        EXPECT_LT(s.maxFloatForce, maxFloat);
        h.world.DestroyImmediate(s.gameObject());
    }
}

// A mine under the bow: the ship takes water and founders; once reared bow down, the sinking
// breaks it in two.
TEST_F(ShipSplitTest, AMinedShipThatFoundersAndRearsBreaks) {
    ShipNew& s = PlayerShip(3, 0);
    const std::size_t floatPoints = s.floatPos.size();
    SetOffMineAt(h.world, s, {0, -2, 0.45f * s.targetLenght});
    EXPECT_GT(s.DentedVertices(), 0u);
    for (int i = 0; i < 120 && !s.IsLost(); ++i)
        h.Seconds(0.5f);
    ASSERT_TRUE(s.IsLost()) << "a mine alone founders a ship in about twenty seconds";
    EXPECT_FALSE(s.IsSplit()) << "still level";
    // Reared bow down, as a ship going down by the head does.
    const Quat heading = glm::angleAxis(0.7f, Vec3{0, 1, 0});
    s.transform().SetPositionAndRotation(
        {40, 0, -20}, heading * glm::angleAxis(glm::radians(40.f), Vec3{1, 0, 0}));
    h.Frames(3);
    EXPECT_TRUE(s.IsSplit());
    EXPECT_EQ(s.floatPos.size(), floatPoints - 1);
    EXPECT_EQ(s.FloatPointCount(), floatPoints);
    EXPECT_TRUE(s.sternRigid->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace dm::test
