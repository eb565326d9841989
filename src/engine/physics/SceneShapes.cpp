// Shapes from collider settings, and a body's mass properties from its shapes.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "physics/PhysicsScene.h"
#include "physics/Rigidbody.h"

namespace dm::physics_detail {

namespace {

constexpr float kMinMass = 1e-6f;
constexpr float kMinSize = 1e-4f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kHullMargin = 0.01f;  // hulls grow by their margin: keep it small

float MaxOf(const Vec3& v) {
    return std::max({v.x, v.y, v.z});
}

}  // namespace

// An even height grid as the library's height field: the grid's own triangles, found by cell
// instead of through a tree that a landscape's hundred thousand triangles take long to build.
// Its samples are kept with the record; the field is centred on its box, as the pose is.
void Scene::BuildHeightField(ColliderRecord& c, const ShapeDesc& d, const Vec3& scale) {
    const std::vector<Vec3>& verts = *d.vertices;
    const auto columns = static_cast<std::size_t>(d.gridColumns);
    const std::size_t rows = verts.size() / columns;
    c.meshVertices.resize(verts.size());
    float low = INFINITY, high = -INFINITY;
    for (std::size_t i = 0; i < verts.size(); ++i) {
        const float h = verts[i].y * scale.y;
        c.meshVertices[i] = h;
        low = std::min(low, h);
        high = std::max(high, h);
    }
    auto field = std::make_unique<btHeightfieldTerrainShape>(
        static_cast<int>(columns), static_cast<int>(rows), c.meshVertices.data(), low, high, 1,
        true);  // y up; each cell split from its first corner to the opposite one
    field->setLocalScaling(btVector3((verts[1].x - verts[0].x) * scale.x, 1,
                                     (verts[columns].z - verts[0].z) * scale.z));
    c.shape = std::move(field);
}

void Scene::BuildShape(ColliderRecord& c, const Vec3& scale, bool hull) {
    const ShapeDesc d = c.component->Describe();
    c.meshArrays.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
    c.shapeOffset = btVector3(0, 0, 0);
    std::unique_ptr<btCollisionShape> shape;
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            const Vec3 half = glm::max(glm::abs(d.size * scale) * 0.5f, Vec3(kMinSize));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The library keeps the margin inside the box: thin boxes need a thinner one.
            box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
            c.volume = 8 * half.x * half.y * half.z;
            shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            const float r = std::max(std::abs(d.radius) * MaxOf(scale), kMinSize);
            shape = std::make_unique<btSphereShape>(r);
            c.volume = 4.f / 3.f * kPi * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(std::abs(d.radius) * across, kMinSize);
            const float straight = std::max(std::abs(d.height) * scale[axis] - 2 * r, 0.f);
            if (axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(r, straight);
            } else if (axis == 1) {
                shape = std::make_unique<btCapsuleShape>(r, straight);
            } else {
                shape = std::make_unique<btCapsuleShapeZ>(r, straight);
            }
            c.volume = kPi * r * r * straight + 4.f / 3.f * kPi * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            const std::vector<Vec3>& verts = *d.vertices;
            const std::vector<std::uint32_t>& idx = *d.indices;
            const std::size_t triangles = idx.size() / 3;
            bool valid = !verts.empty();
            for (std::uint32_t i : idx)
                valid = valid && i < verts.size();
            if (!valid || (!hull && triangles == 0)) {
                shape = std::make_unique<btEmptyShape>();
                c.volume = 0;
                break;
            }
            const bool grid = d.gridColumns > 0;
            if (grid && !hull && scale.x > 0 && scale.y > 0 && scale.z > 0) {
                BuildHeightField(c, d, scale);
                shape = std::move(c.shape);
                c.volume = 0;  // a surface: static only, no mass
                break;
            }
            // The shape sits at the description's centre: a grid's is its middle.
            const Vec3 shift = grid ? d.center : Vec3(0);
            if (hull) {
                auto h = std::make_unique<btConvexHullShape>();
                for (const Vec3& v : verts)
                    h->addPoint(ToBt((v - shift) * scale), false);
                h->recalcLocalAabb();
                h->optimizeConvexHull();
                h->setMargin(kHullMargin);
                btVector3 lo, hi;
                h->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 ext = hi - lo;
                c.volume = ext.x() * ext.y() * ext.z();
                c.shapeOffset = (lo + hi) * 0.5f;
                shape = std::move(h);
            } else {
                c.meshVertices.reserve(verts.size() * 3);
                for (const Vec3& v : verts) {
                    const Vec3 s = (v - shift) * scale;
                    c.meshVertices.insert(c.meshVertices.end(), {s.x, s.y, s.z});
                }
                c.meshIndices.assign(idx.begin(), idx.begin() + static_cast<long>(triangles * 3));
                btIndexedMesh mesh;
                mesh.m_numTriangles = static_cast<int>(triangles);
                mesh.m_triangleIndexBase =
                    reinterpret_cast<const unsigned char*>(c.meshIndices.data());
                mesh.m_triangleIndexStride = 3 * sizeof(int);
                mesh.m_numVertices = static_cast<int>(verts.size());
                mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(c.meshVertices.data());
                mesh.m_vertexStride = 3 * sizeof(btScalar);
                mesh.m_indexType = PHY_INTEGER;
                mesh.m_vertexType = PHY_FLOAT;
                c.meshArrays = std::make_unique<btTriangleIndexVertexArray>();
                c.meshArrays->addIndexedMesh(mesh, PHY_INTEGER);
                shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArrays.get(), true);
                c.volume = 0;  // a surface: static only, no mass
            }
            break;
        }
    }
    c.shape = std::move(shape);
    c.builtScale = scale;
    c.builtHull = hull;
    c.shapeDirty = false;
}

void Scene::ComputeMass(BodyRecord& b) {
    const Rigidbody& rb = *b.component;
    const float total = std::max(rb.mass_, kMinMass);
    float volume = 0;
    for (const ColliderRecord* c : b.parts)
        volume += c->volume;
    const float n = static_cast<float>(b.parts.size());

    // Uniform density: each part weighs its share of the volume.
    std::vector<float> masses;
    std::vector<btVector3> centres;
    btVector3 centre(0, 0, 0);
    for (const ColliderRecord* c : b.parts) {
        const float m = volume > 0 ? total * c->volume / volume : total / n;
        masses.push_back(m);
        centres.push_back(c->local * c->shapeOffset);
        centre += centres.back() * m;
    }
    if (!b.parts.empty()) centre /= total;

    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        const ColliderRecord& c = *b.parts[i];
        btVector3 moments(0, 0, 0);
        if (c.volume > 0 || c.shape->isConvex()) c.shape->calculateLocalInertia(masses[i], moments);
        const btMatrix3x3& r = c.local.getBasis();
        const btMatrix3x3 own = r.scaled(moments) * r.transpose();
        const btVector3 d = centres[i] - centre;
        const float d2 = d.length2();
        // Parallel axes: m (|d|² I - d dᵀ).
        const btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                                -d.y() * d.x(), d2 - d.y() * d.y(), -d.y() * d.z(),  //
                                -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
        for (int row = 0; row < 3; ++row)
            tensor[row] += own[row] + shift[row] * masses[i];
    }
    if (b.parts.empty()) {
        const float unitCube = total / 6;  // a body with no shape spins like a unit cube
        tensor.setValue(unitCube, 0, 0, 0, unitCube, 0, 0, 0, unitCube);
    }

    // Principal axes only when the tensor is not already diagonal: a box-shaped hull keeps
    // its own axes and its pose round-trips without rounding.
    btMatrix3x3 axes = btMatrix3x3::getIdentity();
    const float trace = tensor[0][0] + tensor[1][1] + tensor[2][2];
    const float off = std::abs(tensor[0][1]) + std::abs(tensor[0][2]) + std::abs(tensor[1][2]);
    if (off > 1e-6f * trace) tensor.diagonalize(axes, 1e-9f, 32);
    const float floor = 1e-6f * std::max(trace, total);
    b.inertia = Vec3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor),
                     std::max(tensor[2][2], floor));
    b.autoCenter = ToVec(centre);
    const Vec3 com = rb.centerOfMassSet_ ? b.objectScale * rb.centerOfMass_ : b.autoCenter;
    b.comFrame = btTransform(axes, ToBt(com));
}

}  // namespace dm::physics_detail
