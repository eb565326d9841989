#pragma once
// The liner's engine room as the engine-room camera shows it: a lit steel hall with a
// three-crank engine for each wing shaft (one for a single-screw steamer) and, on the
// three-shaft liner, the turbine casing between them. The model's origin is the camera's eye,
// looking ahead (+z) down the hall between the engines.
//
// Each engine is built for the crank animations: under an "Engine" object, the turning
// "Shaft" with its three crank throws, and three cylinder objects each holding its "Piston"
// (crosshead and piston rod, placed at the wrist pin) and its "Rod" (the connecting rod,
// hanging from the wrist pin), as CrankModel moves them.

#include <vector>

namespace dm {
class GameObject;
class World;
}  // namespace dm

namespace dm::models {

struct EngineParts {
    GameObject* engine = nullptr;
    GameObject* shaft = nullptr;
    std::vector<GameObject*> pistons, rods;  // one each per cylinder, aft first
    float crankRadius = 0;
    float rodLength = 0;
};

// Builds the hall under `root`; `engines` is 1 or 2, `turbine` adds the turbine casing.
// The engines come port first.
std::vector<EngineParts> BuildEngineRoomModel(World& world, GameObject& root, int engines,
                                              bool turbine);

}  // namespace dm::models
