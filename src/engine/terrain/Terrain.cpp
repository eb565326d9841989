/*
 * Turns shared height data into two separate meshes: a collider grid of fixed step, and a drawn
 * mesh joined from patches that each carry their own level of detail. Waking or receiving new data
 * rebuilds both, with each patch starting at its coarsest level. After that, the late update
 * passes the main camera's view to the detail check, which rebuilds the patches whose level
 * changed and joins all chunks again. The collider takes no part in this, so physics does not
 * change as the camera moves. Height and normal queries read the data directly rather than either
 * mesh.
 */
#include "terrain/Terrain.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/World.h"
#include "physics/MeshCollider.h"
#include "render/Camera.h"
#include "render/Material.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/Renderer.h"

namespace dm {

namespace {

template <class T>
T& Ensure(GameObject& o) {
    if (T* t = o.GetComponent<T>()) return *t;
    return o.AddComponent<T>();
}

// The camera the picture is drawn from, looked for in this terrain's own world.
Camera* MainCameraOf(const World& world) {
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (camera->enabled() && camera->gameObject().CompareTag(Camera::kMainCameraTag))
            return camera;
    }
    return nullptr;
}

}  // namespace

// Copies the settings and shares the same height data. The mesh, collider pointer, patches and
// chunks are left out, so the copy builds its own when it wakes.
Terrain::Terrain(const Terrain& other)
    : Component(),
      basemapDistance(other.basemapDistance),
      heightmapPixelError(other.heightmapPixelError),
      detailMoveThreshold(other.detailMoveThreshold),
      colliderStep(other.colliderStep),
      colors(other.colors),
      data_(other.data_) {}

void Terrain::Awake() {
    GameObject& o = gameObject();
    MeshRenderer& renderer = Ensure<MeshRenderer>(o);
    // A material already on the renderer is kept; the default is made only when there is none.
    if (!renderer.sharedMaterial()) {
        auto material = std::make_shared<Material>(kMaterialName, "Standard");
        material->SetColor(Color{1, 1, 1, 1});  // the vertex colours carry the ground's colour
        material->SetFloat("_Metallic", 0);
        material->SetFloat("_Glossiness", 0.1f);
        renderer.SetSharedMaterial(std::move(material));
    }
    // A mesh of its own: a copied terrain must not redraw the original's.
    mesh_ = std::make_shared<Mesh>();
    Ensure<MeshFilter>(o).mesh = mesh_;
    collider_ = &Ensure<MeshCollider>(o);
    collider_->SetConvex(false);
    // Set only once the mesh and collider exist, and before the call below, because Rebuild
    // returns at once while this is false.
    awake_ = true;
    Rebuild();
}

// Before Awake this only stores the pointer, and Awake builds from it later. Null is allowed: the
// drawn mesh is cleared and the collider gets empty lists with zero columns.
void Terrain::SetData(std::shared_ptr<TerrainData> data) {
    data_ = std::move(data);
    Rebuild();
}

void Terrain::Rebuild() {
    if (!awake_) return;
    BuildCollider();
    BuildMesh();
}

void Terrain::BuildCollider() {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    if (data_) BuildGrid(*data_, std::max(colliderStep, 1), vertices, indices);
    // Must use the same clamped step as the grid above, so that the column count matches the
    // vertices handed over with it.
    const int columns =
        data_ ? static_cast<int>(StepSamples(0, data_->cells(), std::max(colliderStep, 1)).size())
              : 0;
    collider_->SetMesh(std::move(vertices), std::move(indices), columns);
}

void Terrain::BuildMesh() {
    patches_ = {};
    chunks_.clear();
    // Forgets the last view, so the next detail check cannot return early and leave the new chunks
    // at the coarsest level.
    lastView_.reset();
    if (!data_) {
        mesh_->Clear();
        return;
    }
    patches_.Build(*data_);
    chunks_.resize(patches_.patches().size());
    const float base = transform().position().y;
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
        BuildChunk(*data_, patches_.patches()[k], TerrainPatches::kCoarsestLevel, colors, base,
                   chunks_[k]);
    }
    AssembleMesh();
}

void Terrain::AssembleMesh() {
    std::size_t vertexCount = 0, indexCount = 0;
    for (const TerrainChunk& c : chunks_) {
        vertexCount += c.vertices.size();
        indexCount += c.triangles.size();
    }
    std::vector<Vec3> vertices, normals;
    std::vector<Color> colours;
    std::vector<std::int32_t> triangles;
    vertices.reserve(vertexCount);
    normals.reserve(vertexCount);
    colours.reserve(vertexCount);
    triangles.reserve(indexCount);
    Vec3 lo(0), hi(0);
    bool any = false;
    for (const TerrainChunk& c : chunks_) {
        // Chunk indices start at zero, so they are shifted by the vertices already joined: after a
        // first chunk of 25 vertices, index 3 of the second becomes 28.
        const auto base = static_cast<std::int32_t>(vertices.size());
        for (std::int32_t t : c.triangles)
            triangles.push_back(base + t);
        vertices.insert(vertices.end(), c.vertices.begin(), c.vertices.end());
        normals.insert(normals.end(), c.normals.begin(), c.normals.end());
        colours.insert(colours.end(), c.colors.begin(), c.colors.end());
        for (const Vec3& v : c.vertices) {
            // The first vertex seeds both corners; otherwise the origin would be counted into the
            // bounds of a terrain that lies away from it.
            lo = any ? glm::min(lo, v) : v;
            hi = any ? glm::max(hi, v) : v;
            any = true;
        }
    }
    // Triangles first emptied so the mesh never points past its vertices between the calls.
    mesh_->SetTriangles({});
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetNormals(std::move(normals));
    mesh_->SetColors(std::move(colours));
    mesh_->SetTriangles(std::move(triangles));
    mesh_->SetBounds(Bounds::FromMinMax(lo, hi));
}

float Terrain::SampleHeight(const Vec3& worldPosition) const {
    if (!data_) return transform().position().y;
    // Only the local x and z are used, so the height of the point passed in does not choose the
    // sample.
    const Vec3 local = transform().InverseTransformPoint(worldPosition);
    return transform().TransformPoint({local.x, data_->HeightAt(local.x, local.z), local.z}).y;
}

Vec3 Terrain::SampleNormal(const Vec3& worldPosition) const {
    if (!data_) return axis::up;
    const Vec3 local = transform().InverseTransformPoint(worldPosition);
    return transform().TransformDirection(data_->NormalAt(local.x, local.z));
}

bool Terrain::UpdateDetail(const Vec3& cameraPosition, float fovY, float screenHeight) {
    if (!awake_ || !data_ || chunks_.empty()) return false;
    TerrainView view;
    view.camera = transform().InverseTransformPoint(cameraPosition);
    view.fovY = fovY;
    view.screenHeight = screenHeight;
    view.basemapDistance = basemapDistance;
    view.pixelError = heightmapPixelError;
    // Distance is measured in local space from the last view that was accepted, not from the
    // previous frame, so slow movement adds up. With a threshold of 2 and steps of 0.5 in a
    // straight line, three calls return here and the fourth goes on.
    if (lastView_ && glm::length(view.camera - lastView_->camera) < detailMoveThreshold &&
        view.fovY == lastView_->fovY && view.screenHeight == lastView_->screenHeight &&
        view.basemapDistance == lastView_->basemapDistance &&
        view.pixelError == lastView_->pixelError) {
        return false;
    }
    lastView_ = view;
    const float base = transform().position().y;
    bool changed = false;
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
        const TerrainPatch& patch = patches_.patches()[k];
        const int level = TerrainPatches::ChooseLevel(patch, view);
        if (level == chunks_[k].level) continue;
        BuildChunk(*data_, patch, level, colors, base, chunks_[k]);
        changed = true;
    }
    if (changed) AssembleMesh();
    return changed;
}

int Terrain::PatchStep(int px, int pz) const {
    // Zero means there is no patch at that place. Inside, patches are stored row by row along x:
    // with 8 per side, px 3 and pz 2 give index 19.
    if (px < 0 || pz < 0 || px >= patches_.perSide() || pz >= patches_.perSide()) return 0;
    return TerrainPatches::StepOf(
        chunks_[static_cast<std::size_t>(pz * patches_.perSide() + px)].level);
}

void Terrain::LateUpdate() {
    Camera* camera = MainCameraOf(world());
    if (!camera || !camera->gameObject().activeInHierarchy()) return;
    const Renderer* renderer = Renderer::Of(world());
    // Scaled by the camera's share of the picture height: 1080 rows and a rect.w of 0.5 give 540.
    const float screen =
        renderer ? static_cast<float>(renderer->height()) * camera->rect.w : kDefaultScreenHeight;
    UpdateDetail(camera->transform().position(), camera->fieldOfView, screen);
}

}  // namespace dm
