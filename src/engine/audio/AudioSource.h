#pragma once
// A sound source on an object: plays its clip at a volume and pitch, once or looping.
//
// The playback position runs on real time - a paused game (time multiplier 0) still hears
// its sounds; the pause screen silences them through the master volume instead - at `pitch`
// times the speed: pitch 2 plays twice as fast, 0 holds the position, a negative pitch plays
// backwards. A clip played to its end stops and rewinds unless it loops.
//
// Play starts from the current position: after Pause it resumes, after Stop (which rewinds)
// or the end of the clip it begins again, and on a playing source it restarts from the start.
// A source on an inactive object holds its place and is not heard.
//
// With a sound device in the world (AudioDevice), a source takes a voice on it when it first
// plays and mirrors itself there: clip, play, pause, stop, pitch, volume, loop and position.
// While the voice sounds, the position is the device's; when it cannot (no device, a clip with
// no samples, a pitch of 0 or below) the source keeps time on its own clock as above.

#include <memory>

#include "audio/AudioClip.h"
#include "core/Component.h"

namespace dm {

namespace audio {
class Voice;
}

class AudioSource : public Component {
public:
    static constexpr float kMaxPitch = 3;

    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // -3..3
    bool loop = false;
    bool playOnAwake = false;  // sounds start when the game asks, unless a scene says so

    void Play();
    void Pause();
    void Stop();

    bool isPlaying() const { return playing_ && !paused_ && isActiveAndEnabled(); }
    bool isPaused() const { return playing_ && paused_; }
    // Playback position in seconds, 0..clip length.
    float time() const { return time_; }
    void SetTime(float seconds);

    // What the device would be given: volume and pitch in their ranges, the master volume in.
    float effectiveVolume() const;
    float effectivePitch() const;

    // Whether a device voice carries this source's sound (false on the silent backend).
    bool hasVoice() const { return voice_ != nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float ClipLength() const { return clip ? clip->length : 0.f; }
    void Advance(float realSeconds);
    void TakeVoice();
    void MirrorToVoice();

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;

    std::unique_ptr<audio::Voice> voice_;
    std::shared_ptr<const AudioClip> voiceClip_;  // what the voice was last given
    bool voiceHasClip_ = false;                   // the device took that clip
    bool voiceSounding_ = false;                  // the voice was last told to play
    bool voiceRestart_ = false;                   // play it again from `time_`
};

}  // namespace dm
