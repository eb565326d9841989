// A ship's set-up before its first frame: the role it plays decides what it starts.

#include <algorithm>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "core/World.h"
#include "game/bridge/Azipod.h"
#include "game/bridge/DoubleTelegr.h"
#include "game/bridge/Rudder.h"
#include "game/bridge/TitanicTelegraph.h"
#include "game/level/GameDisp.h"
#include "game/level/Indicator.h"
#include "game/sea/WaveGenerator.h"
#include "game/ship/ShipNew.h"
#include "game/ship/TugHitch.h"
#include "game/state/DaySwitchSource.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"
#include "game/traffic/ActiveShip.h"
#include "math/Angles.h"
#include "physics/Rigidbody.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "ui/Rect.h"
#include "ui/Slider.h"

namespace dm {

namespace {
constexpr float kStormForWind = 0.1f;  // calmer than this, and low quality: no wind, flat sea
constexpr int kStaticShipLayer = 8;
// Also the upper bound of the random first wait in StaticDistCheck, so a moored ship makes its
// first distance check somewhere within the first three seconds.
constexpr float kStaticCheckSeconds = 3;
constexpr float kMooredDamping = 1;

// Anchored positions, in the display's reference units, that keep the rudder panel clear of
// each telegraph pan.
constexpr Vec2 kRudderPanLiner{175, 20};
constexpr Vec2 kRudderPanThree{140, 20};
constexpr Vec2 kRudderPanFour{-280, 20};
constexpr Vec2 kRudderPanOld{140, 20};
constexpr Vec2 kBowThrusterPods{-490, 210};
constexpr Vec2 kSternThrusterPods{-490, 140};
constexpr float kTargetSpriteWidth = 40;
constexpr float kTargetScaleDivisor = 8.7f;
constexpr float kAroundShare = 0.6f;  // of the ship's length: where a tug rounds bow or stern

void MoveTo(const Ref<ui::Rect>& rect, Vec2 anchored) {
    if (rect) rect->anchoredPosition = anchored;
}

void Show(GameObject* o, bool visible) {
    if (o) o->SetActive(visible);
}

// Recurses through the whole tree, so each descendant takes the layer, whatever layer it had
// before.
void SetLayerInTree(Transform& root, int layer) {
    root.gameObject().layer = layer;
    for (Transform* child : root.children()) SetLayerInTree(*child, layer);
}

template <class T>
void SetAllEmission(std::vector<Ref<T>>& systems, float rate) {
    for (auto& s : systems) {
        if (s) s->emissionRate = rate;
    }
}
}  // namespace

// Runs the shared set-up first, then returns early for a traffic, moored or showcase ship, so that
// only the player's ship reaches the controls, the tugs and the propulsion routines. Whatever
// those other roles need, such as the float function and the centre of mass, has to stay above the
// isActive test. When several flags are set, isActive wins over isStatic, and isStatic over
// isMenu.
void ShipNew::Start() {
    const GameManager* gm = GameManager::instance();
    const bool isPC = gm && gm->isPC;
    // Without a manager the ship starts as if at quality 2 in a calm, with isPC false, so it takes
    // the high-detail model and the float functions chosen below.
    const int quality = gm ? gm->quality : 2;
    const float storm = gm ? gm->stormForce : 0.f;
    waves_ = world().FindObjectOfType<WaveGenerator>();
    display_ = world().FindObjectOfType<GameDisp>();
    indicator_ = world().FindObjectOfType<Indicator>();
    if (!shipRigid) shipRigid = GetComponent<Rigidbody>();
    if (!shipRigid) return;  // a ship without a body is only a picture
    // Grows rpm to at least propNum entries and never shrinks it, because the rpm functions and
    // FixPod index it up to propNum. The two depth arrays are sized to match and start at zero;
    // FixPod and AzipodRoutine multiply thrust by the relative depth, so a zero there means no
    // thrust.
    rpm.resize(std::max<std::size_t>(rpm.size(), static_cast<std::size_t>(propNum)), 0.f);
    screwDepth.assign(rpm.size(), 0.f);
    screwRelativeDepth.assign(rpm.size(), 0.f);

    // 1-2
    k_Bomb = Random::Range(1.2f, 1.5f);
    kClamp = 1 / deformationMultiply;
    if (!isMenu) {
        // The body is held kinematic until NoKinematic releases it after one physics step. This
        // applies to traffic and moored ships too, since it comes before the roles part.
        shipRigid->SetKinematic(true);
        StartRoutine(NoKinematic());
        StartRoutine(DeformationMeshSet());
        // Smoke starts switched off. Of the roles below, only the player's ship starts the Smoke
        // routine, and only above quality 0.
        SetAllEmission(smoke, 0);
    }
    // 3
    if (quality == 2) ShipHighQualityRenderSet();
    // The model cut at a break-up is the one the ship shows: taken after the high-detail swap,
    // so a ship at the highest quality does not break its hidden low-detail model.
    if (!isMenu) shipSplitMesh = shipMesh;
    // 4: the sea to float on. Low quality in calm weather floats on a flat sea.
    if (!isPC) {
        // The comparison is strict: at quality 0 a storm of exactly 0.1 still gives the flat sea,
        // while 0.2 gives the wave forces. At quality 1 or 2 the storm does not matter.
        floatCalc = quality > 0 || storm > kStormForWind ? &ShipNew::FloatForceMobile
                                                          : &ShipNew::FloatNoCalc;
        screwDepthCalc = &ShipNew::screwDepthMobile;
    }
    // 5: day materials, restored when night ends.
    if (day_nightRenderer) baseMat = day_nightRenderer->materials;
    if (day_nightRenderer1) baseMat1 = day_nightRenderer1->materials;
    // 6
    if (!isMenu) {
        if (auto* days = world().Service<DaySwitchSource>()) {
            daySwitchSubscription_ =
                days->DaySwitch().Subscribe(*this, [this](bool isDay) { ShipLights(isDay); });
        }
    }
    // 7
    shipRigid->SetCenterOfMass({0, centerOfMassY, 0});

    // 8-10: the roles that stop here.
    if (isActive) {
        if (ActiveShip* controller = activeShip.get()) {
            controller->SetEnabled(true);
        } else {
            Log::Error("ShipNew: a traffic ship without its traffic controller stays adrift");
        }
        return;
    }
    if (isStatic) {
        shipRigid->SetDrag(kMooredDamping);
        shipRigid->SetAngularDrag(kMooredDamping);
        gameObject().tag = "ShipCol";
        gameObject().layer = kStaticShipLayer;
        staticDistCheck = StartRoutine(StaticDistCheck());
        return;
    }
    if (isMenu) {
        shipRigid->SetDrag(kMooredDamping);
        shipRigid->SetAngularDrag(kMooredDamping);
        // Must be true before StaticFloating starts, because that routine loops only while isNear
        // holds and would otherwise end at once.
        isNear = true;
        // The showcase may only heave, pitch and roll.
        shipRigid->SetConstraints(Freeze::PositionX | Freeze::PositionZ | Freeze::RotationY);
        StartRoutine(StaticFloating());
        return;
    }

    // 11: the player's ship.
    if (shipMesh) SetLayerInTree(shipMesh->transform(), 0);
    // The sign is turned so that depth counts positive downwards: a first propeller at y = -6
    // gives 6. It is read once here, before the ship starts to move under its own forces.
    if (!propellers.empty() && propellers[0]) screwBaseDepth = -propellers[0]->position().y;

    // Chooses rpmCalc and finds the telegraph or pods it reads. RpmSet, started next, calls
    // through that pointer each frame and skips the call while it is null.
    SetUpPlayerControls();  // 12

    // 13
    StartRoutine(RpmSet());
    // Sideways walk comes from a lone screw, index 0, or from the middle one of three, index 1.
    // Ships with two or four propellers get none.
    if (propNum == 1) StartRoutine(TransverseForce(0));
    if (propNum == 3) StartRoutine(TransverseForce(1));
    // 14
    if (indicator_) indicator_->ship = &gameObject();
    // 15: the inside camera's base and mount.
    if (insideCamMount) {
        // The two objects are nested, base under the ship's mount point and camera mount under the
        // base, so the base and the mount can be turned separately while both follow the ship.
        GameObject& base = world().CreateObject("InsideCamBase", insideCamMount.get());
        GameObject& mount = world().CreateObject("InsideCamMount", &base.transform());
        insideCamBase = &base;
        insideCamMountObject = &mount;
    }
    // 16
    if (!thruster) HitchTugs();
    // 17
    if (Rudder* helm = world().FindObjectOfType<Rudder>()) {
        helm->rudderAngleChange.Subscribe(*this, [this] { RudderChange(); });
    }
    // 18
    if (display_) {
        if (ui::Rect* target = display_->target.get()) {
            target->sizeDelta = {kTargetSpriteWidth, targetLenght};
            // The same factor goes on both axes, so the mark grows evenly with the ship: a length
            // of 87 gives a scale of 10.
            const float s = targetLenght / kTargetScaleDivisor;
            target->transform().localScale = {s, s, 1};
        }
        // PlayerShip reads this pointer. Until it is set, moored ships find no player and their
        // distance checks change nothing.
        display_->ship = this;
    }
    // 19
    if (thruster) SetUpThrusters();
    // 20
    if (quality > 0 || storm > kStormForWind) StartRoutine(WindForce());
    if (quality > 1 && !isPC) StartRoutine(FoamWater());
    // The handle is kept because SplitRoutine stops this routine when the hull breaks.
    if (quality > 0) smokeRoutine = StartRoutine(Smoke());
    // 21
    StartRoutine(ShipUpdate());
    // Refreshes velocityLocal every physics step. FixPod takes its rudder torque and rudder drag
    // from that value, so without this routine the helm would act on a stale speed.
    StartRoutine(ShipPhysicsStep());
}

// Switches on the console that fits the ship type, keeps a reference to its control, and picks
// both the rpm function and the thrust routine. A missing registry or console is tolerated: the
// routine still starts, but the rpm function returns early and the shaft speeds stay as they are.
void ShipNew::SetUpPlayerControls() {
    ObjContainer* registry = world().FindObjectOfType<ObjContainer>(true);
    GameDisp* d = display_.get();
    switch (shipType) {
        case ShipType::Titanic: {
            if (registry && registry->titanicTelegraphPan) {
                registry->titanicTelegraphPan->SetActive(true);
                titanicTelegraph = registry->titanicTelegraphPan->GetComponentInChildren<TitanicTelegraph>(true);
            }
            if (d) MoveTo(d->rudderPan, kRudderPanLiner);
            if (TitanicTelegraph* t = titanicTelegraph.get()) t->SetUpForShafts(propNum);
            // With three shafts or more the turbine mapping is used, which swaps the telegraph's
            // second and third entries; with fewer, entries are copied in order.
            rpmCalc = propNum >= 3 ? &ShipNew::RpmTitanicTurbine : &ShipNew::RpmTitanicNoTurbine;
            StartRoutine(FixPod());
            break;
        }
        case ShipType::AziPod: {
            if (GameObject* pan = !registry          ? nullptr
                                  : pushAzipod ? registry->pushAzipodPan.get()
                                               : registry->azipodPan.get()) {
                pan->SetActive(true);
                azipod = pan->GetComponentInChildren<Azipod>(true);
            }
            if (d) {
                // Pods steer by turning, and AzipodRoutine never reads the helm, so the rudder
                // panel is hidden.
                if (d->rudderPan) d->rudderPan->gameObject().SetActive(false);
                // The map and the view button keep their corners: the pod console fits
                // between them on every screen the HUD lays out for.
                if (d->thrusterSlider[0]) d->thrusterSlider[0]->GetComponent<ui::Rect>()->anchoredPosition = kBowThrusterPods;
                if (d->thrusterSlider[1]) d->thrusterSlider[1]->GetComponent<ui::Rect>()->anchoredPosition = kSternThrusterPods;
            }
            StartRoutine(AzipodRoutine());
            if (pushAzipod) StartRoutine(CounterAzipod());
            rpmCalc = &ShipNew::RpmAzipod;
            // Pod mounts and wash are turned only when the console reports a change, not every
            // frame.
            if (Azipod* pods = azipod.get()) pods->azipodChange.Subscribe(*this, [this] { AzipodChange(); });
            break;
        }
        case ShipType::FixPod: {
            // The enum's value is used directly as the index into telegraphPan, so the order of
            // the enum and of that list must agree. The bounds check covers a list that is too
            // short.
            const auto panIndex = static_cast<std::size_t>(doubleTelegraphPan);
            if (registry && panIndex < registry->telegraphPan.size() && registry->telegraphPan[panIndex]) {
                GameObject& pan = *registry->telegraphPan[panIndex];
                pan.SetActive(true);
                doubleTelegr = pan.GetComponentInChildren<DoubleTelegr>(true);
            }
            StartRoutine(FixPod());
            rpmCalc = &ShipNew::RpmFixPod;
            // Leaving here skips only the panel layout; thrust and rpm are already set up.
            if (!d) break;
            switch (doubleTelegraphPan) {
                case DoubleTelegraphPan::Three: MoveTo(d->rudderPan, kRudderPanThree); break;
                case DoubleTelegraphPan::Four: MoveTo(d->rudderPan, kRudderPanFour); break;
                // The low historic pan leaves the tug controls room at their home above it.
                case DoubleTelegraphPan::Old:
                    MoveTo(d->rudderPan, kRudderPanOld);
                    break;
                default: break;
            }
            break;
        }
    }
}

// Pairs each tug with its cable end and line marker and hands the whole set over in one Wiring.
// Nothing happens without a display, and a tug lacking a TugHitch is skipped without affecting the
// other.
void ShipNew::HitchTugs() {
    GameDisp* d = display_.get();
    if (!d) return;
    // The master (blue) tug works at the bow, the other at the stern.
    const struct {
        GameObject* tug;
        Transform* cableEnd;
        GameObject* marker;
    } ends[] = {{d->tugBlue.get(), cableBow.get(), tugLineBlue.get()},
                {d->tugYellow.get(), cableStern.get(), tugLineYellow.get()}};
    for (const auto& end : ends) {
        TugHitch* hitch = end.tug ? end.tug->GetComponent<TugHitch>() : nullptr;
        if (!hitch) continue;  // a console without tugs: the sea trial, the test bench
        TugHitch::Wiring w;
        w.ship = &transform();
        w.shipRigid = shipRigid.get();
        w.cableEnd = end.cableEnd;
        w.lineMarker = end.marker;
        w.tugShiftNew = end.marker ? end.marker->transform().localPosition.z : 0.f;
        // A ship 200 long gives 120, measured from the same length that sizes the target mark.
        w.aroundShift = kAroundShare * targetLenght;
        // Both tugs take the height of the bow cable end, the stern tug included; without a bow
        // end it is zero.
        w.cableHeight = cableBow ? cableBow->localPosition.y : 0.f;
        hitch->Hitch(w);
    }
}

void ShipNew::SetUpThrusters() {
    if (GameDisp* d = display_.get()) {
        d->TugsSetFalse();  // the ship's own thrusters replace the tugs
        Show(d->tugStartTrigger.get(), false);
        for (ui::Rect* mark : {d->tugMapBlue.get(), d->tugMapYellow.get()}) {
            if (mark) mark->gameObject().SetActive(false);
        }
        Show(d->portSide.get(), false);
        Show(d->stbdSide.get(), false);
        if (d->thrusterSlider[0]) d->thrusterSlider[0]->gameObject().SetActive(true);
        if (d->thrusterSlider[1]) d->thrusterSlider[1]->gameObject().SetActive(!bowThrusterOnly);
    }
    // Thrusters adds the two sliders for side force and subtracts them for torque: bow 1 and stern
    // -1 cancel sideways and turn the ship with twice the torque of one alone.
    StartRoutine(Thrusters());
}

Routine ShipNew::NoKinematic() {
    // Ships placed by the level builder settle for one step before forces act.
    co_await next_physics_step();
    if (shipRigid) shipRigid->SetKinematic(false);
}

ShipNew* ShipNew::PlayerShip() const {
    const GameDisp* d = display_.get();
    return d ? d->ship.get() : nullptr;
}

void ShipNew::FreezeAll() { shipRigid->SetConstraints(Freeze::All); }

// Moored ships float only near the player. Beyond the limit the ship is levelled and frozen;
// inside it, heave, pitch and roll are released and StaticFloating runs. A ship exactly at the
// limit keeps its present state.
Routine ShipNew::StaticDistCheck() {
    FreezeAll();
    // The random delay spreads the checks of many moored ships over different frames.
    co_await seconds(Random::Range(0.f, kStaticCheckSeconds));
    for (;;) {
        const ShipNew* player = PlayerShip();
        const ObjContainer* registry = world().FindObjectOfType<ObjContainer>();
        if (player && registry) {
            const Vec3 d = transform().position() - player->transform().position();
            // Compared without a square root, so activeFloatDistance acts as a squared distance: a
            // value of 10000 puts the limit 100 away.
            const float sqrDistance = glm::dot(d, d);
            if (isNear && sqrDistance > registry->activeFloatDistance) {
                isNear = false;
                FreezeAll();
                Vec3 p = transform().position();
                p.y = 0;
                // Only the heading survives; height, pitch and roll go to zero, so the ship does
                // not stay frozen halfway through a wave. The body is given the same pose, to keep
                // it in step with the transform.
                transform().SetPositionAndRotation(p, math::FromEuler(0, transform().eulerAngles().y, 0));
                shipRigid->SetPosition(p);
                shipRigid->SetRotation(transform().rotation());
            } else if (!isNear && sqrDistance < registry->activeFloatDistance) {
                // Set before the routine starts, since StaticFloating tests it first. The flag
                // also keeps later checks from starting a second float loop while one runs.
                isNear = true;
                shipRigid->SetConstraints(Freeze::PositionX | Freeze::PositionZ | Freeze::RotationY);
                StartRoutine(StaticFloating());
            }
        }
        co_await seconds(kStaticCheckSeconds);
    }
}

// Ends by itself once StaticDistCheck clears isNear; nobody has to stop it. For the showcase ship,
// which starts no distance check, the flag stays as Start set it.
Routine ShipNew::StaticFloating() {
    while (isNear) {
        Floating();
        co_await next_physics_step();
    }
}

}  // namespace dm
