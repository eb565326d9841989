#include "content/sea/OpenSea.h"

#include <cmath>

#include "audio/AudioSource.h"
#include "content/sounds/Sounds.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/sea/CalmWater.h"
#include "game/sea/WaveGenerator.h"
#include "game/ship/WakeFoam.h"
#include "game/ship/ShipNew.h"
#include "game/sky/DayCycleManager.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "math/Mesh.h"
#include "math/MeshBuilder.h"
#include "physics/Layers.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/Primitives.h"
#include "render/RenderSettings.h"

namespace dm::content {

namespace {

constexpr Color kSeaColor{0.07f, 0.24f, 0.32f, 1};
constexpr float kFarPlaneSize = 40000;  // out past the longest far clip
constexpr float kFarPlaneDepth = -30;   // under all but the deepest troughs of a full storm
constexpr int kWavePlaneCells = 160;     // 7.7 m quads by the ship, 42 m at the edges of 3 km:
constexpr float kWavePlaneCentreShare = 0.4f;  // smaller triangles cost a software renderer dear
// A day of 24 minutes: a level is played in the light it was chosen for, and a long one still
// sees the sun move.
constexpr float kDayDuration = 24 * 60;
constexpr Color kNightAmbientLight{1.2f, 1.4f, 2.0f, 1};  // moonlight over the floor of 0.1-0.2

MaterialRef WaterMaterial(const char* name, const char* shader) {
    auto m = std::make_shared<Material>(name, shader);
    m->SetColor("_Color", kSeaColor);
    m->SetFloat("_Glossiness", 0.9f);
    m->SetFloat("_Metallic", 1);
    // Ripple trains by quality: none at the lowest (nor the foam's patches), the longer four
    // at medium, all six at high.
    const GameManager* gm = GameManager::instance();
    const int quality = gm ? gm->quality : 0;
    m->SetFloat("_Ripples", quality <= 0 ? 0.f : quality == 1 ? 4.f : 6.f);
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

// A dome of faint points well inside the nearest far clip, above the horizon: the night sky.
std::shared_ptr<Mesh> StarField() {
    constexpr int kStars = 700;
    constexpr float kRadius = 1200, kSize = 1.6f;
    std::uint32_t seed = 20261223u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    MeshBuilder b;
    for (int i = 0; i < kStars; ++i) {
        // Uniform over the sky from 6 degrees above the horizon to the zenith.
        const float y = 0.1f + 0.9f * next();
        const float around = 6.2831853f * next();
        const float flat = std::sqrt(1 - y * y);
        const Vec3 dir{flat * std::cos(around), y, flat * std::sin(around)};
        const Vec3 centre = dir * kRadius;
        const Vec3 side = glm::normalize(glm::cross(axis::up, dir) + Vec3(1e-4f, 0, 0));
        const Vec3 up = glm::cross(dir, side);
        const float size = kSize * (0.6f + next());
        const auto base = static_cast<std::int32_t>(b.vertices.size());
        for (const Vec2 corner : {Vec2{-1, -1}, Vec2{-1, 1}, Vec2{1, 1}, Vec2{1, -1}}) {
            b.vertices.push_back(centre + (side * corner.x + up * corner.y) * size);
            b.normals.push_back(-dir);
            b.uvs.push_back((corner + Vec2(1)) * 0.5f);
        }
        b.AddTriangle(base, base + 1, base + 2);
        b.AddTriangle(base, base + 2, base + 3);
        b.AddTriangle(base, base + 2, base + 1);  // seen from either side: winding is no worry
        b.AddTriangle(base, base + 3, base + 2);
    }
    return b.CreateMesh();
}

// The plane the waves displace, with the far planes that carry the sea to the horizon.
WaveGenerator& WavePlane(World& w, const MaterialRef& waveMaterial, const MaterialRef& calmMaterial,
                         GameObject& farPlanes) {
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
    return waves;
}

DayCycleManager& BuildSky(World& w, OpenSea& sea) {
    GameObject& sunObject = w.CreateObject("Sun");
    sunObject.transform().SetEulerAngles({50, 30, 0});
    sea.sun = &sunObject.AddComponent<Light>();
    sea.sun->color = {1, 0.96f, 0.88f, 1};

    const auto [clear, overcast] = SkyMaterials();
    if (RenderSettings* rs = w.Service<RenderSettings>()) {
        rs->skybox = clear;
        rs->sun = sea.sun;
        rs->fog = false;
        const GameManager* gm = GameManager::instance();
        rs->antiAliasing = SamplesForQuality(gm ? gm->quality : 0);
    }

    GameObject& wind = w.CreateObject("WindSound");
    LoopingSound(wind, "wind");
    wind.SetActive(false);  // the sea and the cycle switch it on in a storm

    GameObject& underWaterObject = w.CreateObject("UnderWater");
    AudioSource& underWater = LoopingSound(underWaterObject, "under_water");
    underWater.playOnAwake = false;

    GameObject& dayObject = w.CreateObject("DayCycle");
    // The stars ride with the cycle's object, which keeps itself over the player's ship. The
    // cycle shows them at night.
    ParticleSystem& twinkle = BuildStars(w, &dayObject.transform());

    DayCycleManager& day = dayObject.AddComponent<DayCycleManager>();
    day.stars = &twinkle;
    day.sun = sea.sun;
    day.skyBoxes = {clear, overcast};
    day.underWater = &underWater;
    day.windSound = &wind;
    day.dayDuration = kDayDuration;
    day.nightAmbientLight = kNightAmbientLight;
    return day;
}

void BuildWater(World& w, ObjContainer& registry, OpenSea& sea) {
    const MaterialRef waveMaterial = WaterMaterial("Waves", "Water/Waves");
    const MaterialRef calmMaterial = WaterMaterial("Calm", "Water/Calm");

    GameObject& farPlanes = w.CreateObject("PlanesFar");
    Plane(w, "FarPlane", kFarPlaneSize, 4, calmMaterial, &farPlanes.transform());
    sea.farPlanes = &farPlanes;

    WaveGenerator& waves = WavePlane(w, waveMaterial, calmMaterial, farPlanes);
    GameObject& waveObject = waves.gameObject();
    waveObject.SetActive(false);  // the registry wakes it on phones and tablets
    registry.waveGenerator = &waveObject;
    registry.waterMaterial = waveMaterial;
    sea.waves = &waves;

    const float calmSize = 3 * 1024;
    GameObject& calm = Plane(w, "CalmWater", calmSize, 8, calmMaterial);
    calm.AddComponent<CalmWater>().material = calmMaterial;
    const GameManager* gm = GameManager::instance();
    calm.SetActive(gm && gm->isPC);  // the desktop variant's sea
    sea.calmWater = &calm;

    // The lowest quality keeps its cheap sea: no wake to lay or draw.
    if (gm && gm->quality > 0) {
        WakeFoam& wake = w.CreateObject("WakeFoam").AddComponent<WakeFoam>();
        wake.water = waveMaterial;
        sea.wake = &wake;
    }
}

}  // namespace

// On the software renderer two samples cost half a frame again at medium quality, so
// multisampling is the high quality's: four samples.
int SamplesForQuality(int quality) {
    return quality >= 2 ? 4 : 1;
}

std::pair<MaterialRef, MaterialRef> SkyMaterials() {
    auto clear = std::make_shared<Material>("SkyClear", "Skybox/Clear");
    clear->SetInt("_SunDisk", 1);
    auto overcast = std::make_shared<Material>("SkyOvercast", "Skybox/Overcast");
    return {clear, overcast};
}

ParticleSystem& BuildStars(World& world, Transform* parent) {
    GameObject& stars = world.CreateObject("Stars", parent);
    ParticleSystem& twinkle = stars.AddComponent<ParticleSystem>();
    twinkle.playOnAwake = false;
    twinkle.emissionRate = 0;
    GameObject& field = world.CreateObject("StarField", &stars.transform());
    field.layer = layers::kSky;
    field.AddComponent<MeshFilter>().mesh = StarField();
    auto starLight = std::make_shared<Material>("Stars", "Unlit");
    starLight->SetColor("_Color", Color{0.85f, 0.88f, 0.95f, 1});
    field.AddComponent<MeshRenderer>().SetSharedMaterial(starLight);
    stars.SetActive(false);
    return twinkle;
}

WaveGenerator& BuildMenuSea(World& world) {
    const MaterialRef waveMaterial = WaterMaterial("Waves", "Water/Waves");
    const MaterialRef calmMaterial = WaterMaterial("Calm", "Water/Calm");
    GameObject& farPlanes = world.CreateObject("PlanesFar");
    Plane(world, "FarPlane", kFarPlaneSize, 4, calmMaterial, &farPlanes.transform());
    farPlanes.transform().SetPosition({0, kFarPlaneDepth, 0});
    WaveGenerator& waves = WavePlane(world, waveMaterial, calmMaterial, farPlanes);
    waves.isMenu = true;
    return waves;
}

OpenSea BuildOpenSea(World& world, ObjContainer& registry) {
    World::CreationBatch batch(world);
    OpenSea sea;
    sea.day = &BuildSky(world, sea);
    BuildWater(world, registry, sea);
    return sea;
}

void OpenSea::HandOver(ShipNew& ship) const {
    if (waves) waves->ship = &ship.gameObject();
    if (wake) wake->ships = {&ship};
}

}  // namespace dm::content
