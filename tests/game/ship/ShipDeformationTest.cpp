// Dents and craters on the hull models: where they reach, how deep they go, that the depth
// tables describe the models they were measured on, and that no dent reaches another ship.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "game/ship/HullMeshes.h"
#include "game/ship/ShipNew.h"
#include "game/ship/Z_Maker.h"
#include "game/ship/Z_Parent.h"
#include "game/state/GameManager.h"
#include "math/Mesh.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "render/MeshFilter.h"
#include "support/HeadlessWorld.h"
#include "support/MineBlast.h"

namespace dm::test {
namespace {

class ShipDeformationTest : public ::testing::Test {
protected:
    HeadlessWorld h;
    PhysicsWorld physics{h.world};

    // The depth tables of these templates, set up as the menu sets them up.
    Z_Parent& DepthTables(const std::vector<Template>& templates) {
        GameObject& tables = h.world.CreateObject("Z_Parent");
        Z_Parent& parent = tables.AddComponent<Z_Parent>();
        Z_Maker& maker = tables.AddComponent<Z_Maker>();
        maker.Z_Parent_GO = &parent;
        maker.ZSet(templates);
        return parent;
    }

    // A bare hull with one model part holding `vertices` at the ship's origin.
    ShipNew& BareShip(std::vector<Vec3> vertices) {
        GameObject& hull = h.world.CreateObject("Ship");
        ShipNew& s = hull.AddComponent<ShipNew>();
        GameObject& part = h.world.CreateObject("Hull", &hull.transform());
        MeshFilter& f = part.AddComponent<MeshFilter>();
        f.mesh = std::make_shared<Mesh>();
        f.mesh->SetVertices(std::move(vertices));
        s.collisionMeshParts = {&f};
        return s;
    }
    // The same, with triangles, so the hull has a surface to be touched on.
    ShipNew& BareShip(std::vector<Vec3> vertices, std::vector<std::int32_t> triangles) {
        ShipNew& s = BareShip(std::move(vertices));
        s.collisionMeshParts[0]->mesh->SetTriangles(std::move(triangles));
        return s;
    }
    static const std::vector<Vec3>& Vertices(const ShipNew& s) {
        return s.collisionMeshParts[0]->mesh->vertices();
    }
};

TEST_F(ShipDeformationTest, AContactDentsWithinTwiceItsClampedSpeedAndNotAtTheRadius) {
    // Dent vector 10 long clamped to kSinkForDeformation 3: radius 6.
    ShipNew& s = BareShip({{0, 0, 0}, {5.9f, 0, 0}, {6, 0, 0}, {0, 0, 7}});
    s.kSinkForDeformation = 3;
    s.deformationMultiply = 0.2f;
    Collision c;
    c.relativeVelocity = {0, 0, -10};
    c.contacts.push_back({});
    s.Deformation(c, false);
    const auto& v = Vertices(s);
    EXPECT_EQ(s.DentedVertices(), 2u);
    EXPECT_NE(v[0], Vec3(0, 0, 0));
    EXPECT_NE(v[1], Vec3(5.9f, 0, 0));
    EXPECT_EQ(v[2], Vec3(6, 0, 0)) << "a vertex right on the dent radius stays put";
    EXPECT_EQ(v[3], Vec3(0, 0, 7));
    // At the centre: pushed R × 3 × 0.2 = 3.6 m astern, plus at most 0.6 m of noise a side.
    EXPECT_NEAR(v[0].z, -3.6f, 0.61f);
    EXPECT_LE(std::abs(v[0].x), 0.61f);
}

// The colliders are boxes: a contact can lie metres off the model, beyond a stern that
// curves in. The dent goes where the model is nearest the contact, and a dent too small to
// reach a vertex from there is centred on the nearest vertex.
TEST_F(ShipDeformationTest, AContactOffTheModelDentsWhereTheModelIsNearest) {
    // One 20 m triangle across the stern at z = -10, corners well apart.
    const std::vector<Vec3> stern{{-10, 0, -10}, {10, 0, -10}, {0, 10, -10}};
    struct Case {
        const char* what;
        Vec3 contact;
        float speed;        // dent radius twice this
        std::size_t moved;  // vertices dented
        int first;          // a vertex that must move, -1 none
    };
    const Case cases[] = {
        {"slow, 4 m astern of a corner", {-10, 0, -14}, 0.5f, 1, 0},
        {"slow, 3 m off the face, far from every corner", {0, 3, -13}, 1, 1, 2},
        {"hard, off the face: centred on the face, all corners in reach", {0, 3, -13}, 6, 3, 1},
        {"on a corner, as a contact on the model", {10, 0, -10}, 0.5f, 1, 1},
    };
    for (const Case& c : cases) {
        ShipNew& s = BareShip(stern, {0, 1, 2});
        s.kSinkForDeformation = c.speed;
        Collision hit;
        hit.relativeVelocity = {0, 0, c.speed};
        hit.contacts.push_back({c.contact});
        s.Deformation(hit, false);
        EXPECT_EQ(s.DentedVertices(), c.moved) << c.what;
        if (c.first >= 0) {
            EXPECT_NE(Vertices(s)[static_cast<std::size_t>(c.first)],
                      stern[static_cast<std::size_t>(c.first)])
                << c.what;
        }
        h.world.DestroyImmediate(s.gameObject());
    }
}

// Every template at both details, touched at a slow walk by a corner of its hull's box
// collider, the way a ship backed onto a quay is: the dent lands on the model.
TEST_F(ShipDeformationTest, ASlowContactAtACornerOfTheColliderDentsEveryHull) {
    const std::vector<Template> templates = content::ShipTemplates();
    for (const Template& t : templates) {
        for (const bool high : {false, true}) {
            GameObject& ship = t.Build(h.world);
            ShipNew& s = *ship.GetComponent<ShipNew>();
            if (high) {
                s.shipMesh->SetActive(false);
                s.shipMesh = s.shipMeshPC;
            }
            s.SelectDeformationParts();
            const BoxCollider* box = ship.GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr) << t.name();
            const Vec3 corner = box->center() + 0.5f * box->size() * Vec3{1, -0.4f, -1};
            s.kSinkForDeformation = 0.4f;  // a dent of 0.8 m
            Collision hit;
            hit.relativeVelocity = {0, 0, 0.4f};
            hit.contacts.push_back({ship.transform().TransformPoint(corner)});
            s.Deformation(hit, false);
            EXPECT_GT(s.DentedVertices(), 0u) << t.name() << (high ? " high" : " low");
            h.world.DestroyImmediate(ship);
        }
    }
}

TEST_F(ShipDeformationTest, ATargetGateContactDentsTheOtherWay) {
    ShipNew& s = BareShip({{0, 0, 0}});
    s.kSinkForDeformation = 2;
    Collision c;
    c.relativeVelocity = {0, 0, -2};
    c.contacts.push_back({});
    s.Deformation(c, true);
    EXPECT_GT(Vertices(s)[0].z, 0.5f);
}

TEST_F(ShipDeformationTest, NoDentDepthMeansNoDentRatherThanADivisionByZero) {
    ShipNew& s = BareShip({{0, 0, 0}});
    s.kSinkForDeformation = 2;
    s.deformationMultiply = 0;
    Collision c;
    c.relativeVelocity = {0, 0, -2};
    c.contacts.push_back({});
    s.Deformation(c, false);
    EXPECT_EQ(Vertices(s)[0], Vec3(0, 0, 0));
    EXPECT_EQ(s.DentedVertices(), 0u);
}

TEST_F(ShipDeformationTest, AMineBlowsACraterOfTenTimesItsStrengthAlongItsDirection) {
    ShipNew& s = BareShip({{0, -2, 0}, {0, -2, 14.9f}, {0, -2, 15.1f}});
    s.k_Bomb = 1.5f;  // radius 15
    s.point = {0, -2, 0};
    s.bombDirection = {0, 1, 0};
    s.BombDeformation(s.collisionMeshParts, false);
    const auto& v = Vertices(s);
    EXPECT_NEAR(v[0].y, -2 + 15, 3.01f);  // o × direction, plus up to 3 m of noise a side
    EXPECT_GT(v[0].y, 11);
    EXPECT_NE(v[1], Vec3(0, -2, 14.9f));
    EXPECT_EQ(v[2], Vec3(0, -2, 15.1f));
}

TEST_F(ShipDeformationTest, TheDepthTableSkipsPartsFarFromTheDentAndNeedsAMatchingTable) {
    ShipNew& s = BareShip({{0, 0, 40}});
    s.kSinkForDeformation = 1;  // radius 2
    s.point = {0, 0, 39};
    s.velocity = {0, 0, -1};
    s.z_values = {{-60, -20}};  // says the part lies well astern: skipped
    s.DeformMeshParts(s.collisionMeshParts, true);
    EXPECT_TRUE(s.zCheck);
    EXPECT_EQ(Vertices(s)[0], Vec3(0, 0, 40));
    s.DeformMeshParts(s.collisionMeshParts, false);
    EXPECT_NE(Vertices(s)[0], Vec3(0, 0, 40));
    s.z_values.clear();
    EXPECT_FALSE(s.HasDepthTable());
    s.collisionMeshParts.clear();
    EXPECT_FALSE(s.HasDepthTable()) << "two empty lists check nothing";
}

// Every template, both details: the table the game makes has one range per model part, in the
// order a placed and turned ship enumerates them, and every vertex lies inside its range.
TEST_F(ShipDeformationTest, DepthTablesDescribeEveryModelTheyWereMadeFrom) {
    const std::vector<Template> templates = content::ShipTemplates();
    Z_Parent& parent = DepthTables(templates);
    ASSERT_EQ(parent.z_Arrays.size(), templates.size());
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const Z_Array* table = parent.TableFor(static_cast<int>(i));
        ASSERT_NE(table, nullptr);
        GameObject& ship = templates[i].Build(h.world);
        ship.transform().SetPositionAndRotation({300, 2, -80}, glm::angleAxis(1.1f, Vec3{0, 1, 0}));
        const ShipNew& s = *ship.GetComponent<ShipNew>();
        for (const auto& [model, ranges] : {std::pair{s.shipMesh.get(), &table->z_values_low},
                                            std::pair{s.shipMeshPC.get(), &table->z_values_high}}) {
            const std::vector<MeshFilter*> parts = MeshPartsOf(*model);
            ASSERT_EQ(parts.size(), ranges->size()) << templates[i].name();
            ASSERT_GT(parts.size(), 0u);
            int spanned = 0;
            for (std::size_t g = 0; g < parts.size(); ++g) {
                const glm::ivec2 r = (*ranges)[g];
                spanned = std::max(spanned, r.y - r.x);
                for (const Vec3& v : parts[g]->mesh->vertices()) {
                    const float z =
                        ship.transform()
                            .InverseTransformPoint(parts[g]->transform().TransformPoint(v))
                            .z;
                    ASSERT_GE(z, static_cast<float>(r.x) - 1.01f)
                        << templates[i].name() << " part " << g;
                    ASSERT_LE(z, static_cast<float>(r.y) + 1.01f)
                        << templates[i].name() << " part " << g;
                }
            }
            EXPECT_GE(spanned, static_cast<int>(0.8f * s.targetLenght)) << templates[i].name();
        }
        h.world.DestroyImmediate(ship);
    }
}

// The tables are measured as ships ask for them: none at set-up, then only the template asked
// for, once; an index beyond the templates has none.
TEST_F(ShipDeformationTest, ADepthTableIsMeasuredWhenItsTemplateIsFirstAskedFor) {
    const std::vector<Template> templates = content::ShipTemplates();
    Z_Parent& parent = DepthTables(templates);
    ASSERT_EQ(parent.z_Arrays.size(), templates.size());
    const auto measured = [&] {
        return std::count_if(parent.z_Arrays.begin(), parent.z_Arrays.end(),
                             [](const Ref<Z_Array>& z) { return static_cast<bool>(z); });
    };
    EXPECT_EQ(measured(), 0);
    EXPECT_EQ(parent.transform().childCount(), 0u);

    const Z_Array* table = parent.TableFor(3);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->z_values_low.empty());
    EXPECT_EQ(parent.TableFor(3), table);
    EXPECT_EQ(measured(), 1);
    EXPECT_EQ(parent.transform().childCount(), 1u);

    EXPECT_EQ(parent.TableFor(-1), nullptr);
    EXPECT_EQ(parent.TableFor(static_cast<int>(templates.size())), nullptr);
    EXPECT_EQ(measured(), 1);
}

// A copy of a model shares its meshes (the high-detail copy a ship shows, the halves of a
// broken one) until one is dented: the dent stays on the ship that took it.
TEST_F(ShipDeformationTest, ADentNeverShowsOnACopyOfTheModelOrAnotherShip) {
    const std::vector<Template> templates = content::ShipTemplates();
    GameObject& a = templates[0].Build(h.world);
    ShipNew& s = *a.GetComponent<ShipNew>();
    const GameObject& copy = h.world.Instantiate(*s.shipMesh, &a.transform());
    const GameObject& b = templates[0].Build(h.world);
    s.SelectDeformationParts();
    ASSERT_FALSE(s.collisionMeshParts.empty());
    std::vector<MeshFilter*> otherParts = MeshPartsOf(copy);
    for (MeshFilter* f : MeshPartsOf(*b.GetComponent<ShipNew>()->shipMesh))
        otherParts.push_back(f);
    std::vector<std::vector<Vec3>> before;
    for (const MeshFilter* f : otherParts)
        before.push_back(f->mesh->vertices());
    ASSERT_EQ(otherParts[0]->mesh.get(), s.collisionMeshParts[0]->mesh.get())
        << "the copy starts out sharing: what this test guards against";

    s.point = a.transform().TransformPoint({0, 0, -0.5f * s.targetLenght});
    s.velocity = {0, 0, 3};
    s.DeformMeshParts(s.collisionMeshParts, false);
    EXPECT_GT(s.DentedVertices(), 0u);
    for (std::size_t g = 0; g < otherParts.size(); ++g) {
        EXPECT_EQ(otherParts[g]->mesh->vertices(), before[g]) << "part " << g;
    }
    EXPECT_EQ(b.GetComponent<ShipNew>()->DentedVertices(), 0u);
}

// A mine under a real hull: the depth table of its template is in use and the crater lands on
// the parts around the mine, hull and stern gear alike.
TEST_F(ShipDeformationTest, AMineCratersARealHullWithItsDepthTable) {
    const std::vector<Template> templates = content::ShipTemplates();
    GameObject& state = h.world.CreateObject("GameManager");
    GameManager& gm = state.AddComponent<GameManager>();
    gm.quality = 0;
    Z_Parent& parent = state.AddComponent<Z_Parent>();
    Z_Maker& maker = state.AddComponent<Z_Maker>();
    maker.Z_Parent_GO = &parent;
    maker.ZSet(templates);
    gm.z_Parent = &parent;

    const int last = static_cast<int>(templates.size()) - 1;
    GameObject& a = templates[static_cast<std::size_t>(last)].Build(h.world);
    ShipNew& s = *a.GetComponent<ShipNew>();
    s.templateInd = last;
    s.SelectDeformationParts();
    EXPECT_TRUE(s.zCheck);
    SetOffMineAt(h.world, s, {0, -4, -0.4f * s.targetLenght});
    EXPECT_GT(s.DentedVertices(), 0u);
    EXPECT_TRUE(s.zCheck);
    EXPECT_EQ(s.collisionCount, 1);
    EXPECT_EQ(s.bombDirection, Vec3(0, 1, 0));
}

}  // namespace
}  // namespace dm::test
