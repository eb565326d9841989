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

// Where a sharp bend brings a lane's spheres too near the far bank, the lane shuts the channel
// and its route stops short. The spheres round the point it stopped at are opened and the route
// planned again, a few times at most, so no ship is left stranded halfway up the channel.
constexpr int kLaneOpenings = 4;
constexpr float kLaneOpening = 250;  // metres round the stop whose spheres are opened
constexpr float kRouteReach = 50;    // a route ending this near its end point reaches it

bool Reaches(const std::vector<Vec3>& route, const Vec3& end) {
    return !route.empty() &&
           glm::distance(route.back() * Vec3{1, 0, 1}, end * Vec3{1, 0, 1}) < kRouteReach;
}

bool OpenLaneAt(const Ref<GameObject>& lane, const Vec3& at) {
    const GameObject* parent = lane.get();
    if (!parent) return false;
    bool opened = false;
    for (Transform* sphere : parent->transform().children()) {
        GameObject& o = sphere->gameObject();
        if (!o.activeSelf()) continue;
        if (glm::distance(sphere->position() * Vec3{1, 0, 1}, at * Vec3{1, 0, 1}) > kLaneOpening)
            continue;
        o.SetActive(false);
        opened = true;
    }
    return opened;
}

}  // namespace

std::vector<Vec3> ProcHarbour::LaneRoute(const Ref<GameObject>& lane, const Vec3& from,
                                         const Vec3& to, const Color& lineColor,
                                         std::vector<Vec3>& openedAt) {
    std::vector<Vec3> route = CreatePath(from, to, lineColor);
    for (int attempt = 0; attempt < kLaneOpenings && !Reaches(route, to); ++attempt) {
        const Vec3 stop = route.empty() ? from : route.back();
        if (!OpenLaneAt(lane, stop)) break;
        openedAt.push_back(stop);
        route = CreatePath(from, to, lineColor);
    }
    return route;
}

void ProcHarbour::PathCalculation() {
    // 1
    if (GameObject* left = noEnterLeft.get()) left->SetActive(false);
    // 2
    std::vector<Vec3> bends;
    shipPathExit = LaneRoute(noEnterRight, kExitFrom, kExitTo, kExitColor, bends);
    // 3
    Remove(world(), noEnterRight);
    if (GameObject* left = noEnterLeft.get()) left->SetActive(true);
    // A bend too sharp for the outbound lane is too sharp for the inbound one: it is opened
    // there at once, which spares a navigation build.
    for (const Vec3& bend : bends)
        OpenLaneAt(noEnterLeft, bend);
    // 4
    shipPathEnter = LaneRoute(noEnterLeft, startPosEnter, kEnterTo, kEnterColor, bends);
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
