#pragma once
// Simple meshes for scenes and tests, wound clockwise seen from the front as every mesh is.

#include <memory>

namespace dm {

class Mesh;

namespace primitives {

// A cube of side 1 centred on the origin, a flat normal and a full uv square per face.
std::shared_ptr<Mesh> Box();

// A flat square in the xz plane facing +y, `size` across, `cells` × `cells` quads. The texture
// u runs along -x and v along -z (as the water planes have it), 0..1 over the square.
std::shared_ptr<Mesh> Plane(float size = 10, int cells = 10);

// The same square with its quads smallest at the centre and growing toward the edges: quads
// in the middle are `centreShare` (0.05..1) of the even plane's, for a sea that is fine near
// the ship and coarse at the horizon.
std::shared_ptr<Mesh> GradedPlane(float size, int cells, float centreShare);

}  // namespace primitives
}  // namespace dm
