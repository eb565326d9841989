/*
 * Turns plan positions and headings into objects under the kit's root, with drawn meshes and, for
 * walls and craft, colliders. A plan point goes through Child, which gives it a place and a turn
 * in the root's frame; the larger pieces build on the smaller, a wall between two points becoming
 * a Block and a gate becoming two buoys. Ships, moored or under way, are laid only as Mule markers
 * whose scale and flags carry the settings. Nothing is remembered between calls, so their order is
 * free and a repeated call adds a second piece.
 */
#include "content/levels/HarbourKit.h"

#include <cmath>

#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Parts.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/levelgen/Mule.h"
#include "math/Angles.h"
#include "game/traffic/ActiveCollision.h"
#include "game/traffic/StaticCollision.h"
#include "render/ParticleSystem.h"
#include "physics/BoxCollider.h"
#include "physics/HingeJoint.h"
#include "physics/Rigidbody.h"

namespace dm::content::harbour {

namespace {

using models::FlatMesh;

constexpr float kBreakwaterTop = 4;
constexpr float kLandTop = 3;
constexpr float kSeaBedDepth = -40;   // how far walls and land reach down
constexpr float kMooringFenders = 2;  // metres between a moored hull and its quay face

// The plan's y becomes the parent's z and the height starts at 0, so a piece that sits higher or
// lower, as a buoy does, must change it afterwards. Positive yaw turns +z towards +x: at 90 a
// piece heads along +x.
GameObject& Child(Kit& kit, std::string_view name, Vec2 at, float yaw) {
    GameObject& o = kit.world.CreateObject(std::string(name), &kit.root.transform());
    o.transform().localPosition = {at.x, 0, at.y};
    o.transform().localRotation = math::FromEuler(0, yaw, 0);
    return o;
}

MaterialRef Concrete() { return models::LitMaterial("Quay", {0.62f, 0.61f, 0.58f}, 0.1f); }
MaterialRef Rubble() { return models::LitMaterial("Rubble", {0.47f, 0.46f, 0.44f}, 0.05f); }
MaterialRef Grass() { return models::LitMaterial("Grass", {0.33f, 0.47f, 0.24f}, 0.05f); }
MaterialRef Sand() { return models::LitMaterial("Sand", {0.84f, 0.77f, 0.57f}, 0.05f); }

}  // namespace

void DrawBerthQuay(World& world, GameObject& drawn) {
    FlatMesh quay, fenders, bollards;
    // The face at 20 and a depth of 14 put the centre at x 27, leaving the face itself exactly on
    // kQuayFace.
    const float cx = kQuayFace + kQuayDepth / 2;
    models::Box(quay, {cx, (kQuayTop + kQuayFoot) / 2, 0},
                {kQuayDepth / 2, (kQuayTop - kQuayFoot) / 2, kQuayHalfLength});
    // Runs from z -180 to 180, which gives 19 fenders, each with a bollard abreast of it, and
    // keeps both 10 m in from the quay's ends.
    for (float z = -kQuayHalfLength + 10; z <= kQuayHalfLength - 10; z += 20) {
        models::Frustum(fenders, {kQuayFace - 0.6f, -1.5f, z},
                        {kQuayFace - 0.6f, kQuayTop - 0.3f, z}, 0.7f, 0.7f, 8);
        models::Frustum(bollards, {kQuayFace + 2, kQuayTop, z},
                        {kQuayFace + 2, kQuayTop + 0.9f, z}, 0.35f, 0.45f, 8);
    }
    models::MeshObject(world, drawn, "Quay", quay, Concrete());
    models::MeshObject(world, drawn, "Fenders", fenders,
                       models::LitMaterial("Fender", {0.08f, 0.08f, 0.09f}, 0.05f));
    models::MeshObject(world, drawn, "Bollards", bollards,
                       models::LitMaterial("Bollard", {0.85f, 0.72f, 0.15f}, 0.3f));
}

// Both children share one place and heading, so the quay stays on the berth's right at any yaw.
// Turned 180 at x 300, its face is at x 280 and its back at 266, where land behind it has to
// begin.
void Berth(Kit& kit, Vec2 at, float yaw) {
    Child(kit, "BaseLevel", at, yaw);
    DrawBerthQuay(kit.world, Child(kit, "BerthQuay", at, yaw));
}

void DistPoint(Kit& kit, Vec2 at) { Child(kit, "DistPoint", at, 0); }

void Block(Kit& kit, Wall kind, Vec2 at, Vec2 size, float yaw) {
    const char* name = kind == Wall::Quay ? "Quay" : kind == Wall::Breakwater ? "Breakwater" : "Land";
    GameObject& block = Child(kit, name, at, yaw);
    const float top = kind == Wall::Quay ? kQuayTop : kind == Wall::Breakwater ? kBreakwaterTop : kLandTop;
    // Centre and half height come from the same two levels and must change together: a quay from
    // -40 to 2.5 has a half height of 21.25 about y -18.75.
    const Vec3 half{size.x / 2, (top - kSeaBedDepth) / 2, size.y / 2};
    const Vec3 centre{0, (top + kSeaBedDepth) / 2, 0};
    // Rock and land hole a ship that runs onto them; a quay wall is what ships lie against.
    if (kind != Wall::Quay) block.tag = "Terrain";
    // The collider takes full sizes, hence the doubling, and is an upright box of the whole `size`
    // even where the drawn sides slope.
    block.AddComponent<BoxCollider>(2.f * half, centre);
    FlatMesh body, cap;
    switch (kind) {
        case Wall::Quay:
            models::Box(body, centre, half);
            models::MeshObject(kit.world, block, "Body", body, Concrete());
            break;
        case Wall::Breakwater: {
            // Rubble sloping up to a narrower crown.
            models::TaperedBox(body, centre, half, {0, 0}, {0.45f, 1});
            models::MeshObject(kit.world, block, "Body", body, Rubble());
            break;
        }
        case Wall::Land: {
            // The shore's foot reaches 8 m beyond `size` on each side, and the taper brings it
            // back to exactly `size` at y 0.5, where the ground cap starts.
            models::TaperedBox(body, {0, (0.5f + kSeaBedDepth) / 2, 0},
                               {half.x + 8, (0.5f - kSeaBedDepth) / 2, half.z + 8}, {0, 0},
                               {half.x / (half.x + 8), half.z / (half.z + 8)});
            models::Box(cap, {0, (kLandTop + 0.5f) / 2, 0}, {half.x, (kLandTop - 0.5f) / 2, half.z});
            models::MeshObject(kit.world, block, "Shore", body, Sand());
            models::MeshObject(kit.world, block, "Ground", cap, Grass());
            break;
        }
    }
}

void WallBetween(Kit& kit, Wall kind, Vec2 a, Vec2 b, float width) {
    const Vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // The arguments go x first because yaw is measured from +z. A wall from {-1100, 350} to {-120,
    // 350} is 980 long and turned 90 degrees, with its ends exactly on the two points.
    Block(kit, kind, 0.5f * (a + b), {width, length}, glm::degrees(std::atan2(d.x, d.y)));
}

void MooredShip(Kit& kit, Vec2 at, float yaw, float toFace, bool sometimes) {
    GameObject& marker = Child(kit, "Mule", at, yaw);
    // The marker's width puts the ship's side at its right-hand edge: that edge stands off the
    // face by the fenders, so the hull lies clear of the wall however it rides.
    const float berth = toFace > kMooringFenders ? toFace - kMooringFenders : toFace;
    // A `toFace` of 20 gives a width of 36, so the right-hand edge is 18 m out. Distances of 2 or
    // less are used whole, since taking off the fenders would turn 0 into a negative scale.
    marker.transform().localScale = {2 * berth, 1, 1};
    Mule& mule = marker.AddComponent<Mule>();
    mule.isStatic = true;
    mule.isRandomOn = sometimes;
}

void TrafficShip(Kit& kit, Vec2 at, float yaw) {
    GameObject& marker = Child(kit, "Mule", at, yaw);
    marker.AddComponent<Mule>().isStatic = false;
}

void Hulk(Kit& kit, Vec2 at, float yaw, bool working) {
    constexpr float kLength = 28, kBeam = 8;
    GameObject& hulk = Child(kit, "Hulk", at, yaw);
    models::BuildTugModel(kit.world, hulk, kLength);
    Rigidbody& body = hulk.AddComponent<Rigidbody>();
    body.SetMass(400);
    body.SetUseGravity(false);
    hulk.AddComponent<BoxCollider>(Vec3{kBeam, 5, kLength}, Vec3{0, -1, 0});
    hulk.AddComponent<HingeJoint>().SetAxis({0, 0, 1});  // she heels about her keel as she fills
    // The water that gets in: a weight on the side she was hit, switched on then.
    GameObject& weight = kit.world.CreateObject("Flooding", &hulk.transform());
    weight.AddComponent<BoxCollider>(Vec3{3, 3, 6});
    weight.SetActive(false);
    // Only a working craft goes on to get smoke and lamps; the flooding weight is made before this
    // point because both kinds need it.
    if (!working) {
        hulk.AddComponent<StaticCollision>().faultMass = &weight;
        return;
    }
    ActiveCollision& craft = hulk.AddComponent<ActiveCollision>();
    craft.activeMass = &weight;
    craft.activeShip = &hulk;
    GameObject& stack = kit.world.CreateObject("Smoke", &hulk.transform());
    stack.transform().localPosition = {0, 7, -2};
    // Points the stack's +z straight up.
    stack.transform().SetLocalEulerAngles({-90, 0, 0});
    ParticleSystem& smoke = stack.AddComponent<ParticleSystem>();
    smoke.emissionRate = 4;
    smoke.startSpeed = 2;
    smoke.startLifetime = 6;
    smoke.startSize = 3;
    smoke.startColor = Color{0.35f, 0.35f, 0.37f, 0.6f};
    craft.particleSystems.emplace_back(&smoke);
    GameObject& lamps = kit.world.CreateObject("Lamps", &hulk.transform());
    FlatMesh glow;
    models::Box(glow, {0, 6, 4}, Vec3{0.4f});
    models::Box(glow, {0, 4, -kLength / 2 + 1}, Vec3{0.3f});
    models::MeshObject(kit.world, lamps, "Glow", glow,
                       models::UnlitMaterial("CraftLamp", {1.f, 0.9f, 0.6f, 1}));
    craft.activeIllumination = &lamps;
}

void Buoy(Kit& kit, Vec2 at, models::MarkSide side) {
    GameObject& buoy = Child(kit, "Buoy", at, 0);
    buoy.transform().localPosition.y = -1.5f;
    models::BuildBuoyModel(kit.world, buoy, side, 4);
}

void Gate(Kit& kit, Vec2 at, float yaw, float width) {
    const float r = glm::radians(yaw);
    // At yaw -90 this is {0, 1}, so a gate 250 wide at {0, 800} has its port mark at z 675 and its
    // starboard mark at z 925.
    const Vec2 across{std::cos(r), -std::sin(r)};  // the axis's right-hand side
    Buoy(kit, at - across * (width / 2), models::MarkSide::Port);
    Buoy(kit, at + across * (width / 2), models::MarkSide::Starboard);
}

}  // namespace dm::content::harbour
