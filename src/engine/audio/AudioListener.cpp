/*
 * Registers itself as its world's listener service and hands that world's sound device a clamped
 * volume as gain; the static helpers act on whichever world is current.
 */
#include "audio/AudioListener.h"

#include <algorithm>

#include "audio/AudioDevice.h"
#include "core/World.h"

namespace dm {

AudioListener::AudioListener(World& world) : world_(world) {
    world_.ProvideService<AudioListener>(this);
    ApplyToDevice();
}

AudioListener::~AudioListener() {
    // Another listener may have registered since, and clearing the service without this check
    // would drop that one.
    if (world_.Service<AudioListener>() == this) world_.ProvideService<AudioListener>(nullptr);
}

void AudioListener::SetVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    ApplyToDevice();
}

void AudioListener::ApplyToDevice() const {
    if (AudioDevice* device = world_.Service<AudioDevice>()) device->SetListenerGain(volume_);
}

float AudioListener::MasterVolume() {
    const World* w = World::CurrentOrNull();
    const AudioListener* l = w ? w->Service<AudioListener>() : nullptr;
    return l ? l->volume() : 1.f;
}

void AudioListener::SetMasterVolume(float v) {
    World* w = World::CurrentOrNull();
    if (AudioListener* l = w ? w->Service<AudioListener>() : nullptr) l->SetVolume(v);
}

}  // namespace dm
