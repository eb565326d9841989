#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/sounds/Sounds.h"
#include "support/HeadlessWorld.h"

namespace dm::content::sounds {
namespace {

float Rms(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.f;
}

// The typical step from one sample to the next.
float StepRms(const std::vector<float>& x) {
    double sum = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        sum += std::pow(x[i] - x[i - 1], 2.0);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(x.size() - 1)));
}

// The share of the energy below `hz` (a first-order split: a rough measure of brightness).
float ShareBelow(const AudioClip& clip, float hz) {
    const float a = 1 - std::exp(-6.2831853f * hz / static_cast<float>(clip.sampleRate));
    double low = 0, all = 0;
    float y = 0;
    for (const float v : clip.samples()) {
        y += a * (v - y);
        low += y * y;
        all += v * v;
    }
    return static_cast<float>(low / all);
}

std::size_t Frame(const AudioClip& clip, float seconds) {
    return static_cast<std::size_t>(seconds * static_cast<float>(clip.sampleRate));
}

TEST(Sounds, EveryClipIsMadeOnceAndIsAudibleMonoWithinRange) {
    ASSERT_FALSE(Catalogue().empty());
    for (const SoundInfo& info : Catalogue()) {
        SCOPED_TRACE(std::string(info.name));
        EXPECT_TRUE(Has(info.name));
        const auto clip = Clip(info.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(Clip(info.name), clip);  // built once
        EXPECT_EQ(clip->name, info.name);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_TRUE(clip->sampleRate == 22050 || clip->sampleRate == 44100) << clip->sampleRate;
        ASSERT_FALSE(clip->samples().empty());
        EXPECT_FLOAT_EQ(clip->length, static_cast<float>(clip->samples().size()) /
                                          static_cast<float>(clip->sampleRate));
        const auto [lo, hi] = std::minmax_element(clip->samples().begin(), clip->samples().end());
        EXPECT_GE(*lo, -1.f);
        EXPECT_LE(*hi, 1.f);
        EXPECT_TRUE(std::all_of(clip->samples().begin(), clip->samples().end(),
                                [](float v) { return std::isfinite(v); }));
        EXPECT_GT(std::max(-*lo, *hi), 0.5f);    // made loud enough to mix down from
        EXPECT_GT(Rms(clip->samples()), 0.03f);  // not silent
    }
}

TEST(Sounds, EachClipsLengthAndRateAreWhatItsRecipeMakes) {
    for (const SoundInfo& info : Catalogue()) {
        SCOPED_TRACE(std::string(info.name));
        const auto clip = Clip(info.name);
        const auto fresh = Synthesize(info.name);  // the recipe run now, its own rate and length
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(clip->sampleRate, fresh->sampleRate);
        EXPECT_EQ(clip->length, fresh->length);
        // Made on first need, the clip holds exactly what the recipe makes: nothing cut short
        // or filled in to meet its stated length.
        EXPECT_EQ(clip->samples(), fresh->samples());
    }
}

TEST(Sounds, TheGameFindsEveryNameItUses) {
    for (const char* name :
         {"diesel_engine", "steam_engine", "pod_motor", "telegraph_bell", "hydraulic", "ship_horn",
          "warning_beep", "spark", "collision_1", "collision_2", "collision_3", "wind",
          "under_water", "tug_engine", "click", "switch"}) {
        EXPECT_TRUE(Has(name)) << name;
    }
}

TEST(Sounds, LoopsJoinWithoutAClick) {
    int loops = 0;
    for (const SoundInfo& info : Catalogue()) {
        if (!info.loop) continue;
        ++loops;
        SCOPED_TRACE(std::string(info.name));
        const auto& x = Clip(info.name)->samples();
        // Round the seam the wave steps no further than it typically does anywhere else.
        EXPECT_LE(std::abs(x.front() - x.back()), 3 * StepRms(x));
        // No slow drift that would thump at each repeat, and long enough not to be heard
        // repeating every moment.
        double sum = 0;
        for (const float v : x)
            sum += v;
        EXPECT_LT(std::abs(sum / static_cast<double>(x.size())), 1e-3);
        EXPECT_GE(Clip(info.name)->length, 1.f);
    }
    EXPECT_EQ(loops, 8);
}

TEST(Sounds, SingleSoundsStartAndEndInSilence) {
    for (const SoundInfo& info : Catalogue()) {
        if (info.loop) continue;
        SCOPED_TRACE(std::string(info.name));
        const AudioClip& clip = *Clip(info.name);
        EXPECT_LT(std::abs(clip.samples().front()), 0.01f);
        EXPECT_LT(std::abs(clip.samples().back()), 1e-3f);
        EXPECT_LT(Rms(clip.samples(), clip.samples().size() - Frame(clip, 0.005f)), 0.01f);
    }
}

TEST(Sounds, LengthsSuitWhereTheGamePlaysThem) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
        float playedFrom;  // the game starts the clip this far in; sound must follow
    };
    const std::vector<Case> cases = {
        {"collision_3", 12, 20, 10},  // started 10 s into its clip
        {"spark", 6, 12, 5},          // started 5 s into its clip
        {"collision_1", 1, 6, 0},    {"collision_2", 1, 6, 0},     {"telegraph_bell", 0.5f, 3, 0},
        {"ship_horn", 1.5f, 6, 0},   {"warning_beep", 0.1f, 1, 0}, {"click", 0.01f, 0.2f, 0},
        {"switch", 0.02f, 0.3f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip& clip = *Clip(c.name);
        EXPECT_GE(clip.length, c.minSeconds);
        EXPECT_LE(clip.length, c.maxSeconds);
        const std::size_t from = Frame(clip, c.playedFrom);
        // Within half a second of the start point there is plenty to hear.
        EXPECT_GT(Rms(clip.samples(), from, from + Frame(clip, 0.5f)), 0.05f);
    }
}

TEST(Sounds, TheThreeCollisionsDiffer) {
    const auto a = Clip("collision_1"), b = Clip("collision_2"), c = Clip("collision_3");
    EXPECT_NE(a->samples(), b->samples());
    EXPECT_NE(b->samples(), c->samples());
    EXPECT_NE(a->samples(), c->samples());
    EXPECT_NE(a->length, b->length);
}

TEST(Sounds, MachineryIsLowAndControlsAreBright) {
    struct Case {
        const char* name;
        bool low;  // most of its energy below 1 kHz
    };
    const std::vector<Case> cases = {
        {"diesel_engine", true}, {"pod_motor", true},   {"tug_engine", true},
        {"ship_horn", true},     {"under_water", true}, {"collision_1", true},
        {"click", false},        {"spark", false},      {"telegraph_bell", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float share = ShareBelow(*Clip(c.name), 1000);
        if (c.low) {
            EXPECT_GT(share, 0.6f);
        } else {
            EXPECT_LT(share, 0.6f);
        }
    }
}

TEST(Sounds, AnUnknownNameIsAShortSilenceAndOneLogLine) {
    test::HeadlessWorld h;  // keeps the log
    const std::size_t before = h.world.logLines().size();
    EXPECT_FALSE(Has("fog_horn_of_doom"));
    const auto clip = Clip("fog_horn_of_doom");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "fog_horn_of_doom");
    EXPECT_TRUE(clip->samples().empty());
    EXPECT_GT(clip->length, 0);
    EXPECT_LE(clip->length, 0.5f);
    EXPECT_EQ(Clip("fog_horn_of_doom"), clip);
    ASSERT_EQ(h.world.logLines().size(), before + 1);  // said once
    EXPECT_NE(h.world.logLines().back().find("fog_horn_of_doom"), std::string::npos);
    EXPECT_FALSE(Has(""));
}

}  // namespace
}  // namespace dm::content::sounds
