#pragma once
// Every ship of the game carries one ShipNew on the root of its template, beside its rigid
// body. Its flags decide the role it plays in a scene — the player's ship, a traffic ship, a
// ship moored still, or the menu's showcase — and it sets itself up for that role before its
// first frame. The definitions are split by concern: ShipSetup.cpp, ShipBuoyancy.cpp,
// ShipPropulsion.cpp, ShipEffects.cpp, ShipDamage.cpp (contacts, mines, capsizing) and
// ShipFlooding.cpp (taking water and going down).

#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "game/ship/HullMeshes.h"
#include "math/Types.h"
#include "physics/Collision.h"
#include "render/Material.h"

namespace dm {

class ActiveShip;
class Azipod;
class DoubleTelegr;
class GameDisp;
class GameObject;
class Indicator;
class Mesh;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class TitanicTelegraph;
class Transform;
class WaveGenerator;
namespace ui {
class Slider;
}

class ShipNew : public Component {
public:
    enum class ShipType { FixPod = 0, AziPod = 1, Titanic = 2 };
    enum class DoubleTelegraphPan { Single = 0, Double = 1, Three = 2, Four = 3, Old = 4 };

    // Behaviour chosen once at set-up, per hull type and platform.
    using rpmDelegate = void (ShipNew::*)();                   // copies shaft speeds
    using FloatCalc = float (ShipNew::*)(const Vec3&);         // upward force at a world point
    using ScrewDepthCalc = float (ShipNew::*)(const Vec3&);    // depth of a propeller

    // ----- role and configuration
    ShipType shipType = ShipType::FixPod;
    DoubleTelegraphPan doubleTelegraphPan = DoubleTelegraphPan::Single;
    std::int32_t propNum = 1;
    bool isActive = false;  // a traffic ship, steered by activeShip
    bool isStatic = false;  // moored still; floats only while the player is near
    bool isMenu = false;    // the menu's showcase
    bool thruster = false;  // moors with its own thrusters instead of tugs
    bool bowThrusterOnly = false;
    bool pushAzipod = false;  // pods push (counter-rotating twin propellers) instead of pull
    bool splitted = true;     // the hull can break in two
    std::int32_t templateInd = 0;
    Ref<ActiveShip> activeShip;  // the traffic controller on the same object

    // ----- geometry, metres in the ship's frame (z ahead, y up, x to starboard)
    std::vector<Vec3> floatPos;           // buoyancy points
    std::vector<Vec3> sinkPointLocalPos;  // flooding slots, at least 15
    std::vector<Vec2> collisionValues;    // flooding state per slot
    float targetLenght = 100;             // ship length
    float bridgeWidth = 20;
    std::vector<float> propPosShift;              // lateral offset of each shaft's thrust
    std::vector<std::int32_t> propRotationMatrix;  // turning sense of each propeller model
    float maxYSplit = 10;
    Vec3 sternFloatLocalPos{0, 0, 0};  // the stern section's float point, in its frame

    // ----- coefficients
    float k_force = 1, k_rudder = 1, k_rudderBrake = 0, k_transverse = 0, k_float = 1;
    float k_thruster = 0, k_thrusterTorque = 0, baseHeight = 0, centerOfMassY = 0;
    float k_Brake = 0, k_Cross = 0, k_Vertical = 0, k_AngularDrag = 0;
    float maxFloatForce = 1e9f, azipodTorque = 0, azipodCross = 0;

    // ----- set by code, or state while running
    float k_Bomb = 1.2f;
    float screwBaseDepth = 1;
    float deformationMultiply = 0.2f;
    float kClamp = 5;
    bool collisionCheck = true;
    bool overkillCheck = true;
    bool isNear = false;
    std::vector<float> rpm;  // shaft rpm, or pod power in percent
    std::vector<float> screwDepth, screwRelativeDepth;
    Vec3 velocityLocal{0, 0, 0};
    Vec3 oldSpeed{0, 0, 0}, currSpeed{0, 0, 0};
    float k_ahead = 1;
    Vec3 baseShipWindForce{0, 0, 0};
    float mCos = 1;
    // Damage. Each flooding point i is sinkPointLocalPos[i] with collisionValues[i]: x the
    // flooding now, y where it heads (taking water) or what it grows from (going down).
    std::int32_t collisionCount = 0;  // flooding points in use, 0 to 15
    float sumMass = 0;                // the flooding of all points: the damage value
    float kSinkForDeformation = 0;    // dent strength of the last contact
    Vec3 point{0, 0, 0};              // where the last mine went off, world
    Vec3 bombDirection{0, 0, 0};      // from that mine toward the hull, unit or zero
    bool zCheck = false;              // the hull's depth table matched its model parts
    Vec3 velocity{0, 0, 0};           // the dent of the current contact, world
    std::vector<glm::ivec2> z_values;  // the hull model's depth table (Z_Array), one per part
    std::vector<Ref<MeshFilter>> collisionMeshParts, rudderMeshParts;  // what dents
    float activeMaxForceStart = 0;    // a traffic ship's engine force when first hit
    Ref<ui::Slider> activeDamageSlider;  // the gauge over a hit ship that is not the player's
    Ref<GameObject> explosion;           // the last explosion effect

    // ----- scene parts of the template
    Ref<Rigidbody> shipRigid, sternRigid;
    std::vector<Ref<Transform>> propellers, rudders, azipodMounts;
    Ref<Transform> wingCamMountStbd, insideCamMount, cableBow, cableStern, propRudders;
    std::vector<Ref<ParticleSystem>> smoke, foamScrew, thrusterFoam;
    Ref<ParticleSystem> foamBow;
    Ref<GameObject> shipMesh, shipMeshPC, shipNight, shipIllum, tugLineBlue, tugLineYellow;
    Ref<MeshRenderer> day_nightRenderer, day_nightRenderer1;
    std::vector<std::int32_t> day_nightMaterialsIndex;
    std::string meshName, meshName1;  // object names of the two day/night renderers
    // The menu's lit-window material (`britannicIllum`), handed to its showcase ship; a play
    // scene's comes from the director's `nightBritannic`.
    MaterialRef menuIllum;

    // ----- links made at set-up
    Ref<DoubleTelegr> doubleTelegr;
    Ref<TitanicTelegraph> titanicTelegraph;
    Ref<Azipod> azipod;
    rpmDelegate rpmCalc = nullptr;
    FloatCalc floatCalc = nullptr;
    ScrewDepthCalc screwDepthCalc = nullptr;
    std::vector<MaterialRef> baseMat, baseMat1;
    Ref<GameObject> shipSplitMesh;
    // The break-up's halves: copies of the hull model, each with the other half folded onto
    // the break line; the stern's rides on sternRigid.
    Ref<GameObject> baseObjectBow, baseObjectStern;
    std::vector<Ref<MeshFilter>> meshPartsBow, meshPartsStern;
    Ref<GameObject> insideCamBase, insideCamMountObject;  // the inside camera's rig
    RoutineHandle staticDistCheck, smokeRoutine;

    // ----- buoyancy (ShipBuoyancy.cpp)
    void Floating();
    float FloatForceMobile(const Vec3& floatWorldPos);
    float FloatNoCalc(const Vec3& floatWorldPos);
    float screwDepthMobile(const Vec3& propellerWorldPos);
    // Water surface height at a world point: the wave generator's height plus its waves.
    float WaterHeight(const Vec3& worldPos) const;

    // ----- controls to forces (ShipPropulsion.cpp)
    void RpmFixPod();
    void RpmTitanicNoTurbine();
    void RpmTitanicTurbine();
    void RpmAzipod();
    void RudderChange();
    void AzipodChange();
    float PodAngle(int pod) const;  // degrees, from the pod dial; 0 = thrust ahead

    // ----- damage (ShipDamage.cpp, ShipFlooding.cpp)
    // Contacts are classified by the other body's tag when they begin.
    void OnCollisionEnter(const Collision& collision) override;
    // One damaging contact of strength kSink: dents the hull and, when hard enough, opens a
    // flooding point at the first contact point. The target gate reports contacts on the
    // ship's behalf with isTargetCollision, which turns the dent the other way. Taken by
    // value: the contact outlives the callback that reported it.
    Routine NewCollision(Collision collision, float kSink, bool isTargetCollision);
    // Capsized: the ship is lost and its buoyancy fades out.
    Routine Overkeel();
    // One delayed explosion on a foundering ship.
    Routine Explosion();
    bool HasFloodingPoint() const;
    // Foundered or capsized: no contact damages it again, and a traffic ship's engine stops.
    bool IsLost() const { return isLost_; }
    // Not the player's ship: a traffic or static ship stops working, and one that has gone
    // down is removed.
    void StopActiveStatic();
    void DestroyThis();

    // Vertices of this ship's models moved by dents since it was made.
    std::size_t DentedVertices() const { return ownMeshes_.movedCount(); }
    // Broken in two: the break-up has begun.
    bool IsSplit() const { return isSplitting_; }
    // Buoyancy points of the whole ship: the hull's, and once broken the stern section's own.
    std::size_t FloatPointCount() const { return floatPos.size() + (sternFloats_ ? 1 : 0); }
    // The deformation test has had this ship's contact and is on its way to the next ship.
    bool HadDeformTestContact() const { return deformRobotStarted_; }

    // ----- effects (ShipEffects.cpp)
    void ShipHighQualityRenderSet();
    void ShipLights(bool isDay);
    void ShipIllunination(bool isOn);
    void MaterialChange(MeshRenderer* renderer, const std::vector<MaterialRef>& materials, bool isOn);
    // The lit-window material of the scene; nullptr where there is none.
    MaterialRef IlluminatedWindows() const;

    // Set-up before the first frame (ShipSetup.cpp).
    void Start() override;

private:
    // Routines of ShipSetup.cpp
    Routine NoKinematic();
    Routine StaticDistCheck();
    Routine StaticFloating();
    Routine RpmSet();
    void SetUpPlayerControls();
    void SetUpThrusters();
    void HitchTugs();
    // Routines of ShipPropulsion.cpp
    Routine ShipPhysicsStep();
    Routine ShipUpdate();
    Routine FixPod();
    Routine AzipodRoutine();
    Routine FoamWater();
    Routine Smoke();
    Routine CounterAzipod();
    Routine TransverseForce(int propID);
    Routine Thrusters();
    Routine WindForce();
    void PropellerDepths();
    // Routines and helpers of ShipDamage.cpp and ShipFlooding.cpp
    bool IsPlayerShip() const { return !isActive && !isStatic; }
    void MineHit(const Collision& collision);
    void OpenFloodingPoint(const Vec3& localPos, float value);
    void CollisionAlarm();
public:
    // ----- hull dents (ShipDeformation.cpp): every contact and mine dents the models
    Routine DeformationMeshSet();
    void SelectDeformationParts();
    bool HasDepthTable() const;
    void Deformation(const Collision& collision, bool isTargetCollision);
    // Where a contact's dent goes: on the model, where it would have been touched.
    Vec3 DentCentre(const Vec3& contactPoint) const;
    void DeformMeshParts(const std::vector<Ref<MeshFilter>>& meshParts, bool with_Z_Array);
    void BombDeformation(const std::vector<Ref<MeshFilter>>& meshParts, bool with_Z_Array);
    struct DentShape {
        float radius;     // metres around `point`
        Vec3 push;        // displacement per metre a vertex lies inside the radius
        float roughness;  // noise amplitude, metres
    };
    void Dent(const std::vector<Ref<MeshFilter>>& meshParts, bool with_Z_Array, const DentShape& dent);

private:
    Routine DeformRobot();
    Routine CollisionUpdate();
    void Founder();
    void PullDownAt(std::size_t point);
    bool SinkingStep(float& centerOfMassHeight);
    void CreateDamageGauge();
    void PlaceDamageGauge();
public:
    // ----- the break-up (ShipSplit.cpp)
    void AllMeshesCut(GameObject& meshForSplit);
    void ApplyMesh(const Mesh& mesh, MeshFilter& meshPart, std::vector<Vec3> meshVerts);
    Routine SplitRoutine();
    Routine SternFloating();  // the stern section's own float point, each physics step
    // The second tug's line goes to the stern section, if that tug is fast.
    void MoveSternTugLine();
    // The index in floatPos of the float point the stern section takes: the aftmost.
    std::size_t SternFloatIndex() const;

private:
    ShipNew* PlayerShip() const;
    void FreezeAll();

    RoutineHandle collisionUpdate_;
    OwnMeshes ownMeshes_;           // the meshes dents have made this ship's own
    bool isLost_ = false;      // foundered or capsized: no contact damages again
    bool isSplitting_ = false;  // the break-up has started; it runs once
    float breakLine_ = 0;       // z of the break, in the ship's frame
    bool sternFloats_ = false;         // the stern section floats on a point of its own
    bool deformRobotStarted_ = false;  // the deformation test is on its way to the next ship
    SubscriptionId daySwitchSubscription_ = 0;

    Ref<WaveGenerator> waves_;
    Ref<GameDisp> display_;
    Ref<Indicator> indicator_;
};

}  // namespace dm
