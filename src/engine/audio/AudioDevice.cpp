/*
 * Ties one sound backend to a world: picks it, registers itself as service and subsystem, then
 * passes the listener's gain and pose down to it. The frame's Render() polls the backend, and a
 * loss it reports is permanent for this object. The destructor still uses the world, which must
 * therefore outlive the device.
 */
#include "audio/AudioDevice.h"

#include <algorithm>

#include "audio/AudioBackend.h"
#include "audio/AudioListener.h"
#include "audio/OpenAlBackend.h"
#include "core/Log.h"

namespace dm {

namespace {

// Gives a backend on each path, falling back to the silent one when OpenAL does not open.
std::unique_ptr<audio::Backend> Choose(const AudioDeviceOptions& options) {
    if (options.headless) return audio::MakeSilentBackend();
    std::string whyNot;
    if (auto device = audio::OpenOpenAl(options.deviceName, whyNot)) return device;
    // A machine without sound still plays the game; saying so once is enough.
    Log::Info("audio: " + whyNot + "; playing without sound");
    return audio::MakeSilentBackend();
}

}  // namespace

AudioDevice::AudioDevice(World& world, bool headless)
    : AudioDevice(world, AudioDeviceOptions{.headless = headless, .deviceName = {}}) {}

AudioDevice::AudioDevice(World& world, const AudioDeviceOptions& options)
    : AudioDevice(world, Choose(options)) {}

AudioDevice::AudioDevice(World& world, std::unique_ptr<audio::Backend> backend)
    : world_(world), backend_(backend ? std::move(backend) : audio::MakeSilentBackend()) {
    world_.ProvideService<AudioDevice>(this);
    world_.AddSubsystem(*this);
    // A listener may have registered first; its volume is picked up here, otherwise the gain
    // starts at full.
    const AudioListener* listener = world_.Service<AudioListener>();
    SetListenerGain(listener ? listener->volume() : 1.f);
}

AudioDevice::~AudioDevice() {
    world_.RemoveSubsystem(*this);
    // Another device may have taken over the service since; only this one's own registration is
    // withdrawn.
    if (world_.Service<AudioDevice>() == this) world_.ProvideService<AudioDevice>(nullptr);
}

bool AudioDevice::silent() const {
    return lost_ || backend_->silent();
}

std::string_view AudioDevice::backendName() const {
    return backend_->name();
}

void AudioDevice::SetListenerGain(float gain) {
    listenerGain_ = std::clamp(gain, 0.f, 1.f);
    backend_->SetListenerGain(listenerGain_);
}

void AudioDevice::SetListenerPose(const Vec3& position, const Vec3& forward, const Vec3& up) {
    backend_->SetListenerPose(position, forward, up);
}

void AudioDevice::Render() {
    // Once lost, the backend is no longer polled, so a later success cannot clear the flag.
    if (!lost_) lost_ = !backend_->Poll();
}

}  // namespace dm
