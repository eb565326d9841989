// A foundering ship that rears up breaks in two: the hull model is copied into a bow and a
// stern, each with the other half folded onto a ragged break line, and the stern section goes
// its own way on a hinge, with the stern gear and a float point of its own.

#include <algorithm>
#include <memory>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "game/ship/HullMeshes.h"
#include "game/ship/ShipNew.h"
#include "game/ship/TugHitch.h"
#include "game/state/ObjContainer.h"
#include "math/MathUtil.h"
#include "math/Mesh.h"
#include "physics/HingeJoint.h"
#include "physics/Rigidbody.h"
#include "render/MeshFilter.h"
#include "render/ParticleSystem.h"

namespace dm {

namespace {
constexpr float kBreakJitter = 2;    // metres either side of the break line
constexpr float kFoldFloor = -50;    // lowest a folded vertex goes
constexpr float kSternLiftMax = 25;  // the stern float's force at most
constexpr float kSternDampingMax = 10;
constexpr int kExplosionsMin = 2, kExplosionsEnd = 5;  // 2 to 4
constexpr float kExplosionSpread = 10;
constexpr float kExplosionBurstMin = 0.1f, kExplosionBurstMax = 0.5f;
constexpr float kFloatForceFade = 0.4f;  // per second, after the break-up
const Quat kUnrotated{1, 0, 0, 0};

std::vector<Ref<MeshFilter>> RefsOf(const std::vector<MeshFilter*>& parts) {
    return {parts.begin(), parts.end()};
}

void StopEmitting(GameObject& effect) {
    for (ParticleSystem* p : effect.GetComponentsInChildren<ParticleSystem>(true))
        p->emissionRate = 0;
}
}  // namespace

void ShipNew::AllMeshesCut(GameObject& meshForSplit) {
    Transform& sternFrame = sternRigid->transform();
    GameObject& bow = world().Instantiate(meshForSplit, &transform());
    bow.transform().SetPositionAndRotation(transform().position(), transform().rotation());
    bow.SetActive(false);
    GameObject& stern = world().Instantiate(meshForSplit, &sternFrame);
    stern.transform().SetPositionAndRotation(transform().position(), transform().rotation());
    stern.SetActive(false);
    baseObjectBow = &bow;
    baseObjectStern = &stern;
    meshPartsBow = RefsOf(MeshPartsOf(bow));
    meshPartsStern = RefsOf(MeshPartsOf(stern));

    // The break line is where the hinge holds the stern, kept from now on as it is.
    auto* hinge = sternRigid->GetComponent<HingeJoint>();
    if (hinge) hinge->SetAutoConfigureConnectedAnchor(false);
    const Vec3 anchor = hinge ? hinge->connectedAnchor() : Vec3{0, 0, 0};
    const float B = anchor.z;
    breakLine_ = B;

    const Transform& bowFrame = bow.transform();
    const std::size_t parts = std::min(meshPartsBow.size(), meshPartsStern.size());
    for (std::size_t j = 0; j < parts; ++j) {
        MeshFilter& bowPart = *meshPartsBow[j];
        MeshFilter& sternPart = *meshPartsStern[j];
        if (!bowPart.mesh || !sternPart.mesh) continue;
        std::vector<Vec3> meshVerts = bowPart.mesh->vertices();
        std::vector<Vec3> meshVertsStern = sternPart.mesh->vertices();
        // Both copies sit alike, so one part frame serves both; the fold is worked out in the
        // ship's frame and written back in the part's own.
        const Mat4 toShip =
            bowFrame.worldToLocalMatrix() * bowPart.transform().localToWorldMatrix();
        const Mat4 toPart = glm::inverse(toShip);
        for (std::size_t i = 0; i < meshVerts.size() && i < meshVertsStern.size(); ++i) {
            const Vec3 p = Vec3(toShip * Vec4(meshVerts[i], 1));
            const float r = p.y < maxYSplit ? Random::Range(-kBreakJitter, kBreakJitter) : 0.f;
            const Vec3 c{p.x, std::clamp(p.y, kFoldFloor, maxYSplit), B + r};
            const Vec3 folded = Vec3(toPart * Vec4(c, 1));
            if (p.z < B) {
                meshVerts[i] = folded;
            } else {
                meshVertsStern[i] = folded;
            }
        }
        ApplyMesh(*bowPart.mesh, bowPart, std::move(meshVerts));
        ApplyMesh(*sternPart.mesh, sternPart, std::move(meshVertsStern));
    }
}

void ShipNew::ApplyMesh(const Mesh& mesh, MeshFilter& meshPart, std::vector<Vec3> meshVerts) {
    // A fresh mesh: the copies came sharing the model's meshes.
    auto own = std::make_shared<Mesh>(mesh);
    own->SetVertices(std::move(meshVerts));
    own->RecalculateNormals();
    own->RecalculateBounds();
    meshPart.mesh = std::move(own);
}

std::size_t ShipNew::SternFloatIndex() const {
    const auto aftmost = std::min_element(floatPos.begin(), floatPos.end(),
                                          [](const Vec3& a, const Vec3& b) { return a.z < b.z; });
    return static_cast<std::size_t>(aftmost - floatPos.begin());
}

void ShipNew::MoveSternTugLine() {
    GameDisp* d = display_.get();
    Rigidbody* stern = sternRigid.get();
    Transform* end = cableStern.get();
    GameObject* tug = d ? d->tugYellow.get() : nullptr;
    TugHitch* hitch = tug ? tug->GetComponent<TugHitch>() : nullptr;
    if (!stern || !end || !hitch || !hitch->IsFast()) return;
    // The line keeps its place in the world; from now on the stern section carries it.
    Transform& sternFrame = stern->transform();
    end->SetParent(&sternFrame);
    hitch->MoveLine(*stern, sternFrame.InverseTransformPoint(end->position()), *end);
}

Routine ShipNew::SplitRoutine() {
    Rigidbody* stern = sternRigid.get();
    GameObject* model = shipSplitMesh ? shipSplitMesh.get() : shipMesh.get();
    // Once: a ship breaks at most one time.
    if (!stern || !model || baseObjectBow) co_return;
    isSplitting_ = true;
    AllMeshesCut(*model);
    Transform& sternFrame = stern->transform();
    if (propRudders) propRudders->SetParent(&sternFrame);
    if (!floatPos.empty()) {
        const std::size_t aft = SternFloatIndex();
        sternFloatLocalPos =
            sternFrame.InverseTransformPoint(transform().TransformPoint(floatPos[aft]));
        sternFloatLocalPos.y = 0;
        floatPos.erase(floatPos.begin() + static_cast<std::ptrdiff_t>(aft));
        sternFloats_ = true;
    }
    if (shipMesh) shipMesh->SetActive(false);
    if (baseObjectBow) baseObjectBow->SetActive(true);
    if (baseObjectStern) baseObjectStern->SetActive(true);
    stern->gameObject().SetActive(true);
    if (!thruster) MoveSternTugLine();
    StartRoutine(SternFloating());
    co_await next_frame();

    StopRoutine(smokeRoutine);
    if (shipNight) world().Destroy(*shipNight);
    for (auto& s : smoke) {
        if (s) s->emissionRate = 0;
    }
    const ObjContainer* registry = world().FindObjectOfType<ObjContainer>(true);
    const int explosions = Random::Range(kExplosionsMin, kExplosionsEnd);
    for (int i = 0; i < explosions && registry && registry->shipExplosion; ++i) {
        const Vec3 at = transform().TransformPoint({0, 0, breakLine_}) +
                        Random::insideUnitSphere() * kExplosionSpread;
        GameObject& effect =
            world().Instantiate(registry->shipExplosion, at, kUnrotated, &transform());
        effect.SetActive(true);
        explosion = &effect;
        const Ref<GameObject> burst = &effect;
        co_await seconds(Random::Range(kExplosionBurstMin, kExplosionBurstMax));
        if (burst) StopEmitting(*burst);
    }
    for (;;) {
        maxFloatForce =
            math::MoveTowards(maxFloatForce, 0, kFloatForceFade * Time::fixedDeltaTime());
        co_await next_physics_step();
    }
}

Routine ShipNew::SternFloating() {
    for (;;) {
        if (Rigidbody* stern = sternRigid.get()) {
            const Vec3 w = stern->transform().TransformPoint(sternFloatLocalPos);
            const float f = w.y > 0 ? 0.f : std::min(-w.y, kSternLiftMax);
            stern->AddForceAtPosition({0, f, 0}, w);
            stern->SetAngularDrag(std::clamp(glm::length(stern->angularVelocity()) * k_AngularDrag,
                                             0.f, kSternDampingMax));
        }
        co_await next_physics_step();
    }
}

}  // namespace dm
