/*
 * Builds clips whose length is fixed at creation, with samples that are absent, handed over, or
 * produced by a stored function on first request. Having that function is what marks a clip as
 * made to order. Clips are shared as const, so the late filling goes through mutable members
 * guarded by a once flag.
 */
#include "audio/AudioClip.h"

#include <algorithm>

#include "core/Log.h"

namespace dm {

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, float lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = std::max(lengthSeconds, 0.f);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name,
                                                        std::vector<float> samples, int sampleRate,
                                                        int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = std::max(sampleRate, 0);
    clip->channels = std::max(channels, 1);
    clip->samples_ = std::move(samples);
    // Whole frames only: 7 samples in stereo count as 3 frames.
    const auto frames = clip->samples_.size() / static_cast<std::size_t>(clip->channels);
    clip->length = clip->sampleRate > 0 ? static_cast<float>(frames) / clip->sampleRate : 0.f;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::MadeToOrder(std::string name, std::size_t frames,
                                                        int sampleRate,
                                                        std::function<std::vector<float>()> make,
                                                        int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = std::max(sampleRate, 0);
    clip->channels = std::max(channels, 1);
    clip->frames_ = frames;
    clip->make_ = std::move(make);
    // Stated rather than measured: 38400 frames at 22050 give about 1.74 s before any sample
    // exists.
    clip->length = clip->sampleRate > 0 ? static_cast<float>(frames) / clip->sampleRate : 0.f;
    return clip;
}

const std::vector<float>& AudioClip::samples() const {
    if (make_) {
        // If make_ throws, the flag stays unset and the next call tries again. make_ is kept
        // afterwards, so testing it above needs no lock.
        std::call_once(once_, [this] {
            samples_ = make_();
            const std::size_t want = frames_ * static_cast<std::size_t>(channels);
            if (samples_.size() != want) {
                Log::Error("audio: the clip " + name + " came out " +
                           std::to_string(samples_.size()) + " samples long instead of " +
                           std::to_string(want) + "; held to its stated length");
                samples_.resize(want, 0.f);
            }
            // Set only after any resize; the release pairs with the acquire in samplesMade(), so a
            // thread that reads true also sees the finished samples.
            made_.store(true, std::memory_order_release);
        });
    }
    return samples_;
}

bool AudioClip::samplesMade() const {
    return !make_ || made_.load(std::memory_order_acquire);
}

}  // namespace dm
