#pragma once
// The scene registry of a play scene: the shared panels, masks and objects that the scene's
// components reach through Singleton<ObjContainer>. Woken exactly once per scene load,
// whichever of it and the game-state object is created first.

#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Template.h"
#include "render/Material.h"

namespace dm {

class GameObject;
class NavMeshSurface;
class AudioSource;
namespace ui {
class Rect;
}

class ObjContainer : public Component {
public:
    // Outside camera rig.
    Ref<GameObject> outside_Cam_Frame, outside_CamBase, outside_CamMount;
    // Target gates of the terrain levels, by a level's position in its terrain list.
    std::vector<Ref<GameObject>> terrainGate;
    Template testLine;       // draws navigation paths
    Template shipExplosion;  // a ship that sinks or breaks
    // Lever-telegraph panels by the ship's pan kind; the liner and pod panels.
    std::vector<Ref<GameObject>> telegraphPan;
    Ref<GameObject> titanicTelegraphPan, azipodPan, pushAzipodPan;
    Ref<GameObject> activeDamageSlider;  // damage gauge over a traffic ship that is hit
    Ref<GameObject> waveGenerator;
    std::int32_t activeShipMask = ~0, leftActiveMask = ~0;  // traffic ships' ray masks
    NavMeshSurface* navMeshSurface = nullptr;
    MaterialRef waterMaterial;
    AudioSource* horn = nullptr;
    ui::Rect* canvas = nullptr;
    // Squared distance (m²) from the player's ship within which other bodies run full
    // floating and collision checks.
    float activeFloatDistance = 1500.f * 1500.f;
    bool isAwake = false;

    // Marks the registry awake and, unless on the desktop variant, activates the wave generator.
    void ObjAwake();

    void Awake() override;
};

}  // namespace dm
