#pragma once
// The open sea of a play scene, as the scene editor would lay it out: the sky and its two
// materials, the sun with the day cycle that turns it, the star field, the wave plane with its
// far planes, the calm-water plane of the desktop variant, the ships' wake foam, and the wind
// and under-water sounds.
// The level's ship, console and camera are wired to it afterwards (HandOver).

#include <utility>

#include "render/Material.h"

namespace dm {
class DayCycleManager;
class ParticleSystem;
class Transform;
class GameObject;
class Light;
class ObjContainer;
class ShipNew;
class WakeFoam;
class WaveGenerator;
class World;
}  // namespace dm

namespace dm::content {

struct OpenSea {
    WaveGenerator* waves = nullptr;  // on an object the registry activates on phones
    GameObject* calmWater = nullptr;
    GameObject* farPlanes = nullptr;
    DayCycleManager* day = nullptr;
    Light* sun = nullptr;
    WakeFoam* wake = nullptr;  // above the lowest quality: the white water ships leave

    // The sea follows `ship`, and the sky stays centred on it; its wake is laid on the sea.
    void HandOver(ShipNew& ship) const;
};

// Needs the world's RenderSettings service (the sky and the sun go into it).
OpenSea BuildOpenSea(World& world, ObjContainer& registry);

// The clear sky with its sun disk, and the overcast sky.
std::pair<MaterialRef, MaterialRef> SkyMaterials();

// Multisampling by graphics quality: four samples at the highest, none below.
int SamplesForQuality(int quality);
// The night sky's star field under `parent`, hidden; shown and hidden with its object.
ParticleSystem& BuildStars(World& world, Transform* parent);
// The menu's sea: the wave plane and its far planes round the origin, for a showcase ship.
WaveGenerator& BuildMenuSea(World& world);

}  // namespace dm::content
