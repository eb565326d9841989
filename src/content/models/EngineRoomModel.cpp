/*
 * Builds the engine room as a set: a closed hall with beams, lamps and two point lights, then one
 * or two three-crank engines and, on request, a turbine casing. Pieces are gathered into one mesh
 * per material and hung on objects under the given root. The moving parts get objects of their
 * own, and pointers to these go back to the caller in EngineParts with the crank radius and rod
 * length, for an animation to drive.
 */
#include "content/models/EngineRoomModel.h"

#include <algorithm>
#include <array>

#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Parts.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "render/Light.h"

namespace dm::models {

namespace p = palette;

namespace {

// The hall, from the eye: floor plates 2.2 m below it, deckhead 7.5 m above.
constexpr float kFloor = -2.2f, kCeiling = 7.5f;
constexpr float kHalfWidth = 10, kAft = -4, kFwd = 22;

// One engine, in its own frame: crankshaft along z at the origin, cylinders above it.
constexpr float kCrank = 0.55f;     // crank radius
constexpr float kRod = 2.2f;        // connecting rod, wrist pin to crank pin
constexpr float kThrow = 2.6f;      // cylinder spacing along the shaft
constexpr float kCylinderBottom = kRod + kCrank + 1.6f;
constexpr float kCylinderTop = kCylinderBottom + 2.4f;
constexpr std::array<float, 3> kCrankOffsets{0, 135, -135};  // as the animation sets them
constexpr Color kEngineGreen{0.22f, 0.33f, 0.30f};
constexpr Color kBrightSteel{0.72f, 0.73f, 0.75f};
constexpr Color kFloorPlate{0.30f, 0.31f, 0.30f};
constexpr Color kBulkhead{0.62f, 0.60f, 0.53f};
constexpr Color kLampGlow{1.0f, 0.9f, 0.65f};

// QuadOut turns a face away from the point it is given. The hall is seen from within, so each
// surface gets a point beyond itself; a point in the room would turn the faces away from the
// camera.
void Hall(World& world, GameObject& root) {
    FlatMesh floor, walls, beams, lamps;
    const Vec3 outside{0, kCeiling + 50, 0};  // every surface faces into the hall
    floor.QuadOut({-kHalfWidth, kFloor, kAft}, {-kHalfWidth, kFloor, kFwd},
                  {kHalfWidth, kFloor, kFwd}, {kHalfWidth, kFloor, kAft}, {0, kFloor - 1, 0});
    const std::array<Vec3, 8> c{Vec3{-kHalfWidth, kFloor, kAft}, Vec3{kHalfWidth, kFloor, kAft},
                                Vec3{kHalfWidth, kFloor, kFwd},  Vec3{-kHalfWidth, kFloor, kFwd},
                                Vec3{-kHalfWidth, kCeiling, kAft}, Vec3{kHalfWidth, kCeiling, kAft},
                                Vec3{kHalfWidth, kCeiling, kFwd},  Vec3{-kHalfWidth, kCeiling, kFwd}};
    walls.QuadOut(c[0], c[1], c[5], c[4], {0, 0, kAft - 1});
    walls.QuadOut(c[2], c[3], c[7], c[6], {0, 0, kFwd + 1});
    walls.QuadOut(c[3], c[0], c[4], c[7], {-kHalfWidth - 1, 0, 0});
    walls.QuadOut(c[1], c[2], c[6], c[5], {kHalfWidth + 1, 0, 0});
    walls.QuadOut(c[4], c[5], c[6], c[7], outside);
    for (float z = kAft + 2; z < kFwd; z += 4) {
        Box(beams, {0, kCeiling - 0.25f, z}, {kHalfWidth, 0.25f, 0.15f});  // deck beams
        Box(lamps, {0, kCeiling - 0.6f, z + 2}, {0.25f, 0.1f, 0.25f});
    }
    for (float x : {-kHalfWidth + 0.3f, kHalfWidth - 0.3f}) {  // the gratings' rails
        Box(beams, {x, kFloor + 1.0f, (kAft + kFwd) / 2}, {0.04f, 0.04f, (kFwd - kAft) / 2});
    }
    MeshObject(world, root, "Floor", floor, LitMaterial("EngineRoomFloor", kFloorPlate, 0.4f, 0.5f));
    MeshObject(world, root, "Bulkheads", walls, LitMaterial("EngineRoomBulkhead", kBulkhead, 0.2f));
    MeshObject(world, root, "Beams", beams, LitMaterial("EngineRoomBeams", p::kSteel, 0.3f, 0.4f));
    MeshObject(world, root, "Lamps", lamps, UnlitMaterial("EngineRoomLamps", kLampGlow));

    // Two warm lamps down the hall light the engines whatever the hour.
    for (float z : {4.f, 14.f}) {
        // The lamp boxes are only unlit geometry; the light comes from these two objects. They
        // hang near the two ends of the engines, which take up z from 4.5 to 13.5.
        GameObject& lamp = world.CreateObject("Lamp", &root.transform());
        lamp.transform().localPosition = {0, kCeiling - 1, z};
        Light& light = lamp.AddComponent<Light>();
        light.type = LightType::Point;
        light.color = {1, 0.92f, 0.78f, 1};
        light.intensity = 1.0f;
        light.range = 18;
    }
}

// Fixed parts become meshes on the engine object, while the shaft, pistons and rods are separate
// child objects that can move alone. The returned pointers are plain ones, good only while those
// objects exist.
EngineParts Engine(World& world, GameObject& root, float x) {
    EngineParts parts;
    parts.crankRadius = kCrank;
    parts.rodLength = kRod;
    GameObject& engine = world.CreateObject("Engine", &root.transform());
    // The shaft runs a little above the floor plates, level with the eye's feet.
    engine.transform().localPosition = {x, kFloor + 0.9f, 9};
    parts.engine = &engine;

    const float length = kThrow * 3;
    FlatMesh frame, cylinders, valveGear;
    Box(frame, {0, -0.5f, 0}, {1.3f, 0.35f, length / 2 + 0.6f});  // bedplate
    for (int i = 0; i <= 3; ++i) {                                 // the A-frame columns
        // Column pairs at z = -3.9, -1.3, 1.3 and 3.9 stand clear of the cranks, which turn at
        // -2.6, 0 and 2.6. Each column leans inward by 0.55, from 1.0 off the centre line at shaft
        // level to 0.45 under the cylinders.
        const float z = (static_cast<float>(i) - 1.5f) * kThrow;
        for (float side : {-1.f, 1.f}) {
            TaperedBox(frame, {side * 1.0f, kCylinderBottom / 2, z}, {0.18f, kCylinderBottom / 2, 0.2f},
                       {-side * 0.55f, 0}, {0.8f, 1});
        }
    }
    for (int i = 0; i < 3; ++i) {
        const float z = (static_cast<float>(i) - 1) * kThrow;
        Frustum(cylinders, {0, kCylinderBottom, z}, {0, kCylinderTop, z}, 0.95f, 0.95f, 12);
        Frustum(cylinders, {0, kCylinderTop, z}, {0, kCylinderTop + 0.3f, z}, 1.05f, 0.8f, 12);
        Box(valveGear, {1.2f, kCylinderBottom + 1.0f, z}, {0.25f, 1.0f, 0.45f});  // valve chest
    }
    Box(valveGear, {0, kCylinderTop + 0.5f, 0}, {0.25f, 0.2f, length / 2});  // steam main
    MeshObject(world, engine, "Frame", frame, LitMaterial("EngineFrame", kEngineGreen, 0.35f, 0.2f));
    MeshObject(world, engine, "Cylinders", cylinders, LitMaterial("EngineCylinders", kEngineGreen, 0.4f, 0.2f));
    MeshObject(world, engine, "ValveGear", valveGear, LitMaterial("EngineValves", p::kSteel, 0.5f, 0.6f));

    // The crankshaft: the journal along z and a throw for each cylinder at its crank angle,
    // so that turning the shaft carries the crank pins round under the rods.
    GameObject& shaft = world.CreateObject("Shaft", &engine.transform());
    FlatMesh journal;
    Frustum(journal, {0, 0, -length / 2 - 0.5f}, {0, 0, length / 2 + 0.5f}, 0.22f, 0.22f, 10);
    for (int i = 0; i < 3; ++i) {
        const float z = (static_cast<float>(i) - 1) * kThrow;
        // The throw is modelled pointing straight up and then rolled by the negative offset. For
        // 135 degrees the pin lands at about (0.39, -0.39), toward +x and below the shaft. Sign
        // and offsets must agree with the animation, or the pins part from the rods.
        const Place at{{0, 0, z}, Roll(-kCrankOffsets[static_cast<std::size_t>(i)])};
        Box(journal, {0, kCrank / 2, -0.3f}, {0.35f, kCrank / 2 + 0.3f, 0.08f}, at);  // webs
        Box(journal, {0, kCrank / 2, 0.3f}, {0.35f, kCrank / 2 + 0.3f, 0.08f}, at);
        Frustum(journal, at({0, kCrank, -0.3f}), at({0, kCrank, 0.3f}), 0.16f, 0.16f, 8);  // pin
    }
    MeshObject(world, shaft, "Crank", journal, LitMaterial("EngineCrank", kBrightSteel, 0.6f, 0.8f));
    parts.shaft = &shaft;

    for (int i = 0; i < 3; ++i) {
        const float z = (static_cast<float>(i) - 1) * kThrow;
        // Holder i stands over throw i, and the lists are filled in the same order, so pistons[i],
        // rods[i] and kCrankOffsets[i] belong together. No position is set here on the piston or
        // the rod.
        GameObject& cylinder = world.CreateObject("Cylinder", &engine.transform());
        cylinder.transform().localPosition = {0, 0, z};
        GameObject& piston = world.CreateObject("Piston", &cylinder.transform());
        FlatMesh crosshead, rod;
        Box(crosshead, {0, 0, 0}, {0.45f, 0.2f, 0.25f});
        Frustum(crosshead, {0, 0.2f, 0}, {0, kCylinderBottom - kRod - kCrank + 0.3f, 0}, 0.09f, 0.09f, 8);
        MeshObject(world, piston, "Crosshead", crosshead, LitMaterial("EnginePiston", kBrightSteel, 0.6f, 0.8f));
        GameObject& connecting = world.CreateObject("Rod", &cylinder.transform());
        // The rod reaches from the object's origin down to y = -kRod, so that turning the object
        // swings the crank end about the wrist pin. The top scale thins it toward the wrist.
        TaperedBox(rod, {0, -kRod / 2, 0}, {0.1f, kRod / 2, 0.12f}, {0, 0}, {0.7f, 0.8f});
        MeshObject(world, connecting, "ConnectingRod", rod, LitMaterial("EngineRod", kBrightSteel, 0.6f, 0.8f));
        parts.pistons.push_back(&piston);
        parts.rods.push_back(&connecting);
    }
    return parts;
}

void Turbine(World& world, GameObject& root) {
    FlatMesh casing;
    Frustum(casing, {0, kFloor + 1.3f, 15}, {0, kFloor + 1.3f, 20}, 1.0f, 1.4f, 14);
    Box(casing, {0, kFloor + 0.3f, 17.5f}, {1.0f, 0.3f, 2.8f});
    MeshObject(world, root, "Turbine", casing, LitMaterial("Turbine", kEngineGreen, 0.5f, 0.3f));
}

}  // namespace

std::vector<EngineParts> BuildEngineRoomModel(World& world, GameObject& root, int engines,
                                              bool turbine) {
    Hall(world, root);
    std::vector<EngineParts> built;
    // A count below 1 still builds one engine, and a count above 2 builds two. Port is negative x,
    // so -5.5 has to be pushed first to keep the promised order.
    if (std::clamp(engines, 1, 2) == 1) {
        built.push_back(Engine(world, root, 3.5f));  // beside the gangway the eye looks down
    } else {
        built.push_back(Engine(world, root, -5.5f));
        built.push_back(Engine(world, root, 5.5f));
    }
    if (turbine) Turbine(world, root);
    return built;
}

}  // namespace dm::models
