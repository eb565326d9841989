#pragma once
// A height-field landscape on its object: the collider, the drawn mesh and its level of detail.
//     auto data = std::make_shared<TerrainData>(513, Vec2{2000, 2000}, 120);
//     data->SetHeights([](float x, float z) { return ...; });
//     land.tag = "Terrain";
//     land.AddComponent<Terrain>(data);
// On waking it puts a MeshFilter, a MeshRenderer (lit "Standard", coloured by height through
// the vertex colours) and a static MeshCollider on its object, so the collider carries the
// object's tag and layer. The field's origin corner sits at the object's position; heights and
// detail are worked in the object's frame, so keep the terrain unrotated and unscaled.
//
// Detail: each frame's late work looks at the main camera of the world and, once the camera
// has moved `detailMoveThreshold` metres or a setting changed, chooses every patch's step again
// (see TerrainPatches); a scene with its own camera logic can call UpdateDetail itself. With
// no camera at all (headless) the terrain stays at the coarsest step, the cheapest to hold,
// while the collider is always built from the field at `colliderStep`.

#include <memory>
#include <optional>
#include <vector>

#include "core/Component.h"
#include "math/Mesh.h"
#include "terrain/TerrainData.h"
#include "terrain/TerrainGeometry.h"
#include "terrain/TerrainPatches.h"

namespace dm {

class MeshCollider;

class Terrain : public Component {
public:
    static constexpr const char* kMaterialName = "Terrain";
    static constexpr float kDefaultScreenHeight = 720;  // pixels, with no renderer to ask

    float basemapDistance = 1000;   // metres; patches beyond it draw at the coarsest step
    float heightmapPixelError = 5;  // pixels of height error allowed on screen
    float detailMoveThreshold = 1;  // metres the camera moves before levels are chosen again
    int colliderStep = 1;           // the collider takes every n-th sample (Rebuild to apply)
    TerrainColors colors;           // Rebuild to apply

    explicit Terrain(std::shared_ptr<TerrainData> data = nullptr) : data_(std::move(data)) {}
    // A copy shares the field and the settings; it builds its own mesh when it wakes.
    Terrain(const Terrain& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Terrain>(*this); }

    const std::shared_ptr<TerrainData>& data() const { return data_; }
    // A new field, built at once when the terrain is awake.
    void SetData(std::shared_ptr<TerrainData> data);
    // Builds collider and mesh again after the field or the colours changed.
    void Rebuild();

    // World y of the ground under (x, z) world, and the ground's normal there.
    float SampleHeight(const Vec3& worldPosition) const;
    Vec3 SampleNormal(const Vec3& worldPosition) const;

    // Chooses every patch's step for a camera at `cameraPosition` (world) with a vertical
    // field of view of `fovY` degrees drawing a picture `screenHeight` pixels tall. Does
    // nothing while the camera is within detailMoveThreshold of where it was last time and no
    // setting changed. True when the drawn mesh changed.
    bool UpdateDetail(const Vec3& cameraPosition, float fovY, float screenHeight);

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    MeshCollider* collider() const { return collider_; }
    const TerrainPatches& patches() const { return patches_; }
    // The step patch (px, pz) is drawn at now: 1, 2, 4 … TerrainPatches::kPatchCells.
    int PatchStep(int px, int pz) const;

    void Awake() override;
    void LateUpdate() override;

private:
    void BuildCollider();
    void BuildMesh();
    void AssembleMesh();

    std::shared_ptr<TerrainData> data_;
    TerrainPatches patches_;
    std::vector<TerrainChunk> chunks_;  // per patch, its geometry at its current level
    std::shared_ptr<Mesh> mesh_;
    MeshCollider* collider_ = nullptr;
    bool awake_ = false;
    std::optional<TerrainView> lastView_;  // what the levels were last chosen for
};

}  // namespace dm
