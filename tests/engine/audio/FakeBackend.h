#pragma once
// A sound device that writes down what it is told, for tests of the mirroring. Its voices play
// only when a test moves them on: nothing here runs by a clock.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/AudioClip.h"

namespace dm::test {

struct FakeVoiceState {
    std::shared_ptr<const AudioClip> clip;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    bool ended = false;        // a test says the device played it to its end
    float offset = 0;          // seconds into the clip
    std::vector<float> plays;  // the position of every Play
    bool alive = true;
};

struct FakeDeviceState {
    float listenerGain = 1;
    bool lost = false;
    bool noVoices = false;  // every voice is taken
    std::vector<std::shared_ptr<FakeVoiceState>> voices;
};

class FakeVoice final : public audio::Voice {
public:
    FakeVoice(std::shared_ptr<FakeDeviceState> device, std::shared_ptr<FakeVoiceState> state)
        : device_(std::move(device)), s_(std::move(state)) {}
    ~FakeVoice() override { s_->alive = false; }

    bool SetClip(const std::shared_ptr<const AudioClip>& clip) override {
        s_->clip = clip;
        s_->playing = false;
        return clip && !clip->samples().empty();
    }
    void SetGain(float gain) override { s_->gain = gain; }
    void SetPitch(float pitch) override { s_->pitch = pitch; }
    void SetLoop(bool loop) override { s_->loop = loop; }
    void SetPlacement(const std::optional<audio::Placement>&) override {}
    void Play(float fromSeconds) override {
        s_->plays.push_back(fromSeconds);
        s_->offset = fromSeconds;
        s_->playing = true;
        s_->ended = false;
    }
    void Pause() override { s_->playing = false; }
    bool Sounding() const override { return !s_->ended; }
    float Offset() const override { return s_->offset; }
    bool Lost() const override { return device_->lost; }

private:
    std::shared_ptr<FakeDeviceState> device_;
    std::shared_ptr<FakeVoiceState> s_;
};

class FakeBackend final : public audio::Backend {
public:
    explicit FakeBackend(std::shared_ptr<FakeDeviceState> state) : s_(std::move(state)) {}

    std::string_view name() const override { return "fake"; }
    bool silent() const override { return false; }
    std::unique_ptr<audio::Voice> CreateVoice() override {
        if (s_->noVoices) return nullptr;
        auto voice = std::make_shared<FakeVoiceState>();
        s_->voices.push_back(voice);
        return std::make_unique<FakeVoice>(s_, voice);
    }
    void SetListenerGain(float gain) override { s_->listenerGain = gain; }
    void SetListenerPose(const Vec3&, const Vec3&, const Vec3&) override {}
    bool Poll() override { return !s_->lost; }
    audio::BackendStats stats() const override {
        const auto alive = std::count_if(s_->voices.begin(), s_->voices.end(),
                                         [](const auto& v) { return v->alive; });
        return {static_cast<int>(alive), 0};
    }

private:
    std::shared_ptr<FakeDeviceState> s_;
};

}  // namespace dm::test
