#pragma once
// What the ocean panel's water material does with its Gerstner parameters: four crossing
// waves lift and lean the points of the grid the object shows, every frame, in world
// coordinates, so the surface keeps still in the world while the grid follows the ship.
// Without "_GAmplitude" on its material (the no-waves look) the surface lies flat.

#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "math/Types.h"

namespace dm {
class Mesh;
class MeshFilter;
class MeshRenderer;
class PlaneBuilder;
class Transform;
}  // namespace dm

namespace dm::content {

class GerstnerSurface : public Component {
public:
    Ref<Transform> follow;  // the grid keeps under this, a whole cell at a time
    float cellSize = 12;    // metres: the grid's step, so the snap never shifts the waves

    // The height and sideways lean of the water at world point (x, z) at time t, from the
    // material parameters; exposed for tests.
    struct Params {
        Vec4 amplitude{0};
        float frequency = 1, speed = 0.7f, elevation = 1;
    };
    static Vec3 Displacement(const Params& p, float x, float z, float t);

    void Start() override;
    void LateUpdate() override;

private:
    std::vector<Vec3> base_;  // the flat grid
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace dm::content
