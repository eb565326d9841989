#include "audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioBackend.h"
#include "audio/AudioDevice.h"
#include "audio/AudioListener.h"
#include "core/Time.h"
#include "core/World.h"

namespace dm {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnEnable() {
    MirrorToVoice();
}
void AudioSource::OnDisable() {
    MirrorToVoice();
}

void AudioSource::Update() {
    if (voice_ && voiceSounding_) {
        // The device's clock is the one the ears hear.
        if (voice_->Sounding()) {
            time_ = std::clamp(voice_->Offset(), 0.f, ClipLength());
        } else {
            Stop();  // played to its end there
        }
    } else {
        Advance(Time::unscaledDeltaTime());
    }
    MirrorToVoice();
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
    voiceRestart_ = true;
    if (!voice_) TakeVoice();
    MirrorToVoice();
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
    MirrorToVoice();
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    MirrorToVoice();
}

void AudioSource::SetTime(float seconds) {
    time_ = std::clamp(seconds, 0.f, ClipLength());
    voiceRestart_ = true;
    MirrorToVoice();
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

void AudioSource::TakeVoice() {
    AudioDevice* device = world().Service<AudioDevice>();
    if (!device || device->silent()) return;
    voice_ = device->backend().CreateVoice();
    voiceClip_ = nullptr;
    voiceHasClip_ = false;
    voiceSounding_ = false;
}

void AudioSource::MirrorToVoice() {
    if (!voice_) return;
    if (voice_->Lost()) {
        voice_.reset();  // the device has gone: on with our own clock
        voiceSounding_ = false;
        return;
    }
    if (clip != voiceClip_) {
        voiceClip_ = clip;
        voiceHasClip_ = voice_->SetClip(clip);
        voiceSounding_ = false;
    }
    // The master volume is the device's listener gain, so the voice takes the source's own.
    voice_->SetGain(std::clamp(volume, 0.f, 1.f));
    voice_->SetLoop(loop);
    const float p = effectivePitch();
    // A device plays neither still nor backwards: then our clock runs and the voice waits.
    const bool sound = voiceHasClip_ && isPlaying() && p > 0;
    const bool restart = voiceRestart_;
    voiceRestart_ = false;
    if (!sound) {
        if (voiceSounding_) voice_->Pause();
        voiceSounding_ = false;
        return;
    }
    voice_->SetPitch(p);
    if (!voiceSounding_ || restart) voice_->Play(time_);
    voiceSounding_ = true;
}

}  // namespace dm
