#include "content/sea/OpenSea.h"

#include "audio/AudioSource.h"
#include "content/sounds/Sounds.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/sea/CalmWater.h"
#include "game/sea/WaveGenerator.h"
#include "game/ship/ShipNew.h"
#include "game/sky/DayCycleManager.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/RenderSettings.h"

namespace dm::content {

namespace {

constexpr Color kSeaColor{0.07f, 0.24f, 0.32f, 1};
constexpr float kFarPlaneSize = 40000;  // out past the longest far clip
constexpr float kFarPlaneDepth = -30;   // under all but the deepest troughs of a full storm
constexpr int kWavePlaneCells = 160;     // 7.7 m quads by the ship, 42 m at the edges of 3 km:
constexpr float kWavePlaneCentreShare = 0.4f;  // smaller triangles cost a software renderer dear

MaterialRef WaterMaterial(const char* name, const char* shader) {
    auto m = std::make_shared<Material>(name, shader);
    m->SetColor("_Color", kSeaColor);
    m->SetFloat("_Glossiness", 0.9f);
    m->SetFloat("_Metallic", 1);
    return m;
}

GameObject& Plane(World& w, const char* name, float size, int cells, const MaterialRef& material,
                  Transform* parent = nullptr) {
    GameObject& plane = w.CreateObject(name, parent);
    plane.AddComponent<MeshFilter>().mesh = primitives::Plane(size, cells);
    plane.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    return plane;
}

AudioSource& LoopingSound(GameObject& on, const char* clip) {
    AudioSource& source = on.AddComponent<AudioSource>();
    source.clip = sounds::Clip(clip);
    source.loop = true;
    source.playOnAwake = true;
    return source;
}

DayCycleManager& BuildSky(World& w, OpenSea& sea) {
    GameObject& sunObject = w.CreateObject("Sun");
    sunObject.transform().SetEulerAngles({50, 30, 0});
    sea.sun = &sunObject.AddComponent<Light>();
    sea.sun->color = {1, 0.96f, 0.88f, 1};

    auto clear = std::make_shared<Material>("SkyClear", "Skybox/Clear");
    clear->SetInt("_SunDisk", 1);
    auto overcast = std::make_shared<Material>("SkyOvercast", "Skybox/Overcast");
    if (RenderSettings* rs = w.Service<RenderSettings>()) {
        rs->skybox = clear;
        rs->sun = sea.sun;
        rs->fog = false;
    }

    GameObject& wind = w.CreateObject("WindSound");
    LoopingSound(wind, "wind");
    wind.SetActive(false);  // the sea and the cycle switch it on in a storm

    GameObject& underWaterObject = w.CreateObject("UnderWater");
    AudioSource& underWater = LoopingSound(underWaterObject, "under_water");
    underWater.playOnAwake = false;

    DayCycleManager& day = w.CreateObject("DayCycle").AddComponent<DayCycleManager>();
    day.sun = sea.sun;
    day.skyBoxes = {clear, overcast};
    day.underWater = &underWater;
    day.windSound = &wind;
    return day;
}

void BuildWater(World& w, ObjContainer& registry, OpenSea& sea) {
    const MaterialRef waveMaterial = WaterMaterial("Waves", "Water/Waves");
    const MaterialRef calmMaterial = WaterMaterial("Calm", "Water/Calm");

    GameObject& farPlanes = w.CreateObject("PlanesFar");
    Plane(w, "FarPlane", kFarPlaneSize, 4, calmMaterial, &farPlanes.transform());
    sea.farPlanes = &farPlanes;

    GameObject& waveObject = w.CreateObject("WaveGenerator");
    waveObject.AddComponent<MeshFilter>().mesh =
        primitives::GradedPlane(1, kWavePlaneCells, kWavePlaneCentreShare);
    waveObject.AddComponent<MeshRenderer>().SetSharedMaterial(waveMaterial);
    WaveGenerator& waves = waveObject.AddComponent<WaveGenerator>();
    waves.calmMaterial = calmMaterial;
    waves.waveTransform = &waveObject;
    waves.planesFar = &farPlanes;
    waves.orifficeH = kFarPlaneDepth;
    waves.detailLevel = 1;
    waveObject.SetActive(false);  // the registry wakes it on phones and tablets
    registry.waveGenerator = &waveObject;
    sea.waves = &waves;

    const float calmSize = 3 * 1024;
    GameObject& calm = Plane(w, "CalmWater", calmSize, 8, calmMaterial);
    calm.AddComponent<CalmWater>().material = calmMaterial;
    const GameManager* gm = GameManager::instance();
    calm.SetActive(gm && gm->isPC);  // the desktop variant's sea
    sea.calmWater = &calm;
}

}  // namespace

OpenSea BuildOpenSea(World& world, ObjContainer& registry) {
    World::CreationBatch batch(world);
    OpenSea sea;
    sea.day = &BuildSky(world, sea);
    BuildWater(world, registry, sea);
    return sea;
}

void OpenSea::HandOver(ShipNew& ship) const {
    if (waves) waves->ship = &ship.gameObject();
}

}  // namespace dm::content
