// A tug's line: making fast at the station, hauling the line in, moving it to another body,
// and letting go.

#include <algorithm>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "game/level/GameDisp.h"
#include "game/state/GameManager.h"
#include "game/tug/Tug3D.h"
#include "math/MathUtil.h"
#include "physics/Rigidbody.h"
#include "physics/SpringJoint.h"
#include "ui/Slider.h"

namespace dm {

namespace {

constexpr float kMooredLabelSeconds = 2;
constexpr float kSlack = 1e6f;  // metres: a line paid out

void Show(GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

void Show(const Ref<GameObject>& o, bool shown) {
    Show(o.get(), shown);
}

}  // namespace

Routine Tug3D::Moored() {
    if (isMoored) co_return;
    GameDisp* d = gameDisp.get();
    if (d) Show(d->sideButton, false);
    Show(tugLine, false);
    if (AudioSource* bell = ring.get()) bell->Play();
    isMoored = true;
    Show(tugCable, true);
    Show(springBase, true);

    if (SpringJoint* line = springJoint.get()) {
        line->SetConnectedAnchor({-sideShift * isPort, cableHeight, tugShiftNew});
        StartRoutine(HeaveIn());
    }
    Show(mooredText, true);
    sideShift = 0;  // from now on the tug steers for the centre line point

    const GameManager* gm = GameManager::instance();
    const bool departure = gm && gm->departure;
    const Tug3D* other = otherTug.get();
    if (departure && d && other && other->isMoored) Show(d->tugOffButton, true);

    co_await seconds(kMooredLabelSeconds);
    if (gm && gm->isRobot && departure && isMaster) StartRoutine(TugRobot());
    Show(mooredText, false);
}

// The line is made fast where the tug lies, up to 30 m off, and hauled in to the cable point:
// a line snapped taut over thirty metres would jerk the ship sideways.
Routine Tug3D::HeaveIn() {
    SpringJoint* line = springJoint.get();
    if (!line) co_return;
    line->minDistance = 0;
    line->maxDistance = kSlack;  // slack while the joint measures itself in the next step
    line->SetEnabled(true);
    co_await next_physics_step();
    line->maxDistance = line->currentDistance();
    while (line->maxDistance > 0 && !isTugOff) {
        line->maxDistance =
            math::MoveTowards(line->maxDistance, 0.f, heaveInSpeed * Time::fixedDeltaTime());
        co_await next_physics_step();
        line = springJoint.get();
        if (!line) co_return;
    }
}

void Tug3D::MoveLine(Rigidbody& body, const Vec3& connectedAnchor, Transform& end) {
    cableEnd = &end;
    shipRigid = &body;
    DrawCableTo(&end);
    if (SpringJoint* line = springJoint.get()) {
        line->SetConnectedBody(&body);
        line->SetConnectedAnchor(connectedAnchor);
    }
}

bool Tug3D::IsFast() const {
    const GameObject* base = springBase.get();
    return base && base->activeSelf() && !isTugOff;
}

void Tug3D::TugOff() {
    if (isTugOff) return;
    if (isMaster) {
        if (Tug3D* other = otherTug.get()) other->TugOff();
        if (AudioSource* bell = ring.get()) bell->Play();
    }
    if (GameDisp* d = gameDisp.get()) Show(d->tugOffButton, false);
    if (AudioSource* engine = tugEngine.get()) engine->Stop();
    isTugOff = true;
    if (ui::Slider* slider = tugSlider.get()) slider->gameObject().SetActive(false);
    Show(lockButton, false);
    Show(tugCable, false);
    Show(springBase, false);
    if (SpringJoint* line = springJoint.get()) line->SetEnabled(false);  // the line no longer holds
    StartRoutine(TugOffRoutine());
}

// Backing away: half power for ten seconds, then easing off to nothing over ten more.
Routine Tug3D::TugOffRoutine() {
    float timer = kReleaseSeconds;
    while (timer > 0) {
        const float p = timer > kReleaseFullSeconds ? kReleasePower
                                                    : timer * (kReleasePower / kReleaseFullSeconds);
        ForceChange(p, p);
        if (Rigidbody* body = tugRigid.get())
            body->AddForce(-transform().forward() * kTugForce * p);
        co_await next_physics_step();
        timer -= Time::fixedDeltaTime();
    }
    ForceChange(0, 0);
}

}  // namespace dm
