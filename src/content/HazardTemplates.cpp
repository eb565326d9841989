// The icebergs, mines and harbour buildings of the levels, built in code from the procedural
// models, with the bodies and colliders the game's rules read.

#include "content/HazardTemplates.h"

#include <array>
#include <memory>
#include <string>

#include "audio/AudioSource.h"
#include "content/models/Scenery.h"
#include "content/sounds/Sounds.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "physics/BoxCollider.h"
#include "physics/ConstantForce.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"

namespace dm::content {

namespace {

constexpr const char* kIcebergTag = "Iceberg";
constexpr const char* kMineTag = "Bomb";

// The builder scales a berg by its mass times 0.75 to 1.25 (56 to 312); the model is built one
// metre across under a footprint child of this share, so a berg of mass 75 comes out some
// 20 m across and one of mass 250 some 75 m. The footprint child's world scale is then the
// berg's size, which is what the builder's free-spot test reads.
constexpr float kIcebergFootprintShare = 0.3f;
constexpr float kIcebergModelSize = 1;
constexpr float kIcebergMass = 150;  // until the builder draws one
// The drift force is mass × 0.1 to 1.65; against this damping a berg creeps at 0.1 to
// 0.15 m/s in calm water and reaches walking pace in a full storm.
constexpr float kIcebergDrag = 1;
constexpr float kIcebergAngularDrag = 1;

constexpr float kMineRadius = 0.6f;
constexpr float kMineContactRadius = 0.8f;  // out to the horns

constexpr float kBlastSeconds = 0.3f;  // the flash and the column go up this long
constexpr float kBlastLinger = 8;      // then the last smoke drifts off and the object goes
constexpr const char* kBlastSound = "collision_1";

// A mine's blast burns briefly, then its particles live out their lives and it goes.
class MineBlast : public CopyableComponent<MineBlast> {
public:
    void Start() override { StartRoutine(Burst()); }

private:
    Routine Burst() {
        co_await seconds(kBlastSeconds);
        for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            p->Stop();
        co_await seconds(kBlastLinger);
        world().Destroy(gameObject());
    }
};

struct Building {
    models::BuildingShape shape;
    const char* name;
};

constexpr std::array kSheds{
    Building{{models::BuildingKind::Warehouse, 30, 16, 9, 11}, "ShedSmall"},
    Building{{models::BuildingKind::Warehouse, 42, 20, 11, 12}, "ShedLong"},
    Building{{models::BuildingKind::Warehouse, 24, 24, 8, 13}, "ShedSquare"},
};
constexpr std::array kOffices{
    Building{{models::BuildingKind::Office, 18, 18, 16, 21}, "OfficeLow"},
    Building{{models::BuildingKind::Office, 26, 16, 22, 22}, "OfficeLong"},
    Building{{models::BuildingKind::Office, 14, 12, 13, 23}, "OfficeSmall"},
};
constexpr std::array kTowers{
    Building{{models::BuildingKind::Tower, 20, 20, 45, 31}, "TowerSquare"},
    Building{{models::BuildingKind::Tower, 16, 16, 62, 32}, "TowerSlim"},
    Building{{models::BuildingKind::Tower, 26, 18, 36, 33}, "TowerWide"},
};
// Let into the ground: sheds and offices a metre, the heavy towers two.
constexpr std::array<std::int32_t, 3> kGroupHeights{-1, -1, -2};

// The roof stands above the walls: a shed's gable, a block's plant room.
float RoofHeight(const models::BuildingShape& s) {
    return s.kind == models::BuildingKind::Warehouse ? 0.3f * s.depth : 2.7f;
}

template <std::size_t N>
Template Group(const char* name, const std::array<Building, N>& buildings, MaterialRef windows) {
    return Template(name, [name, &buildings, windows](World& w) -> GameObject& {
        GameObject& group = w.CreateObject(name);
        for (const Building& b : buildings) {
            GameObject& o = w.CreateObject(b.name, &group.transform());
            models::BuildBuildingModel(w, o, b.shape, windows);
            const float h = b.shape.height + RoofHeight(b.shape);
            o.AddComponent<BoxCollider>(Vec3{b.shape.width, h, b.shape.depth}, Vec3{0, h / 2, 0});
        }
        return group;
    });
}

}  // namespace

void AddPlume(World& w, GameObject& parent, const Plume& p) {
    GameObject& o = w.CreateObject(p.name, &parent.transform());
    o.transform().SetLocalEulerAngles({-90, 0, 0});  // emit upward: the cone is about forward
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.emissionRate = p.rate;
    ps.startSpeed = p.speed;
    ps.startLifetime = p.lifetime;
    ps.startSize = p.size;
    ps.shapeAngle = p.spread;
    ps.startColor = p.colour;
    ps.forceOverLifetime = p.force;
}

Template IcebergTemplate() {
    // Each berg gets its own crags, the same ones in every run.
    auto made = std::make_shared<std::uint32_t>(0);
    return Template("Iceberg", [made](World& w) -> GameObject& {
        GameObject& root = w.CreateObject("Iceberg");
        root.tag = kIcebergTag;
        Rigidbody& body = root.AddComponent<Rigidbody>();
        body.SetMass(kIcebergMass);
        body.SetUseGravity(false);
        body.SetDrag(kIcebergDrag);
        body.SetAngularDrag(kIcebergAngularDrag);
        body.SetConstraints(Freeze::PositionY | Freeze::RotationX | Freeze::RotationZ);
        root.AddComponent<ConstantForce>();

        GameObject& footprint = w.CreateObject("Footprint", &root.transform());
        footprint.tag = kIcebergTag;
        footprint.transform().localScale = Vec3{kIcebergFootprintShare};
        models::BuildIcebergModel(w, footprint, kIcebergModelSize, ++*made);
        for (MeshRenderer* r : footprint.GetComponentsInChildren<MeshRenderer>(true)) {
            r->SetEnabled(false);  // shown once the berg has found its spot
            GameObject& part = r->gameObject();
            part.tag = kIcebergTag;
            const MeshFilter* filter = part.GetComponent<MeshFilter>();
            if (!filter || !filter->mesh) continue;
            const auto& triangles = filter->mesh->triangles();
            std::vector<std::uint32_t> indices(triangles.begin(), triangles.end());
            part.AddComponent<MeshCollider>(filter->mesh->vertices(), std::move(indices), true);
        }
        return root;
    });
}

Template MineTemplate() {
    // A level lays up to two hundred mines, all of one shape.
    auto shape = std::make_shared<const models::MineShape>(models::GatherMine(kMineRadius));
    return Template("Mine", [shape](World& w) -> GameObject& {
        GameObject& mine = w.CreateObject("Mine");
        mine.tag = kMineTag;
        mine.AddComponent<SphereCollider>(kMineContactRadius);
        models::EmitMine(w, mine, *shape);
        return mine;
    });
}

Template MineExplosionTemplate() {
    return Template("MineExplosion", [](World& w) -> GameObject& {
        GameObject& blast = w.CreateObject("MineExplosion");
        AddPlume(w, blast, {"Fire", 400, 14, 0.8f, 5, 55, {1, 0.55f, 0.15f, 1}, {0, 0, 0}});
        AddPlume(w, blast, {"Spray", 500, 22, 2.5f, 3, 12, {0.9f, 0.95f, 1, 0.9f}, {0, -9.81f, 0}});
        AddPlume(w, blast, {"Smoke", 80, 5, 7, 9, 35, {0.2f, 0.2f, 0.2f, 0.7f}, {0, 0.8f, 0}});
        AudioSource& bang = blast.AddComponent<AudioSource>();
        bang.clip = sounds::Clip(kBlastSound);
        bang.playOnAwake = true;
        blast.AddComponent<MineBlast>();
        return blast;
    });
}

std::vector<Template> BuildingGroups(const MaterialRef& windows, const MaterialRef& towerWindows) {
    return {Group("QuaySheds", kSheds, windows), Group("Offices", kOffices, windows),
            Group("Towers", kTowers, towerWindows)};
}

std::vector<std::int32_t> BuildingHeights() {
    return {kGroupHeights.begin(), kGroupHeights.end()};
}

}  // namespace dm::content
