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

#include <memory>

#include "audio/AudioClip.h"
#include "core/Component.h"

namespace dm {

class AudioSource : public Component {
public:
    static constexpr float kMaxPitch = 3;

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

    void Awake() override;
    void Update() override;

private:
    float ClipLength() const { return clip ? clip->length : 0.f; }
    void Advance(float realSeconds);

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
};

}  // namespace dm
