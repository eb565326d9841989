// The level pieces' models: each builds its parts, to the size asked, the same each time.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/models/Scenery.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "math/Mesh.h"
#include "render/Material.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

namespace dm {
namespace {

// Boxes are merged in each mesh's own coordinates, with no transform applied, so the result is the
// model's size only where the parts' vertices share one space. `triangles` is overwritten, not
// added to. With no meshes the result is a default box and a count of 0.
Bounds All(GameObject& root, std::size_t& triangles) {
    Bounds b;
    bool first = true;
    triangles = 0;
    for (auto* f : root.GetComponentsInChildren<MeshFilter>(true)) {
        triangles += f->mesh->triangleCount();
        // The first box is copied, because merging it into the default one could stretch the
        // result to take in a box that belongs to no part.
        if (first) {
            b = f->mesh->bounds();
            first = false;
        } else {
            b.Encapsulate(f->mesh->bounds());
        }
    }
    return b;
}

// Flattens the positions to x, y, z in the order the filters are found, so comparing two results
// is exact and also catches parts built in another order.
std::vector<float> Vertices(GameObject& root) {
    std::vector<float> v;
    for (auto* f : root.GetComponentsInChildren<MeshFilter>(true)) {
        for (const Vec3& p : f->mesh->vertices())
            v.insert(v.end(), {p.x, p.y, p.z});
    }
    return v;
}

// The callback hides the builders' differing parameters, so one loop can check every piece. The
// size limits are in x, y, z order, with y up.
struct Case {
    const char* name;
    std::function<void(World&, GameObject&)> build;
    Vec3 minSize, maxSize;  // of the whole model
    const char* part;       // a child it must have
};

TEST(Scenery, EachPieceBuildsToItsSizeWithItsParts) {
    using namespace models;
    const Case cases[] = {
        {"tug",
         [](World& w, GameObject& r) { BuildTugModel(w, r, 30); },
         {9, 8, 29},
         {13, 20, 31},
         "Windows"},
        {"iceberg",
         [](World& w, GameObject& r) { BuildIcebergModel(w, r, 40, 3); },
         {25, 25, 25},
         {50, 60, 50},
         "Ice"},
        {"mine",
         [](World& w, GameObject& r) { BuildMineModel(w, r, 0.6f); },
         {1.2f, 1.2f, 1.2f},
         {1.8f, 2.0f, 1.8f},
         "Horns"},
        {"port mark",
         [](World& w, GameObject& r) { BuildBuoyModel(w, r, MarkSide::Port, 3); },
         {1.5f, 3, 1.5f},
         {2.5f, 4.5f, 2.5f},
         "Lamp"},
        {"starboard mark",
         [](World& w, GameObject& r) { BuildBuoyModel(w, r, MarkSide::Starboard, 3); },
         {1.5f, 3, 1.5f},
         {2.5f, 4.5f, 2.5f},
         "Lamp"},
        {"warehouse",
         [](World& w, GameObject& r) {
             // The three sizes are given as x, z, y while the limits read x, y, z: 30 must come
             // out as 30 to 31 along x, 14 as 14 to 15 along z, and 9 as 9 to 15 upwards.
             BuildBuildingModel(w, r, {BuildingKind::Warehouse, 30, 14, 9, 1});
         },
         {30, 9, 14},
         {31, 15, 15},
         "Roof"},
        {"office",
         [](World& w, GameObject& r) {
             BuildBuildingModel(w, r, {BuildingKind::Office, 16, 12, 20, 1});
         },
         {16, 20, 12},
         {17, 24, 13},
         "Windows"},
        {"lighthouse",
         [](World& w, GameObject& r) {
             // The lower limit of 4.8 is just under the 5 asked for, so a tower slightly narrower
             // than its square passes.
             BuildBuildingModel(w, r, {BuildingKind::Lighthouse, 5, 5, 18, 1});
         },
         {4.8f, 18, 4.8f},
         {5.1f, 22, 5.1f},
         "Trim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& root = w.CreateObject(c.name);
        c.build(w, root);
        std::size_t tris = 0;
        const Vec3 size = All(root, tris).size();
        EXPECT_GT(tris, 10u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(size[k], c.minSize[k]) << "axis " << k;
            EXPECT_LE(size[k], c.maxSize[k]) << "axis " << k;
        }
        const Transform* part = root.transform().Find(c.part);
        // A missing part ends the whole test, leaving the later cases unrun, because the pointer
        // is dereferenced next.
        ASSERT_NE(part, nullptr);
        EXPECT_NE(part->gameObject().GetComponent<MeshRenderer>(), nullptr);
        // Built again, the very same vertices.
        GameObject& again = w.CreateObject(c.name);
        // The second build goes into the same world under another root, so anything the first one
        // left behind that alters the shape would show up here.
        c.build(w, again);
        EXPECT_EQ(Vertices(root), Vertices(again));
    }
}

// Both have the same size, so the seed is the one argument that can make the vertices differ.
TEST(Scenery, IcebergsDifferBySeed) {
    World w;
    GameObject& a = w.CreateObject("A");
    GameObject& b = w.CreateObject("B");
    models::BuildIcebergModel(w, a, 30, 1);
    models::BuildIcebergModel(w, b, 30, 2);
    EXPECT_NE(Vertices(a), Vertices(b));
}

// A minefield is laid from one shape: every mine shows the model a build of its own gives, in
// meshes and materials no other mine holds.
TEST(Scenery, MinesLaidFromOneShapeAreEachTheWholeModelWithPartsOfTheirOwn) {
    World w;
    // The shape is gathered once, at the same 0.6 as the fresh model, and must come through each
    // EmitMine() call fit for the next.
    const models::MineShape shape = models::GatherMine(0.6f);
    GameObject& fresh = w.CreateObject("Fresh");
    models::BuildMineModel(w, fresh, 0.6f);
    // Untyped pointers let meshes and materials go into one list. The mines stay alive in the
    // world until the test ends, so an address cannot be reused and give a false match.
    std::vector<const void*> held;
    for (int i = 0; i < 2; ++i) {
        GameObject& mine = w.CreateObject("Mine");
        models::EmitMine(w, mine, shape);
        EXPECT_EQ(Vertices(mine), Vertices(fresh));
        for (auto* r : mine.GetComponentsInChildren<MeshRenderer>(true)) {
            for (const void* part : {static_cast<const void*>(r->sharedMaterial().get()),
                                     static_cast<const void*>(
                                         r->gameObject().GetComponent<MeshFilter>()->mesh.get())}) {
                // The list also holds the earlier parts of this same mine, so two of its own
                // renderers sharing a mesh or material fail as well.
                EXPECT_EQ(std::count(held.begin(), held.end(), part), 0) << r->gameObject().name;
                held.push_back(part);
            }
        }
    }
}

}  // namespace
}  // namespace dm
