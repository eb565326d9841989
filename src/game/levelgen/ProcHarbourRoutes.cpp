// The harbour's two traffic routes, each planned with the other lane's keep-out spheres in
// the way, so outbound ships keep to one side of the channel and inbound ones to the other.
// Then the lanes go and the mesh is built once more without them: the ships that plan their
// own way later (backing off, free sailing) and the player's course see the whole channel.

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "game/levelgen/ProcHarbour.h"
#include "game/state/ObjContainer.h"
#include "nav/NavMeshPath.h"
#include "nav/NavMeshSurface.h"
#include "render/LineRenderer.h"

namespace dm {

namespace {

// An object the next navigation build must not see. Destroy waits for the end of the frame;
// the build does not, so it is switched off first.
void Remove(World& world, Ref<GameObject>& object) {
    if (GameObject* o = object.get()) {
        o->SetActive(false);
        world.Destroy(*o);
    }
    object = nullptr;
}

}  // namespace

void ProcHarbour::PathCalculation() {
    // 1
    if (GameObject* left = noEnterLeft.get()) left->SetActive(false);
    // 2
    shipPathExit = CreatePath(kExitFrom, kExitTo, kExitColor);
    // 3
    Remove(world(), noEnterRight);
    if (GameObject* left = noEnterLeft.get()) left->SetActive(true);
    // 4
    shipPathEnter = CreatePath(startPosEnter, kEnterTo, kEnterColor);
    // 5
    Remove(world(), noEnterLeft);
    if (NavMeshSurface* surface = NavMeshSurface::Of(world())) surface->BuildNavMesh();
}

std::vector<Vec3> ProcHarbour::CreatePath(const Vec3& startPos, const Vec3& endPos,
                                          const Color& lineColor) {
    NavMeshSurface* surface = NavMeshSurface::Of(world());
    if (!surface) return {};
    surface->BuildNavMesh();
    NavMeshPath navMeshPath;
    surface->CalculatePath(startPos, endPos, kNavAllAreas, navMeshPath);
    const ObjContainer* registry = world().FindObjectOfType<ObjContainer>(true);
    if (!registry || !registry->testLine) {
        Log::Error("ProcHarbour: the scene registry has no testLine to draw the routes with");
    } else {
        GameObject& line = world().Instantiate(registry->testLine);
        if (auto* drawn = line.GetComponent<LineRenderer>()) {
            drawn->startColor = drawn->endColor = lineColor;
            drawn->positions = navMeshPath.corners;
            lineRenderer = drawn;
        }
    }
    return navMeshPath.corners;
}

}  // namespace dm
