#include "TrialSea.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GameObject.h"
#include "core/Random.h"
#include "game/bridge/Azipod.h"
#include "game/bridge/DoubleTelegr.h"
#include "game/bridge/Rudder.h"
#include "game/bridge/TitanicTelegraph.h"
#include "game/level/GameDisp.h"
#include "game/ship/ShipNew.h"
#include "math/Angles.h"
#include "physics/Rigidbody.h"
#include "ui/Rect.h"

namespace dm::app {

namespace {

constexpr float kSteadyWindow = 20;      // speed steady over this many seconds...
constexpr float kSteadyChange = 0.002f;  // ...within this share
constexpr float kSettleSeconds = 2;
constexpr float kBeam = 90;  // degrees off the bow
// The helmsman: this much helm for each degree off the course and for each degree a second of
// swing, no more than the limit, and no change smaller than the wheel's least.
constexpr float kCourseGain = 1, kSwingGain = 4, kCourseHelmLimit = 20, kSmallestHelm = 0.2f;
constexpr float kLookSeconds = 0.5f;
constexpr float kSteadySwing = 0.1f;  // degrees a second
constexpr int kSteadyLooks = 10;
// The steering gear rests within its dead band of the order, so a hand that wants the helm
// at an angle orders that much beyond it, on the side the helm has to move to.
constexpr float kBeyondDeadBand = Rudder::kDeadBand - 0.1f;

// The share of pod power a bridge would give for a telegraph order.
int PodPower(int position) {
    switch (position) {
        case kFullAhead: return 100;
        case kHalfAhead: return 50;
        case kFullAstern: return -100;
        default: return 0;
    }
}

// A finger on a dial whose pointer aims at it: angle = -atan2(x, y) in the dial's plane.
Vec2 FingerAt(const ui::Rect& dial, float degrees, float reach) {
    const float a = degrees * kDeg2Rad;
    return dial.LocalToScreenPoint({-std::sin(a) * reach, std::cos(a) * reach});
}

}  // namespace

TrialSea::TrialSea(int shipIndex, float stormForce, std::uint32_t seed)
    : seed_(seed), scene_(world_, shipIndex, stormForce) {
    ship_ = scene_.ship;
}

void TrialSea::Settle() {
    while (time_ < kSettleSeconds) Step();
    time_ = 0;
}

void TrialSea::Step() {
    world_.Step(kTrialFrame);
    time_ += kTrialFrame;
}

void TrialSea::Order(int position) {
    ShipNew& s = *ship_;
    switch (s.shipType) {
        case ShipNew::ShipType::FixPod:
            if (DoubleTelegr* t = s.doubleTelegr.get()) {
                for (int i = 0; i < t->propNum; ++i) {
                    t->modeID[static_cast<std::size_t>(i)] = position;
                    t->ModeChange(i);
                }
            }
            break;
        case ShipNew::ShipType::Titanic:
            if (TitanicTelegraph* t = s.titanicTelegraph.get()) {
                for (int i = 0; i < 2; ++i) {
                    t->modeID[static_cast<std::size_t>(i)] = position;
                    t->ModeChange(i);
                }
                t->Off();  // brings the turbine in at the top orders
            }
            break;
        case ShipNew::ShipType::AziPod:
            if (Azipod* pods = s.azipod.get()) {
                for (int i = 0; i < 2; ++i) {
                    pods->azipodPitch[static_cast<std::size_t>(i)] = PodPower(position);
                    pods->PitchText(i);
                }
            }
            break;
    }
}

void TrialSea::Helm(float degrees) {
    if (ship_->shipType == ShipNew::ShipType::AziPod) {
        Azipod* pods = ship_->azipod.get();
        if (!pods) return;
        for (int i = 0; i < 2; ++i) {
            ui::Rect* dial = pods->azipodPan[static_cast<std::size_t>(i)].get();
            if (degrees == 0) {
                pods->AzipodZeroSet(i);
            } else if (dial) {
                // A pod turned anticlockwise on its dial swings the ship to starboard.
                const float reach = dial->size().y / 3;
                pods->AzipodSet(i, FingerAt(*dial, pods->NeutralAngle() - degrees, reach));
            }
        }
        return;
    }
    Rudder* helm = world_.FindObjectOfType<Rudder>();
    if (!helm || !helm->steeringPan) return;
    // Even amidships is ordered past the dead band, by the lever: the MIDSHIPS button stops the
    // gear a dead band short of it.
    const float order = std::abs(degrees) >= Rudder::kMaxAngle
                            ? std::copysign(Rudder::kMaxAngle, degrees)
                            : degrees + std::copysign(kBeyondDeadBand, degrees - helm->rudderAngle);
    ui::Rect& pan = *helm->steeringPan;
    helm->RudderSet(FingerAt(pan, order, pan.size().y / 2));
}

float TrialSea::RunUpToSpeed(float& steadySpeed, Helmsman* helmsman) {
    Order(kFullAhead);
    std::vector<float> history;
    const int window = static_cast<int>(kSteadyWindow / kTrialFrame);
    while (time_ < kLongestRun) {
        Step();
        if (helmsman) helmsman->Steer();
        history.push_back(ForwardSpeed());
        const int n = static_cast<int>(history.size());
        if (n > window && history[n - 1] > 0.1f &&
            std::abs(history[n - 1] - history[n - 1 - window]) < kSteadyChange * history[n - 1]) {
            break;
        }
    }
    steadySpeed = history.empty() ? 0 : history.back();
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (history[i] >= 0.95f * steadySpeed) return static_cast<float>(i + 1) * kTrialFrame;
    }
    return time_;
}

void TrialSea::WindOnTheBeam() {
    if (GameDisp* d = world_.FindObjectOfType<GameDisp>()) d->realWindDirStart = Heading() + kBeam;
}

float TrialSea::ForwardSpeed() const {
    return glm::dot(ship_->shipRigid->velocity(), ship_->transform().forward());
}

float TrialSea::Heading() const { return ship_->transform().eulerAngles().y; }

float TrialSea::Roll() const { return math::DeltaAngle(0, ship_->transform().eulerAngles().z); }

Helmsman::Helmsman(TrialSea& sea) : sea_(sea), course_(sea.Heading()) {}

void Helmsman::Steer() {
    const float off = course_.Update(sea_.Heading());
    if (sea_.time() < nextLook_) return;
    nextLook_ = sea_.time() + kLookSeconds;
    const float swing = (off - lastOff_) / kLookSeconds;
    lastOff_ = off;
    steadyLooks_ = std::abs(swing) < kSteadySwing ? steadyLooks_ + 1 : 0;
    const float wanted =
        std::clamp(-kCourseGain * off - kSwingGain * swing, -kCourseHelmLimit, kCourseHelmLimit);
    if (std::abs(wanted - helm_) < kSmallestHelm) return;
    helm_ = std::abs(wanted) < kSmallestHelm ? 0.f : wanted;
    sea_.Helm(helm_);
}

bool Helmsman::Steady() const { return steadyLooks_ >= kSteadyLooks; }

TrialSea::Seed::Seed(std::uint32_t seed) { Random::InitState(seed); }

float HeadingChange::Update(float heading) {
    // Headings grow clockwise, to starboard.
    toPort_ -= math::DeltaAngle(last_, heading);
    last_ = heading;
    return toPort_;
}

}  // namespace dm::app
