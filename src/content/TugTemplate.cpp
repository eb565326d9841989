/*
 * Makes a template that builds a harbour tug afresh each time it is instantiated, blue or yellow
 * by one flag. The root object carries the body, the collider, the line joint and the Tug3D; the
 * model, bitt, cable and effects are its children. The tug starts passive: the body is frozen, the
 * joint disabled, the bitt and cable inactive and the effects emitting nothing. Tug3D is given
 * pointers to these parts, and the constants are tuned for a body of mass 1.
 */
#include "content/TugTemplate.h"

#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Parts.h"
#include "content/models/Scenery.h"
#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/tug/SaggingLine.h"
#include "game/tug/Tug3D.h"
#include "math/Angles.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SpringJoint.h"
#include "render/LineRenderer.h"
#include "render/ParticleSystem.h"

namespace dm::content {

namespace {

constexpr float kBeam = 9, kHeight = 5, kKeel = -3;
constexpr float kGravity = 9.81f;
constexpr float kBaseHeight = 0.5f;
constexpr int kFloatPoints = 4;
// For a tug of mass 1: the four points bear its weight at the waterline, at most three times
// their share each; the line's stiffness puts a full push about a metre and a half out.
constexpr float kFloatPerPoint = kGravity / (kFloatPoints * kBaseHeight);
constexpr float kMaxFloatPerPoint = 3 * kGravity / kFloatPoints;
constexpr float kLineSpring = 2.5f, kLineDamper = 2.5f;
constexpr float kDrag = 0.3f, kAngularDrag = 2;
constexpr Color kCableColour{0.12f, 0.1f, 0.08f, 1};
constexpr float kCableWidth = 0.35f;

ParticleSystem& Effect(World& world, GameObject& tug, const char* name, Vec3 at, Vec3 euler,
                       Color colour, float size, float speed) {
    GameObject& o = world.CreateObject(name, &tug.transform());
    o.transform().localPosition = at;
    o.transform().SetLocalEulerAngles(euler);
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    p.emissionRate = 0;
    p.startColor = colour;
    p.startSize = size;
    p.startSpeed = speed;
    p.startLifetime = 5;
    return p;
}

}  // namespace

Template TugTemplate(bool isMaster) {
    return Template(isMaster ? "TugBlue" : "TugYellow", [isMaster](World& world) -> GameObject& {
        GameObject& tug = world.CreateObject(isMaster ? "TugBlue" : "TugYellow");
        tug.tag = "Tug";
        GameObject& model = world.CreateObject("Model", &tug.transform());
        models::BuildTugModel(world, model, kTugLength);

        Rigidbody& body = tug.AddComponent<Rigidbody>();
        // The lift, its cap and the line's spring are all worked out for this mass; another mass
        // would float at another depth unless they were scaled with it.
        body.SetMass(1);
        body.SetDrag(kDrag);
        body.SetAngularDrag(kAngularDrag);
        body.SetConstraints(Freeze::All);  // frozen until the ship comes near
        // The box reaches from the keel at -3 up to 2, so its centre is at -3 + 2.5 = -0.5.
        tug.AddComponent<BoxCollider>(Vec3{kBeam, kHeight, kTugLength},
                                      Vec3{0, kKeel + kHeight / 2, 0});

        Tug3D& t = tug.AddComponent<Tug3D>();
        t.isMaster = isMaster;
        t.tugRigid = &body;
        const float x = 0.35f * kBeam, z = 0.35f * kTugLength;
        // Four points, as kFloatPoints assumes, at x = ±3.15 and z = ±8.4; their symmetry shares
        // the lift evenly.
        t.floatPos = {{-x, 0, z}, {x, 0, z}, {-x, 0, -z}, {x, 0, -z}};
        // 9.81 / (4 × 0.5) = 4.905 a metre at each point: at a depth of 0.5 that is 2.4525 each
        // and 9.81 for the four, the weight of a unit mass.
        t.k_float = kFloatPerPoint;
        t.baseHeight = kBaseHeight;
        t.maxFloatForce = kMaxFloatPerPoint;
        t.k_Cross = 1;

        // The line runs from the bow; it holds only once the tug has made fast.
        const Vec3 bow{0, 0, kTugLength / 2};
        SpringJoint& line = tug.AddComponent<SpringJoint>();
        line.SetAnchor(bow);
        line.spring = kLineSpring;
        line.damper = kLineDamper;
        line.SetEnabled(false);
        t.springJoint = &line;

        // Just behind the bow and above it, at (0, 1.5, 11.2). The joint is anchored at the bow
        // itself, while the drawn cable starts here.
        GameObject& bitt = world.CreateObject("LineAnchor", &tug.transform());
        bitt.transform().localPosition = bow + Vec3{0, 1.5f, -0.8f};
        models::FlatMesh post;
        models::Box(post, {0, 0, 0}, {0.3f, 0.4f, 0.3f});
        models::MeshObject(world, bitt, "Bitt", post,
                           models::LitMaterial("Bitt", {0.2f, 0.2f, 0.2f}));
        bitt.SetActive(false);
        t.springBase = &bitt;

        // A child of the tug and not of the bitt, so it is switched on and off separately.
        GameObject& cable = world.CreateObject("Cable", &tug.transform());
        LineRenderer& drawn = cable.AddComponent<LineRenderer>();
        drawn.startWidth = drawn.endWidth = kCableWidth;
        drawn.startColor = drawn.endColor = kCableColour;
        SaggingLine& hang = cable.AddComponent<SaggingLine>();
        hang.from = &bitt.transform();
        hang.line = &drawn;
        cable.SetActive(false);
        t.tugCable = &cable;

        t.tugSmokes.emplace_back(&Effect(world, tug, "Smoke", {0, 7, -2}, {-90, 0, 0},
                                         {0.3f, 0.3f, 0.32f, 0.6f}, 2.5f, 2));
        // At the stern, half a length back, and turned half round to face astern.
        t.tugWater.emplace_back(&Effect(world, tug, "Wash", {0, -0.5f, -kTugLength / 2},
                                        {0, 180, 0}, {1, 1, 1, 0.7f}, 2, 3));
        t.ring = &panel::Sound(tug, "ship_bell", false);
        return tug;
    });
}

}  // namespace dm::content
