#pragma once
// What sits under the audio module: a sound device, or nothing at all.
//
// A source keeps its own clock (the silent model every test reads); when a device is there it
// also drives one voice on it and, while that voice sounds, takes the playback position from the
// device. So the silent backend gives out no voices, and a real one only has to mirror what the
// source asks for and say where it has got to.

#include <memory>
#include <optional>
#include <string_view>

#include "math/Types.h"

namespace dm {

struct AudioClip;

namespace audio {

// A device's own copy of a clip's samples. The clip holds it, so it is freed with the clip.
class ClipBuffer {
public:
    explicit ClipBuffer(const void* owner) : owner_(owner) {}
    virtual ~ClipBuffer() = default;
    ClipBuffer(const ClipBuffer&) = delete;
    ClipBuffer& operator=(const ClipBuffer&) = delete;

    // The backend that made it: a clip played on another device is uploaded there again.
    const void* owner() const { return owner_; }

private:
    const void* owner_;
};

// Where a positional sound is heard from, in the world's (left-handed) frame.
struct Placement {
    Vec3 position{0, 0, 0};
    float minDistance = 1;    // full volume nearer than this, metres
    float maxDistance = 500;  // no quieter beyond this
    friend bool operator==(const Placement&, const Placement&) = default;
};

// One source's sound on the device.
class Voice {
public:
    virtual ~Voice() = default;

    // What to play. False when the device cannot sound the clip (no samples, a failed upload);
    // the source then keeps time on its own.
    virtual bool SetClip(const std::shared_ptr<const AudioClip>& clip) = 0;
    virtual void SetGain(float gain) = 0;    // 0..1; the listener's gain comes on top
    virtual void SetPitch(float pitch) = 0;  // above 0: a device plays neither still nor backwards
    virtual void SetLoop(bool loop) = 0;
    // nullopt: straight in the ears, no distance or direction (most of the game's sounds).
    virtual void SetPlacement(const std::optional<Placement>& placement) = 0;

    virtual void Play(float fromSeconds) = 0;  // from that position, whatever it was doing
    virtual void Pause() = 0;

    // False once a clip that does not loop has played to its end.
    virtual bool Sounding() const = 0;
    virtual float Offset() const = 0;  // seconds into the clip
    // The device has gone (unplugged): the source drops the voice and plays on silently.
    virtual bool Lost() const = 0;
};

struct BackendStats {
    int voices = 0;   // voices alive
    int buffers = 0;  // clip copies alive
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual std::string_view name() const = 0;
    // True when nothing reaches a speaker.
    virtual bool silent() const = 0;
    // A voice for one source; nullptr when it would not be heard (the silent backend, or a
    // device with no voice to spare).
    virtual std::unique_ptr<Voice> CreateVoice() = 0;
    virtual void SetListenerGain(float gain) = 0;
    // For positional sounds only: where the ears are and which way they face.
    virtual void SetListenerPose(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
    // Once a frame. False once the device has gone.
    virtual bool Poll() = 0;
    virtual BackendStats stats() const = 0;
};

// Today's behaviour: every source keeps time as a device would play it, and nothing sounds.
std::unique_ptr<Backend> MakeSilentBackend();

}  // namespace audio
}  // namespace dm
