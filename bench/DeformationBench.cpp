// What damage costs while playing: one contact dent (found on the model from where the
// collider was touched) and one mine crater on the largest high-detail hull, culled by its
// depth table, and the break-up's cut of that hull in two.

#include <benchmark/benchmark.h>

#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/ship/HullMeshes.h"
#include "game/ship/ShipNew.h"
#include "game/ship/Z_Maker.h"
#include "game/ship/Z_Parent.h"
#include "math/Mesh.h"
#include "physics/Collision.h"
#include "render/MeshFilter.h"

namespace {

using namespace dm;

// The template whose high-detail model has the most vertices.
std::size_t LargestHighDetailHull(World& world, const std::vector<Template>& templates) {
    std::size_t best = 0, most = 0;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        GameObject& ship = templates[i].Build(world);
        std::size_t n = 0;
        for (const MeshFilter* f : MeshPartsOf(*ship.GetComponent<ShipNew>()->shipMeshPC))
            n += f->mesh ? f->mesh->vertexCount() : 0;
        if (n > most) most = n, best = i;
        world.DestroyImmediate(ship);
    }
    return best;
}

struct HullOnTheBench {
    World world;
    std::vector<Template> templates = content::ShipTemplates();
    std::size_t index = LargestHighDetailHull(world, templates);
    ShipNew* ship = nullptr;

    HullOnTheBench() {
        GameObject& tables = world.CreateObject("Z_Parent");
        Z_Parent& parent = tables.AddComponent<Z_Parent>();
        Z_Maker& maker = tables.AddComponent<Z_Maker>();
        maker.Z_Parent_GO = &parent;
        maker.ZSet(templates);
        GameObject& o = templates[index].Build(world);
        ship = o.GetComponent<ShipNew>();
        ship->shipMeshPC->SetActive(true);
        ship->shipMesh->SetActive(false);
        ship->shipMesh = ship->shipMeshPC;
        ship->collisionMeshParts.clear();
        for (MeshFilter* f : MeshPartsOf(*ship->shipMesh))
            ship->collisionMeshParts.emplace_back(f);
        for (MeshFilter* f : MeshPartsOf(ship->propRudders->gameObject()))
            ship->rudderMeshParts.emplace_back(f);
        ship->z_values = parent.TableFor(static_cast<int>(index))->z_values_high;
    }
    // A point on the hull's side, somewhere along it.
    Vec3 SidePoint(int i) const {
        const float along = (static_cast<float>(i % 9) / 8 - 0.5f) * 0.8f * ship->targetLenght;
        return {(ship->bridgeWidth - 2) / 2, -1.f, along};  // bridgeWidth is the beam and 2 m
    }
};

void BM_DentOnLargestHighDetailHull(benchmark::State& state) {
    HullOnTheBench bench;
    int i = 0;
    for (auto _ : state) {
        Collision knock;
        knock.relativeVelocity = {3, 0, 0};  // a hard knock: a dent 6 m across
        knock.contacts.push_back({bench.SidePoint(i++)});
        bench.ship->kSinkForDeformation = 3;
        bench.ship->Deformation(knock, false);
    }
    state.SetLabel(bench.templates[bench.index].name() + ", " +
                   std::to_string(bench.ship->DentedVertices()) + " vertices dented");
}
BENCHMARK(BM_DentOnLargestHighDetailHull)->Unit(benchmark::kMillisecond);

void BM_MineCraterOnLargestHighDetailHull(benchmark::State& state) {
    HullOnTheBench bench;
    bench.ship->k_Bomb = 1.5f;
    bench.ship->bombDirection = {0, 1, 0};
    int i = 0;
    for (auto _ : state) {
        bench.ship->point = bench.SidePoint(i++) - Vec3{0, 8, 0};
        bench.ship->BombDeformation(bench.ship->collisionMeshParts, true);
    }
}
BENCHMARK(BM_MineCraterOnLargestHighDetailHull)->Unit(benchmark::kMillisecond);

void BM_CutLargestHighDetailHullInTwo(benchmark::State& state) {
    HullOnTheBench bench;
    for (auto _ : state) {
        bench.ship->AllMeshesCut(*bench.ship->shipMesh);
        state.PauseTiming();
        bench.world.DestroyImmediate(*bench.ship->baseObjectBow);
        bench.world.DestroyImmediate(*bench.ship->baseObjectStern);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CutLargestHighDetailHullInTwo)->Unit(benchmark::kMillisecond);

}  // namespace
