// The ship models of every template: built in both details, sized to the hull the colliders
// and buoyancy points are sized to, carrying the parts the game moves and the glass the night
// swap lights, and the same every time they are built.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/models/ShipModel.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/ship/ShipNew.h"
#include "math/Mesh.h"
#include "render/Material.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

namespace dm {
namespace {

using content::ShipCatalog;
using content::ShipTemplates;

// The box round every mesh under `root` whose object name is in `names` (all when empty),
// in the root's frame (the models are built unmoved, so local and root frames agree).
Bounds MeshBounds(Transform& root, const std::vector<std::string>& names = {},
                  bool* any = nullptr) {
    Bounds b;
    bool found = false;
    std::vector<Transform*> todo{&root};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        for (Transform* c : t->children())
            todo.push_back(c);
        const auto* f = t->gameObject().GetComponent<MeshFilter>();
        if (!f || !f->mesh || f->mesh->vertexCount() == 0) continue;
        const bool wanted = names.empty() || std::find(names.begin(), names.end(),
                                                       t->gameObject().name) != names.end();
        if (!wanted) continue;
        Vec3 offset{0};
        for (Transform* up = t; up && up != &root; up = up->parent())
            offset += up->localPosition;
        const Bounds m(f->mesh->bounds().center + offset, f->mesh->bounds().size());
        if (found) {
            b.Encapsulate(m);
        } else {
            b = m;
            found = true;
        }
    }
    if (any) *any = found;
    return b;
}

std::size_t Triangles(Transform& root) {
    std::size_t n = 0;
    for (auto* f : root.gameObject().GetComponentsInChildren<MeshFilter>(true)) {
        if (f->mesh) n += f->mesh->triangleCount();
    }
    return n;
}

struct Built {
    World world;
    GameObject* ship = nullptr;
    ShipNew* s = nullptr;
    explicit Built(std::size_t index) {
        ship = &ShipTemplates()[index].Build(world);
        s = ship->GetComponent<ShipNew>();
    }
    Transform& Find(const std::string& name) const {
        Transform* t = ship->transform().Find(name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
};

class EveryShip : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EveryShip, BothModelsAreBuiltAndTheHighOneIsFiner) {
    Built b(GetParam());
    Transform& low = b.Find("Model");
    Transform& high = b.Find("ModelHigh");
    const std::size_t lowTris = Triangles(low), highTris = Triangles(high);
    EXPECT_GT(lowTris, 300u);
    EXPECT_GT(highTris, lowTris * 3 / 2);
    EXPECT_LT(lowTris, 20000u) << "a phone model stays low-poly";
    // Every part is a child with a mesh and one lit or unlit material.
    for (Transform* part : low.children()) {
        const auto* r = part->gameObject().GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr) << part->gameObject().name;
        ASSERT_EQ(r->materials.size(), 1u);
        EXPECT_TRUE(r->materials[0]);
    }
}

TEST_P(EveryShip, HullFitsTheDimensionsTheShipFloatsBy) {
    const content::ShipParticulars& particulars = ShipCatalog()[GetParam()];
    Built b(GetParam());
    const float L = particulars.length, B = particulars.beam, T = particulars.draught;
    for (const char* model : {"Model", "ModelHigh"}) {
        SCOPED_TRACE(model);
        bool any = false;
        const Bounds hull = MeshBounds(b.Find(model), {"Hull", "BootTop", "Bottom"}, &any);
        ASSERT_TRUE(any);
        EXPECT_NEAR(hull.size().z, L, 0.02f * L);
        EXPECT_NEAR(hull.size().x, B, 0.03f * B);
        EXPECT_NEAR(hull.min().y, -T, 0.03f * T);
        EXPECT_NEAR(hull.center.x, 0, 0.01f * B);
        // All of the model, wings and masts included, stays inside the hull's plan and draught.
        const Bounds all = MeshBounds(b.Find(model));
        EXPECT_LE(all.max().z, L / 2 + 0.01f * L);
        EXPECT_GE(all.min().z, -L / 2 - 0.01f * L);
        EXPECT_LE(all.max().x, B / 2 + 1.2f);
        EXPECT_GE(all.min().y, -T - 0.03f * T);
        EXPECT_GT(all.max().y, b.s->wingCamMountStbd->localPosition.y)
            << "the bridge stands at the cameras";
    }
}

TEST_P(EveryShip, NightSwapFindsItsGlassInBothModels) {
    Built b(GetParam());
    ShipNew& s = *b.s;
    ASSERT_TRUE(s.day_nightRenderer);
    EXPECT_EQ(s.day_nightRenderer->gameObject().name, "Windows");
    EXPECT_EQ(s.day_nightRenderer->gameObject().transform().parent(), &b.Find("Model"));
    ASSERT_FALSE(s.day_nightMaterialsIndex.empty());
    for (std::int32_t slot : s.day_nightMaterialsIndex) {
        EXPECT_LT(static_cast<std::size_t>(slot), s.day_nightRenderer->materials.size());
    }
    // The high-detail swap looks the same names up again in its copy.
    EXPECT_NE(b.Find("ModelHigh").Find("Windows"), nullptr);
    if (s.day_nightRenderer1) {
        EXPECT_NE(b.Find("ModelHigh").Find(s.day_nightRenderer1->gameObject().name), nullptr);
    }
    // Night lights and deck lamps are there to be shown.
    EXPECT_GE(b.Find("NightLights").childCount(), 3u);
    EXPECT_GE(b.Find("Illumination").childCount(), 1u);
}

TEST_P(EveryShip, MovingPartsAreDressedWhereTheTemplatePutThem) {
    const content::ShipParticulars& particulars = ShipCatalog()[GetParam()];
    Built b(GetParam());
    ShipNew& s = *b.s;
    ASSERT_FALSE(s.propellers.empty());
    for (auto& p : s.propellers) {
        ASSERT_TRUE(p);
        EXPECT_NE(p->Find("Blades"), nullptr) << p->gameObject().name;
        // The game turns a screw about its local x: that axis runs fore and aft.
        const Vec3 axis = p->localRotation * Vec3{1, 0, 0};
        EXPECT_NEAR(std::abs(axis.z), 1, 1e-4f);
        // Still at the depth the template set, the one the wash and the thrust read.
        EXPECT_NEAR(p->localPosition.y + p->parent()->localPosition.y, -0.7f * particulars.draught, 1e-3f);
    }
    for (auto& r : s.rudders)
        EXPECT_NE(r->Find("Blade"), nullptr);
    for (auto& m : s.azipodMounts)
        EXPECT_NE(m->Find("PodBody"), nullptr);
    EXPECT_EQ(s.rudders.empty(), particulars.type == ShipNew::ShipType::AziPod);
}

INSTANTIATE_TEST_SUITE_P(Templates, EveryShip, ::testing::Range<std::size_t>(0, 16),
                         [](const auto& info) {
                             return std::string(ShipCatalog()[info.param].name);
                         });

std::vector<float> Vertices(Transform& root) {
    std::vector<float> v;
    for (auto* f : root.gameObject().GetComponentsInChildren<MeshFilter>(true)) {
        for (const Vec3& p : f->mesh->vertices())
            v.insert(v.end(), {p.x, p.y, p.z});
    }
    return v;
}

TEST(ShipModel, SameShapeAndSeedGiveTheSameMeshAnotherSeedAnotherDeckLoad) {
    World w;
    models::HullShape shape;
    shape.kind = models::HullKind::ContainerFeeder;
    shape.length = 140;
    shape.beam = 22;
    shape.draught = 8;
    shape.seed = 7;
    GameObject& a = w.CreateObject("A");
    GameObject& c = w.CreateObject("C");
    models::BuildShipModel(w, a, shape, models::Detail::High);
    models::BuildShipModel(w, c, shape, models::Detail::High);
    EXPECT_EQ(Vertices(a.transform()), Vertices(c.transform()));
    // The stacks' colours come from the seed: the parts holding each livery change.
    auto cargo = [&](GameObject& root) {
        std::vector<std::size_t> n;
        for (int i = 0; i < 5; ++i) {
            const Transform* t = root.transform().Find("Cargo" + std::to_string(i));
            n.push_back(t ? t->gameObject().GetComponent<MeshFilter>()->mesh->triangleCount() : 0);
        }
        return n;
    };
    shape.seed = 8;
    GameObject& d = w.CreateObject("D");
    models::BuildShipModel(w, d, shape, models::Detail::High);
    EXPECT_NE(cargo(a), cargo(d));
}

// A template keeps its hull's gathered models for every later ship; what each ship gets must be
// what a build of its own gives, in meshes and materials no other ship holds.
TEST(ShipModel, AKeptModelGivesEachShipTheFreshModelInMeshesAndMaterialsOfItsOwn) {
    World w;
    models::HullShape first;
    first.kind = models::HullKind::ContainerFeeder;
    first.seed = 7;
    models::HullShape other = first;
    other.seed = 8;  // another deck load
    models::ShipModelCache kept;
    // The two models of one ship share their materials; ships never do, nor meshes at all.
    std::vector<const Mesh*> meshes;
    std::vector<const Material*> materials;
    // The hull a cache was asked for before, another one, then the first again.
    for (const models::HullShape& shape : {first, first, other, first}) {
        SCOPED_TRACE(testing::Message() << "seed " << shape.seed);
        GameObject& low = w.CreateObject("Low");
        GameObject& high = w.CreateObject("High");
        GameObject& freshLow = w.CreateObject("FreshLow");
        GameObject& freshHigh = w.CreateObject("FreshHigh");
        const models::ShipModelInfo info = kept.Build(w, low, high, shape);
        const models::ShipModelInfo fresh = models::BuildShipModels(w, freshLow, freshHigh, shape);
        EXPECT_EQ(Vertices(low.transform()), Vertices(freshLow.transform()));
        EXPECT_EQ(Vertices(high.transform()), Vertices(freshHigh.transform()));
        EXPECT_EQ(info.nightSlots, fresh.nightSlots);
        ASSERT_NE(info.windows, nullptr);
        EXPECT_EQ(info.windows->gameObject().name, fresh.windows->gameObject().name);
        std::vector<const Material*> ours;
        for (GameObject* model : {&low, &high}) {
            for (auto* r : model->GetComponentsInChildren<MeshRenderer>(true)) {
                const Mesh* mesh = r->gameObject().GetComponent<MeshFilter>()->mesh.get();
                EXPECT_EQ(std::count(meshes.begin(), meshes.end(), mesh), 0)
                    << r->gameObject().name;
                meshes.push_back(mesh);
                const Material* material = r->sharedMaterial().get();
                EXPECT_EQ(std::count(materials.begin(), materials.end(), material), 0)
                    << r->gameObject().name;
                ours.push_back(material);
            }
        }
        materials.insert(materials.end(), ours.begin(), ours.end());
    }
}

TEST(ShipModel, KindsAreReadFromTheCatalogsDescriptions) {
    struct Case {
        const char* description;
        models::HullKind kind;
    };
    const Case cases[] = {
        {"single-screw steam coaster", models::HullKind::Coaster},
        {"four-funnel express liner", models::HullKind::FourFunnelLiner},
        {"three-shaft express liner", models::HullKind::ExpressLiner},
        {"very large crude carrier", models::HullKind::Tanker},
        {"double-ended ferry", models::HullKind::DoubleEnder},
        {"something unheard of", models::HullKind::Freighter},
    };
    for (const Case& c : cases)
        EXPECT_EQ(models::HullKindFromName(c.description), c.kind) << c.description;
    // Every catalog kind is one the builder knows by name.
    for (const content::ShipParticulars& s : ShipCatalog()) {
        if (s.kind != "coastal freighter") {
            EXPECT_NE(models::HullKindFromName(s.kind), models::HullKind::Freighter) << s.kind;
        }
    }
}

TEST(ShipModel, FiguresThatCannotBeMeantStillGiveAShip) {
    models::HullShape bad;
    bad.length = -3;
    bad.beam = 0;
    bad.draught = std::nanf("");
    bad.bridgeAt = 9;
    const models::HullShape s = models::Sanitized(bad);
    EXPECT_GT(s.length, 0);
    EXPECT_GT(s.beam, 0);
    EXPECT_GT(s.draught, 0);
    EXPECT_LE(std::abs(s.bridgeAt), 0.5f);
    World w;
    GameObject& root = w.CreateObject("Ship");
    const models::ShipModelInfo info = models::BuildShipModel(w, root, bad, models::Detail::Low);
    EXPECT_NE(info.windows, nullptr);
    EXPECT_GT(Triangles(root.transform()), 100u);
}

}  // namespace
}  // namespace dm
