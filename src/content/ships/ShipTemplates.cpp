// Each ship template builds the object tree a ship needs: the hull body, the ShipNew with every
// field set from the catalog, and the named parts it moves — propellers, rudders or pods,
// camera mounts, tug cable points, smoke and foam.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Parts.h"
#include "content/models/ShipModel.h"
#include "content/panels/BridgePanels.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/bridge/DoubleTelegr.h"
#include "game/traffic/ActiveShip.h"
#include "physics/BoxCollider.h"
#include "physics/HingeJoint.h"
#include "physics/Layers.h"
#include "physics/Rigidbody.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"

namespace dm::content {

namespace {
using Type = ShipNew::ShipType;

constexpr int kFloodingSlots = 15;
constexpr float kPropellerDepthShare = 0.7f;  // of the draught
constexpr float kBridgeEyeAside = 0.15f;      // the bridge view's eye, in beams to starboard
constexpr float kSternShare = 0.47f;          // propellers this far aft, in lengths
constexpr float kDoubleEnderGearShare = 0.38f;
constexpr float kTugLineShare = 0.3f;
// As traffic: ships keep to an economical speed, but never so slow that the engine's slow
// ramp (one unit of force a second) leaves them crawling past the stuck watch's first look;
// they turn on a circle tight enough to make their route marks.
constexpr float kTrafficForce = 40;
constexpr float kTrafficSpeedShare = 0.6f;  // of the service speed
constexpr float kTrafficSpeedMin = 5, kTrafficSpeedMax = 8;  // m/s
constexpr float kTrafficTurnRadius = 80;    // metres, at that speed under full helm
constexpr float kWheelhouseRoof = 3;  // metres above the bridge eye
// A ship that breaks in two parts just abaft midships; the stern section is light enough for
// its own float to hold it a while.
constexpr float kBreakShare = -0.05f;  // of the length, from midships
constexpr float kSternMassShare = 0.2f;

// The console each kind of ship is driven by, and the share of its shafts that go astern: the
// liner's turbine runs ahead only, and the historic pan backs only its inner pair of screws
// except on the one four-shaft ship exempt from that rule.
struct Engines {
    OrderRange orders;
    float asternShare;
};
Engines EnginesOf(const ShipParticulars& s, int index) {
    if (s.type == Type::Titanic) return {LinerTelegraphRange(), s.shafts == 3 ? 2.f / 3 : 1.f};
    const bool innerOnly =
        s.pan == ShipNew::DoubleTelegraphPan::Old && index != DoubleTelegr::kLinerRuleExemptShip;
    return {LeverPanRange(static_cast<LeverPan>(s.pan)), innerOnly ? 0.5f : 1.f};
}

// Lateral place of each shaft, in beams: port first, as the telegraph levers run.
std::vector<float> ShaftShifts(int shafts) {
    switch (shafts) {
        case 1: return {0};
        case 2: return {-0.18f, 0.18f};
        case 3: return {-0.25f, 0, 0.25f};
        default: return {-0.3f, -0.12f, 0.12f, 0.3f};
    }
}

// The figures the model builder draws the ship from: the same hull the colliders and the
// buoyancy points are sized to.
models::HullShape ShapeOf(const ShipParticulars& s, float freeboard, int index) {
    models::HullShape h;
    h.kind = models::HullKindFromName(s.kind);
    h.length = s.length;
    h.beam = s.beam;
    h.draught = s.draught;
    h.freeboard = freeboard;
    h.bridgeAt = s.bridgeAt;
    h.bridgeEye = models::SuggestedBridgeEye(h.kind, s.length);
    h.shafts = s.shafts;
    h.pods = s.type == Type::AziPod;
    // A double-ender's ends are fine: its pods go where the hull is still full above them.
    h.sternGearAt = h.kind == models::HullKind::DoubleEnder ? -kDoubleEnderGearShare : -kSternShare;
    h.propellerDepth = kPropellerDepthShare;
    h.seed = static_cast<std::uint32_t>(index + 1);
    return h;
}

GameObject& Part(World& w, const std::string& name, Transform& parent, Vec3 local) {
    GameObject& o = w.CreateObject(name, &parent);
    o.transform().localPosition = local;
    return o;
}

Ref<ParticleSystem> Effect(World& w, const std::string& name, Transform& parent, Vec3 local,
                           float rate, Color colour) {
    GameObject& o = Part(w, name, parent, local);
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    p.emissionRate = rate;
    p.startColor = colour;
    return &p;
}

// How a ship answers the helm and engines: a few thousand small steps of working out, done
// once for each template the first time one of her is built.
ShipTuning TuningOf(const ShipParticulars& s, int index) {
    const Engines e = EnginesOf(s, index);
    return Tune(s, e.orders.fullAhead, e.orders.fullAstern, e.asternShare);
}

// What a template keeps for its ships once it has worked it out: a level places many ships,
// but seldom of every type.
struct TemplateKeep {
    std::optional<ShipTuning> tuning;
    models::ShipModelCache models;
};

GameObject& BuildShip(World& w, const ShipParticulars& s, int index, TemplateKeep& keep) {
    if (!keep.tuning) keep.tuning = TuningOf(s, index);
    const ShipTuning& t = *keep.tuning;
    models::ShipModelCache& models = keep.models;
    const float L = s.length, B = s.beam, T = s.draught, F = t.freeboard;
    const models::HullShape shape = ShapeOf(s, F, index);
    const float bridgeEye = shape.bridgeEye;  // above the deck

    GameObject& root = w.CreateObject(std::string(s.name));
    root.tag = "Ship";
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.SetMass(t.mass);
    body.SetDrag(0);
    body.SetAngularDrag(0);
    root.AddComponent<BoxCollider>(Vec3{B, T + F, L}, Vec3{0, (F - T) / 2, 0});

    ShipNew& ship = root.AddComponent<ShipNew>();
    ship.shipType = s.type;
    ship.doubleTelegraphPan = s.pan;
    ship.propNum = s.shafts;
    ship.thruster = s.thruster;
    ship.bowThrusterOnly = s.bowThrusterOnly;
    ship.pushAzipod = s.pushAzipod;
    ship.shipRigid = &body;

    // The traffic controller, switched on by the ship's own set-up when it sails as traffic.
    ActiveShip& traffic = root.AddComponent<ActiveShip>();
    traffic.SetEnabled(false);
    traffic.maxForce = kTrafficForce;
    traffic.serviceSpeed = std::clamp(kTrafficSpeedShare * SpeedFromKnots(s.knots),
                                      kTrafficSpeedMin, kTrafficSpeedMax);
    traffic.fullTurnRate = glm::degrees(traffic.serviceSpeed / kTrafficTurnRadius);
    ship.activeShip = &traffic;

    const float across = kFloatSpreadAcross * B, along = kFloatSpreadAlong * L;
    ship.floatPos = {{-across, 0, along}, {across, 0, along}, {-across, 0, 0},
                     {across, 0, 0},      {-across, 0, -along}, {across, 0, -along}};
    ship.sinkPointLocalPos.assign(kFloodingSlots, Vec3{0, 0, 0});
    ship.collisionValues.assign(kFloodingSlots, Vec2{0, 0});
    ship.targetLenght = L;
    ship.bridgeWidth = B + 2;
    ship.maxYSplit = F;
    for (float shift : ShaftShifts(s.shafts)) ship.propPosShift.push_back(shift * B);
    for (float shift : ShaftShifts(s.shafts)) ship.propRotationMatrix.push_back(shift < 0 ? -1 : 1);
    ship.rpm.assign(static_cast<std::size_t>(s.shafts), 0.f);

    ship.k_force = t.k_force;
    ship.k_rudder = t.k_rudder;
    ship.k_rudderBrake = t.k_rudderBrake;
    ship.k_transverse = t.k_transverse;
    ship.k_float = t.k_float;
    ship.k_thruster = s.thruster ? t.k_thruster : 0;
    ship.k_thrusterTorque = s.thruster ? t.k_thrusterTorque : 0;
    ship.baseHeight = t.baseHeight;
    ship.centerOfMassY = t.centerOfMassY;
    ship.k_Brake = t.k_Brake;
    ship.k_Cross = t.k_Cross;
    ship.k_Vertical = t.k_Vertical;
    ship.k_AngularDrag = t.k_AngularDrag;
    ship.maxFloatForce = 10 * t.k_float * T;  // a point pressed a draught and more under
    ship.azipodTorque = t.azipodTorque;
    ship.azipodCross = t.azipodCross;

    // The hull models, low detail for phones and high for the highest quality; the night swap
    // lights their window glass.
    GameObject& mesh = Part(w, "Model", root.transform(), {0, 0, 0});
    GameObject& meshHigh = Part(w, "ModelHigh", root.transform(), {0, 0, 0});
    meshHigh.SetActive(false);
    ship.shipMesh = &mesh;
    ship.shipMeshPC = &meshHigh;
    const models::ShipModelInfo model = models.Build(w, mesh, meshHigh, shape);
    ship.day_nightRenderer = model.windows;
    ship.day_nightRenderer1 = model.portholes;
    ship.day_nightMaterialsIndex = model.nightSlots;

    // The stern section: hinged to the hull at the break line, idle until the ship breaks.
    const float breakZ = kBreakShare * L;
    const float sternLength = L / 2 + breakZ;
    GameObject& sternSection = Part(w, "SternSection", root.transform(), {0, 0, 0});
    Rigidbody& sternBody = sternSection.AddComponent<Rigidbody>();
    sternBody.SetMass(kSternMassShare * t.mass);
    sternSection.AddComponent<BoxCollider>(Vec3{B, T + F, sternLength},
                                           Vec3{0, (F - T) / 2, breakZ - sternLength / 2});
    HingeJoint& hinge = sternSection.AddComponent<HingeJoint>();
    hinge.SetAxis({1, 0, 0});
    hinge.SetConnectedBody(&body);
    hinge.SetAnchor({0, 0, breakZ});
    sternSection.SetActive(false);
    ship.sternRigid = &sternBody;

    // Stern gear: propellers and rudders, or the pods.
    GameObject& gear = Part(w, "PropRudders", root.transform(), {0, 0, shape.sternGearAt * L});
    ship.propRudders = &gear.transform();
    const float propY = -kPropellerDepthShare * T;
    const auto shifts = ShaftShifts(s.shafts);
    if (s.type == Type::AziPod) {
        for (int i = 0; i < 2; ++i) {
            GameObject& mount = Part(w, "Pod" + std::to_string(i), gear.transform(),
                                     {shifts[static_cast<std::size_t>(i)] * B, propY, 0});
            ship.azipodMounts.push_back(&mount.transform());
            ship.propellers.push_back(&Part(w, "Propeller" + std::to_string(i), mount.transform(), {0, 0, -2}).transform());
        }
        if (s.pushAzipod) {
            for (int i = 0; i < 2; ++i) {
                ship.propellers.push_back(&Part(w, "CounterPropeller" + std::to_string(i),
                                                ship.azipodMounts[i]->gameObject().transform(), {0, 0, 2})
                                               .transform());
            }
        }
    } else {
        for (int i = 0; i < s.shafts; ++i) {
            ship.propellers.push_back(&Part(w, "Propeller" + std::to_string(i), gear.transform(),
                                            {shifts[static_cast<std::size_t>(i)] * B, propY, 0})
                                           .transform());
        }
        const int rudderCount = s.shafts == 2 || s.shafts == 4 ? 2 : 1;
        for (int i = 0; i < rudderCount; ++i) {
            const float x = rudderCount == 1 ? 0 : (i == 0 ? -0.18f : 0.18f) * B;
            ship.rudders.push_back(&Part(w, "Rudder" + std::to_string(i), gear.transform(), {x, propY, -3}).transform());
        }
    }
    for (int i = 0; i < static_cast<int>(ship.propellers.size()) && i < s.shafts; ++i) {
        ship.foamScrew.push_back(Effect(w, "ScrewFoam" + std::to_string(i), *ship.propellers[i], {0, 0, 0}, 0, {1, 1, 1, 0.8f}));
    }

    // The hull and its house as the orbit camera keeps clear of them: a box from the keel to
    // the wheelhouse roof. Off until the ship is the player's, so no other hull stops the
    // camera.
    GameObject& envelope = Part(w, "Envelope", root.transform(), {0, 0, 0});
    envelope.layer = layers::kShipEnvelope;
    const float top = F + bridgeEye + kWheelhouseRoof;
    envelope.AddComponent<BoxCollider>(Vec3{B, T + top, L}, Vec3{0, (top - T) / 2, 0}).SetTrigger(true);
    envelope.SetActive(false);

    // Bridge and camera mounts.
    const float bridgeZ = s.bridgeAt * L;
    ship.wingCamMountStbd = &Part(w, "WingCamMountStbd", root.transform(), {(B + 2) / 2, F + bridgeEye, bridgeZ}).transform();
    // The helmsman's eye stands to starboard of the centre line, so the masts and the funnel
    // ahead do not stand in the middle of the view.
    ship.insideCamMount = &Part(w, "InsideCamMount", root.transform(),
                                {kBridgeEyeAside * B, F + bridgeEye - 1, bridgeZ})
                               .transform();

    // Tug lines and their markers, at the hull's side abreast of each other, on the port side:
    // each tug moves them to the side it works on. The markers show once the tugs are called.
    ship.cableBow = &Part(w, "CableBow", root.transform(), {-B / 2, F, kTugLineShare * L}).transform();
    ship.cableStern = &Part(w, "CableStern", root.transform(), {-B / 2, F, -kTugLineShare * L}).transform();
    ship.tugLineBlue = &Part(w, "TugLineBlue", root.transform(), {-B / 2, F, kTugLineShare * L});
    ship.tugLineYellow = &Part(w, "TugLineYellow", root.transform(), {-B / 2, F, -kTugLineShare * L});
    // A board in the tug's colour on the rail shows where it will make fast.
    const struct {
        GameObject* marker;
        Color colour;
    } boards[] = {{ship.tugLineBlue.get(), {0.25f, 0.55f, 1, 1}}, {ship.tugLineYellow.get(), {1, 0.85f, 0.1f, 1}}};
    for (const auto& b : boards) {
        models::FlatMesh board;
        models::Box(board, {0, 1.2f, 0}, {0.4f, 1.2f, 1.5f});
        models::MeshObject(w, *b.marker, "Board", board, models::UnlitMaterial("TugMark", b.colour));
        b.marker->SetActive(false);
    }

    // Effects: funnel smoke, bow wave, thruster wash.
    const float funnelZ = bridgeZ - 0.12f * L;
    ship.smoke.push_back(Effect(w, "Smoke", root.transform(), {0, F + bridgeEye + 6, funnelZ}, 0, {0.25f, 0.25f, 0.25f, 0.6f}));
    ship.foamBow = Effect(w, "BowFoam", root.transform(), {0, 0, L / 2}, 0, {1, 1, 1, 0.8f});
    if (s.thruster) {
        ship.thrusterFoam.push_back(Effect(w, "BowThrusterFoam", root.transform(), {0, -T / 2, 0.4f * L}, 0, {1, 1, 1, 0.8f}));
        if (!s.bowThrusterOnly) {
            ship.thrusterFoam.push_back(Effect(w, "SternThrusterFoam", root.transform(), {0, -T / 2, -0.4f * L}, 0, {1, 1, 1, 0.8f}));
        }
    }

    GameObject& night = Part(w, "NightLights", root.transform(), {0, 0, 0});
    night.SetActive(false);
    ship.shipNight = &night;
    GameObject& illum = Part(w, "Illumination", root.transform(), {0, 0, 0});
    illum.SetActive(false);
    ship.shipIllum = &illum;

    // Blades on the screws and rudders, pods, lights, and the smoke on the funnel top.
    models::BuildShipGear(w, root, shape);
    // A pod's wash hangs from the pod, where it was before the screw was turned to spin about
    // its shaft: the pod control sets the wash's heading in the pod's frame.
    if (s.type == Type::AziPod) {
        for (std::size_t i = 0; i < ship.azipodMounts.size() && i < ship.foamScrew.size(); ++i) {
            if (ship.foamScrew[i]) ship.foamScrew[i]->transform().SetParent(ship.azipodMounts[i].get());
        }
    }
    return root;
}

}  // namespace

std::vector<Template> ShipTemplates() {
    std::vector<Template> templates;
    for (std::size_t i = 0; i < ShipCatalog().size(); ++i) {
        const ShipParticulars& particulars = ShipCatalog()[i];
        auto keep = std::make_shared<TemplateKeep>();
        templates.emplace_back(std::string(particulars.name), [i, keep](World& w) -> GameObject& {
            GameObject& ship = BuildShip(w, ShipCatalog()[i], static_cast<int>(i), *keep);
            ship.GetComponent<ShipNew>()->templateInd = static_cast<std::int32_t>(i);
            return ship;
        });
    }
    return templates;
}

}  // namespace dm::content
