/*
 * Turns order positions, signed values and shaft revolutions into the colours, font sizes and
 * angles the bridge controls show, and wraps the sound, visibility and fault-event calls they
 * share. The functions keep no state of their own. Those that take a Ref do nothing when it is
 * empty, so a pan can leave such parts unset.
 */
#include "game/bridge/BridgeCommon.h"

#include <algorithm>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/level/GameDisp.h"
#include "math/MathUtil.h"

namespace dm::bridge {

int ClampOrder(int position) { return std::clamp(position, kFullAstern, kFullAhead); }

Color SignColor(int value) {
    if (value == 0) return kStopGrey;
    return value < 0 ? kAsternRed : kAheadGreen;
}

Color OrderColor(int position) { return SignColor(position - kStop); }

int OrderFontSize(int position) {
    return position == kStop - 1 || position == kStop + 1 ? kOrderFontSmall : kOrderFont;
}

// Full ahead gives 30 * (4 - 8) = -120 degrees, full astern +120.
float HandleAngle(int position) { return 30.f * static_cast<float>(kStop - position); }

Color DialTint(float rpm) {
    if (rpm > 0) return math::Lerp(kDialYellow, kAheadGreen, math::Clamp01(rpm / kDialFullRpm));
    // Both operands are negative or zero here, so the share comes out positive: -50 rpm gives 0.5,
    // and 0 rpm gives plain yellow.
    return math::Lerp(kDialYellow, kAsternRed, math::Clamp01(rpm / -kDialFullRpm));
}

float ScreenAngle(const GameObject& widget) { return widget.transform().localEulerAngles().z; }

void SetScreenAngle(GameObject& widget, float degrees) {
    widget.transform().SetLocalEulerAngles({0, 0, degrees});
}

void TurnClockwise(GameObject& widget, float degrees) {
    // The result may leave [0, 360): 10 - 30 writes -20, which ScreenAngle reads back as 340.
    SetScreenAngle(widget, ScreenAngle(widget) - degrees);
}

void PlaySound(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.get()) s->Play();
}

void StopSound(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.get()) s->Stop();
}

void SetPitch(const Ref<AudioSource>& source, float pitch) {
    if (AudioSource* s = source.get()) s->pitch = pitch;
}

void SetVisible(const Ref<GameObject>& object, bool visible) {
    if (GameObject* o = object.get()) o->SetActive(visible);
}

void SubscribeToFault(const Component& owner, std::function<void()> onFault) {
    if (GameDisp* disp = owner.world().FindObjectOfType<GameDisp>()) {
        disp->telegraphFault.Subscribe(owner, std::move(onFault));
    }
}

}  // namespace dm::bridge
