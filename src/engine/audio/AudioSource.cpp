#include "audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioListener.h"
#include "core/Time.h"
#include "core/World.h"

namespace dm {

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    Advance(Time::unscaledDeltaTime());
}

void AudioSource::Play() {
    if (ClipLength() <= 0) return;  // nothing to hear
    // A fresh start (a playing source restarted, or one stopped at the start) begins at the
    // start of the clip - its end when it plays backwards.
    if ((playing_ && !paused_) || (!playing_ && time_ == 0)) {
        time_ = effectivePitch() < 0 ? ClipLength() : 0;
    }
    playing_ = true;
    paused_ = false;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::SetTime(float seconds) {
    time_ = std::clamp(seconds, 0.f, ClipLength());
}

float AudioSource::effectiveVolume() const {
    const AudioListener* l = world().Service<AudioListener>();
    return std::clamp(volume, 0.f, 1.f) * (l ? l->volume() : 1.f);
}

float AudioSource::effectivePitch() const {
    return std::clamp(pitch, -kMaxPitch, kMaxPitch);
}

void AudioSource::Advance(float realSeconds) {
    if (!playing_ || paused_) return;
    const float length = ClipLength();
    if (length <= 0) {
        Stop();
        return;
    }
    time_ += realSeconds * effectivePitch();
    if (time_ >= length || time_ < 0) {
        if (loop) {
            time_ = std::fmod(time_, length);
            if (time_ < 0) time_ += length;
        } else {
            Stop();
        }
    }
}

}  // namespace dm
