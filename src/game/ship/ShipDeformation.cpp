// Damage you can see: a contact pushes the hull's vertices in around the contact point,
// roughened with noise, and a mine blows a round crater. On large hulls the depth table keeps
// the dent to the parts near it; only parts whose vertices moved are written back.

#include <cmath>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "game/ship/HullMeshes.h"
#include "game/ship/ShipNew.h"
#include "game/ship/Z_Parent.h"
#include "game/state/GameManager.h"
#include "math/Mesh.h"
#include "math/Noise.h"
#include "render/MeshFilter.h"

namespace dm {

namespace {
constexpr int kHighQuality = 2;
constexpr float kDentRadiusPerSpeed = 2;     // metres of dent radius per unit of dent vector
constexpr float kDentRoughnessShare = 0.2f;  // noise amplitude per unit of dent vector
constexpr float kCraterRadius = 10;          // metres per unit of mine strength
constexpr float kCraterRoughness = 2;        // metres per unit of mine strength

std::vector<Ref<MeshFilter>> RefsOf(const std::vector<MeshFilter*>& parts) {
    return {parts.begin(), parts.end()};
}

Vec3 ClampLength(const Vec3& v, float maxLength) {
    const float l = glm::length(v);
    return l > maxLength && l > 0 ? v * (maxLength / l) : v;
}
}  // namespace

Routine ShipNew::DeformationMeshSet() {
    // The high-detail copy a ship at the highest quality shows is made in its set-up.
    co_await next_frame();
    SelectDeformationParts();
}

void ShipNew::SelectDeformationParts() {
    const GameManager* gm = GameManager::instance();
    const Z_Array* table = gm && gm->z_Parent ? gm->z_Parent->TableFor(templateInd) : nullptr;
    // The table goes with the model the ship shows: the high-detail one only once set-up has
    // swapped it in.
    const bool showsHigh =
        gm && gm->quality == kHighQuality && shipMeshPC && shipMesh != shipMeshPC;
    z_values.clear();
    if (table) z_values = showsHigh ? table->z_values_high : table->z_values_low;
    collisionMeshParts = shipMesh ? RefsOf(MeshPartsOf(*shipMesh)) : std::vector<Ref<MeshFilter>>{};
    rudderMeshParts = propRudders ? RefsOf(MeshPartsOf(propRudders->gameObject()))
                                  : std::vector<Ref<MeshFilter>>{};
    zCheck = HasDepthTable();
}

bool ShipNew::HasDepthTable() const {
    // Two empty lists match too, and would check nothing.
    return !collisionMeshParts.empty() && z_values.size() == collisionMeshParts.size();
}

void ShipNew::Deformation(const Collision& collision, bool isTargetCollision) {
    // A hull that does not dent, rather than dividing by zero.
    if (!(deformationMultiply > 0)) return;
    if (collisionMeshParts.empty() && rudderMeshParts.empty()) SelectDeformationParts();
    kClamp = 1 / deformationMultiply;
    const bool withTable = HasDepthTable();
    for (const ContactPoint& contact : collision.contacts) {
        const Vec3 v = ClampLength(collision.relativeVelocity, kSinkForDeformation);
        velocity = isTargetCollision ? -v : v;
        point = DentCentre(contact.point);
        DeformMeshParts(collisionMeshParts, withTable);
        DeformMeshParts(rudderMeshParts, false);
    }
}

Vec3 ShipNew::DentCentre(const Vec3& contactPoint) const {
    std::vector<MeshFilter*> model;
    for (const auto* list : {&collisionMeshParts, &rudderMeshParts})
        for (const Ref<MeshFilter>& part : *list)
            model.push_back(part.get());
    const SurfacePoint touched = NearestSurfacePoint(model, contactPoint);
    if (!touched.found) return contactPoint;
    // A dent too small to reach any vertex from there would leave no mark at all: it is
    // centred on the nearest vertex instead, the least the model can show.
    const float R = kDentRadiusPerSpeed * glm::length(velocity);
    const Vec3 toVertex = touched.vertex - touched.point;
    return glm::dot(toVertex, toVertex) < R * R ? touched.point : touched.vertex;
}

void ShipNew::DeformMeshParts(const std::vector<Ref<MeshFilter>>& meshParts, bool with_Z_Array) {
    const float s = glm::length(velocity);
    const Vec3 u = ClampLength(velocity, kClamp);
    Dent(meshParts, with_Z_Array,
         {kDentRadiusPerSpeed * s, u * deformationMultiply, kDentRoughnessShare * s});
}

void ShipNew::BombDeformation(const std::vector<Ref<MeshFilter>>& meshParts, bool with_Z_Array) {
    Dent(meshParts, with_Z_Array,
         {kCraterRadius * k_Bomb, bombDirection, kCraterRoughness * k_Bomb});
}

void ShipNew::Dent(const std::vector<Ref<MeshFilter>>& meshParts, bool with_Z_Array,
                   const DentShape& dent) {
    const float R = dent.radius;
    if (!(R > 0)) return;
    const int cz = static_cast<int>(transform().InverseTransformPoint(point).z);
    const int Ri = static_cast<int>(R);
    if (with_Z_Array) zCheck = true;
    std::vector<Vec3> vertices;
    std::vector<std::size_t> moved;
    for (std::size_t g = 0; g < meshParts.size(); ++g) {
        MeshFilter* part = meshParts[g].get();
        if (!part || !part->mesh) continue;  // unreadable: skipped
        if (with_Z_Array && g < z_values.size() &&
            !(z_values[g].x - Ri < cz && cz < z_values[g].y + Ri)) {
            continue;
        }
        const Mat4 toWorld = part->transform().localToWorldMatrix();
        const std::vector<Vec3>& source = part->mesh->vertices();
        Mat4 toLocal{1};
        moved.clear();
        for (std::size_t i = 0; i < source.size(); ++i) {
            Vec3 w = Vec3(toWorld * Vec4(source[i], 1));
            const Vec3 d = w - point;
            const float d2 = glm::dot(d, d);
            if (!(d2 < R * R)) continue;
            if (moved.empty()) {
                vertices = source;
                toLocal = glm::inverse(toWorld);
            }
            const float o = R - std::sqrt(d2);  // how far inside the dent the vertex lies
            w.x += o * dent.push.x;
            w.y += o * dent.push.y;
            const float q1 = math::PerlinNoise(w.x, w.y);
            w.z += o * dent.push.z;
            const float q2 = math::PerlinNoise(w.y, w.z);
            const float q3 = math::PerlinNoise(w.z, w.x);
            vertices[i] = Vec3(toLocal * Vec4(w + dent.roughness * Vec3{q1, q2, q3}, 1));
            moved.push_back(i);
        }
        if (moved.empty()) continue;
        Mesh* own = ownMeshes_.Writable(*part);
        own->SetVertices(std::move(vertices));
        own->RecalculateNormals();
        own->RecalculateBounds();
        for (std::size_t i : moved)
            ownMeshes_.MarkMoved(*own, i);
        vertices = {};
    }
}

}  // namespace dm
