#pragma once
// A sound to play: a name, a length and its samples. A clip shared by every source that plays
// it; one made to order knows its length and rate at once and makes its samples the first time
// something asks for them (a device uploading it, a test reading it), so a run that never
// sounds a clip never pays for it.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dm {

namespace audio {
class ClipBuffer;
}

struct AudioClip {
    std::string name;
    float length = 0;    // seconds
    int sampleRate = 0;  // 0 for a clip without samples (a silent one)
    int channels = 1;

    // Interleaved, -1..1. Made on the first call for a clip made to order (on whichever thread
    // asks first; others asking meanwhile wait for it), then kept.
    const std::vector<float>& samples() const;
    // Whether the samples are there already (a clip made to order that nobody has asked yet
    // has none).
    bool samplesMade() const;

    // The sound device's copy of the samples: made by the audio module on the clip's first play
    // on a device and freed with the clip.
    struct DeviceCopy {
        mutable std::shared_ptr<audio::ClipBuffer> buffer;
    };
    DeviceCopy deviceCopy;

    // A clip known only by its length (the silent stand-in plays it just the same).
    static std::shared_ptr<const AudioClip> Silent(std::string name, float lengthSeconds);
    // A clip whose length follows from its samples.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name,
                                                        std::vector<float> samples, int sampleRate,
                                                        int channels = 1);
    // A clip of `frames` frames at `sampleRate` whose samples `make` gives when first asked
    // for. What it gives is held to the stated length (cut, or filled with silence, and one line
    // in the log), so the clip's length and its samples never disagree.
    static std::shared_ptr<const AudioClip> MadeToOrder(std::string name, std::size_t frames,
                                                        int sampleRate,
                                                        std::function<std::vector<float>()> make,
                                                        int channels = 1);

private:
    std::size_t frames_ = 0;
    std::function<std::vector<float>()> make_;
    mutable std::once_flag once_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> made_{false};
};

}  // namespace dm
