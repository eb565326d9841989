#pragma once
// A sound to play: a name, a length and, once synthesized, its samples. Clips are made at
// start by the content and shared by every source that plays them.

#include <memory>
#include <string>
#include <vector>

namespace dm {

struct AudioClip {
    std::string name;
    float length = 0;    // seconds
    int sampleRate = 0;  // 0 while the clip has no samples
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1

    // A clip known only by its length (the silent stand-in plays it just the same).
    static std::shared_ptr<const AudioClip> Silent(std::string name, float lengthSeconds);
    // A clip whose length follows from its samples.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name,
                                                        std::vector<float> samples, int sampleRate,
                                                        int channels = 1);
};

}  // namespace dm
