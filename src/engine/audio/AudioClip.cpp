#include "audio/AudioClip.h"

#include <algorithm>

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
    clip->samples = std::move(samples);
    const auto frames = clip->samples.size() / static_cast<std::size_t>(clip->channels);
    clip->length = clip->sampleRate > 0 ? static_cast<float>(frames) / clip->sampleRate : 0.f;
    return clip;
}

}  // namespace dm
