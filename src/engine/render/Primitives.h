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

}  // namespace primitives
}  // namespace dm
