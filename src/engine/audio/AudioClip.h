#pragma once
// A sound to play: a name, a length and, once synthesized, its samples. Clips are made at
// start by the content and shared by every source that plays them.

#include <memory>
#include <string>
#include <vector>

namespace dm {

namespace audio {
class ClipBuffer;
}

struct AudioClip {
    std::string name;
    float length = 0;    // seconds
    int sampleRate = 0;  // 0 while the clip has no samples
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1

    // The sound device's copy of the samples: made by the audio module on the clip's first play
    // on a device and freed with the clip. A copied clip (whose samples may then be changed)
    // starts without one.
    struct DeviceCopy {
        DeviceCopy() = default;
        DeviceCopy(const DeviceCopy&) {}
        DeviceCopy& operator=(const DeviceCopy&) {
            buffer.reset();
            return *this;
        }
        mutable std::shared_ptr<audio::ClipBuffer> buffer;
    };
    DeviceCopy deviceCopy;

    // A clip known only by its length (the silent stand-in plays it just the same).
    static std::shared_ptr<const AudioClip> Silent(std::string name, float lengthSeconds);
    // A clip whose length follows from its samples.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name,
                                                        std::vector<float> samples, int sampleRate,
                                                        int channels = 1);
};

}  // namespace dm
