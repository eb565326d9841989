#pragma once
// The sound device of one world, chosen at start and owned by the platform (or a test). A
// headless run gets the silent backend; otherwise the system's sound device through OpenAL, or,
// when none opens, the silent backend and one line in the log. Sources find it as a world service
// and take a voice on it when they first play; the listener's master volume becomes its gain.
//
// It is not folded into AudioListener because the two live differently: every scene's services
// (and many tests) make a listener, while the device is opened once for the whole run - and must
// exist before the first scene is built, so that the sounds that play on awake are heard.

#include <memory>
#include <string>
#include <string_view>

#include "core/World.h"
#include "math/Types.h"

namespace dm {

namespace audio {
class Backend;
}

struct AudioDeviceOptions {
    bool headless = false;   // no device at all: the silent backend
    std::string deviceName;  // empty: the system's default sound device
};

class AudioDevice : public Subsystem {
public:
    AudioDevice(World& world, bool headless);
    AudioDevice(World& world, const AudioDeviceOptions& options);
    // A backend made elsewhere (tests).
    AudioDevice(World& world, std::unique_ptr<audio::Backend> backend);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // True when nothing reaches a speaker: headless, no device, or the device has gone.
    bool silent() const;
    std::string_view backendName() const;
    audio::Backend& backend() { return *backend_; }

    // The master volume as the device applies it; AudioListener keeps it up to date.
    float listenerGain() const { return listenerGain_; }
    void SetListenerGain(float gain);
    // Where the ears are, for the few positional sounds (the camera's pose, each frame).
    void SetListenerPose(const Vec3& position, const Vec3& forward, const Vec3& up);

    void Render() override;  // once a frame: notices a device that has gone

private:
    World& world_;
    std::unique_ptr<audio::Backend> backend_;
    float listenerGain_ = 1;
    bool lost_ = false;
};

}  // namespace dm
