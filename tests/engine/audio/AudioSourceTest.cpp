/*
 * Checks how an audio source moves through its clip, how loud it ends up and which samples a clip
 * hands out, all in a headless world. A shared scene holds one source with a silent two-second
 * clip; a test starts it, steps the world by quarter-second frames and reads the position back, so
 * elapsed time is simply the number of frames run. The clip tests look at length and samples
 * directly, and use a world only to drive a source or to read the log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

// Frames of a quarter second keep the arithmetic exact.
constexpr float kQuarter = 0.25f;

// The base supplies the world, so it already exists when the member initialiser creates the object
// in it; the constructor body then gives the source its clip.
struct SoundScene : test::HeadlessWorld {
    AudioSource& source = world.CreateObject("horn").AddComponent<AudioSource>();
    SoundScene() { source.clip = AudioClip::Silent("horn", 2); }
    // The division is cut to whole frames, so pass multiples of a quarter second: 0.75 runs 3
    // frames, but 0.6 would run 2 and cover only 0.5 s.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds / kQuarter), kQuarter); }
};

TEST(AudioSource, PositionRunsAtPitchTimesRealTime) {
    struct Case {
        const char* what;
        float pitch;
        bool loop;
        float seconds;
        float time;  // position afterwards, in the 2 s clip
        bool playing;
    };
    // The position is pitch times seconds, taken within the 2 s clip. Looping at pitch 3 for 1 s
    // covers 3 s and wraps to 1. Pitch 10 acts as 3, so 0.5 s reaches 1.5. A negative pitch starts
    // at the end: 2 - 0.5 = 1.5, and looping for 2.5 s passes the start by 0.5 and lands on 1.5
    // again. Without looping, reaching either end stops the source and leaves it at 0.
    const std::vector<Case> cases = {
        {"normal speed", 1, false, 1.5f, 1.5f, true},
        {"double speed", 2, false, 0.75f, 1.5f, true},
        {"played to its end", 2, false, 1, 0, false},
        {"looping wraps round", 1, true, 2.5f, 0.5f, true},
        {"looping fast", 3, true, 1, 1, true},
        {"pitch 0 holds the place", 0, false, 5, 0, true},
        {"beyond the pitch range", 10, false, 0.5f, 1.5f, true},
        {"backwards from the end", -1, false, 0.5f, 1.5f, true},
        {"backwards past the start", -1, false, 2.25f, 0, false},
        {"backwards looping", -1, true, 2.5f, 1.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, so no position or play state carries over from the last one.
        SoundScene s;
        s.source.pitch = c.pitch;
        s.source.loop = c.loop;
        s.source.Play();
        EXPECT_TRUE(s.source.isPlaying());
        s.RunFor(c.seconds);
        EXPECT_NEAR(s.source.time(), c.time, 1e-5f);
        EXPECT_EQ(s.source.isPlaying(), c.playing);
    }
}

TEST(AudioSource, PlaysOnThroughAPausedGame) {
    SoundScene s;
    s.source.Play();
    // With game time stopped, the four frames must still move the source a full second.
    Time::SetTimeScale(0);
    s.RunFor(1);
    EXPECT_FLOAT_EQ(s.source.time(), 1);
}

TEST(AudioSource, PauseHoldsStopRewindsPlayRestarts) {
    SoundScene s;
    s.source.Play();
    s.RunFor(0.5f);
    s.source.Pause();
    // Paused and stopped both read as not playing; only isPaused tells that the place is being
    // held.
    EXPECT_FALSE(s.source.isPlaying());
    EXPECT_TRUE(s.source.isPaused());
    s.RunFor(1);
    EXPECT_FLOAT_EQ(s.source.time(), 0.5f);
    s.source.Play();  // resumes
    s.RunFor(0.5f);
    EXPECT_FLOAT_EQ(s.source.time(), 1);
    s.source.Play();  // while playing: from the start again
    EXPECT_FLOAT_EQ(s.source.time(), 0);
    s.RunFor(0.25f);
    s.source.Stop();
    EXPECT_FALSE(s.source.isPlaying());
    EXPECT_FLOAT_EQ(s.source.time(), 0);
    s.RunFor(1);
    EXPECT_FLOAT_EQ(s.source.time(), 0);
}

TEST(AudioSource, PositionCanBeSetWithinTheClip) {
    SoundScene s;
    s.source.SetTime(1.5f);
    s.source.Play();  // from where it was put
    s.RunFor(0.25f);
    EXPECT_FLOAT_EQ(s.source.time(), 1.75f);
    // Positions outside the clip are held to its ends: 7 becomes 2, the clip's length, and -1
    // becomes 0.
    s.source.SetTime(7);
    EXPECT_FLOAT_EQ(s.source.time(), 2);
    s.source.SetTime(-1);
    EXPECT_FLOAT_EQ(s.source.time(), 0);
}

TEST(AudioSource, NothingToPlayWithoutAClip) {
    SoundScene s;
    s.source.clip = nullptr;
    s.source.Play();
    EXPECT_FALSE(s.source.isPlaying());
    // A clip of zero length counts as nothing to play, just as a null one does.
    s.source.clip = AudioClip::Silent("empty", 0);
    s.source.Play();
    EXPECT_FALSE(s.source.isPlaying());
}

TEST(AudioSource, PlayOnAwakeStartsWithItsObject) {
    test::HeadlessWorld h;
    GameObject& o = h.world.CreateObject("engine");
    // Switched off before the component is added: on an active object Awake would run inside
    // AddComponent, before the clip and playOnAwake below are set.
    o.SetActive(false);
    auto& engine = o.AddComponent<AudioSource>();
    engine.clip = AudioClip::Silent("diesel", 1);
    engine.loop = true;
    engine.playOnAwake = true;
    EXPECT_FALSE(engine.isPlaying());
    o.SetActive(true);  // wakes now
    EXPECT_TRUE(engine.isPlaying());
}

TEST(AudioSource, SourceOnAnInactiveObjectHoldsItsPlace) {
    SoundScene s;
    s.source.Play();
    s.RunFor(0.5f);
    s.source.gameObject().SetActive(false);
    EXPECT_FALSE(s.source.isPlaying());
    s.RunFor(1);
    // No second Play is needed: the source carries on by itself, and the second spent inactive has
    // not moved it from 0.5.
    s.source.gameObject().SetActive(true);
    EXPECT_TRUE(s.source.isPlaying());
    EXPECT_FLOAT_EQ(s.source.time(), 0.5f);
}

TEST(AudioListener, MasterVolumeScalesEverySource) {
    SoundScene s;
    s.source.volume = 0.8f;
    EXPECT_FLOAT_EQ(s.source.effectiveVolume(), 0.8f);  // no listener: full volume
    AudioListener::SetMasterVolume(0.5f);               // and nothing to change
    EXPECT_FLOAT_EQ(AudioListener::MasterVolume(), 1);
    {
        // The listener lives only in this block, so that the check after it can see the world let
        // go of it.
        AudioListener listener(s.world);
        AudioListener::SetMasterVolume(0.5f);
        EXPECT_FLOAT_EQ(listener.volume(), 0.5f);
        // The source's own volume times the master: 0.8 * 0.5 = 0.4.
        EXPECT_FLOAT_EQ(s.source.effectiveVolume(), 0.4f);
        // Volumes are held to a range: a master of 3 becomes 1, and a source volume of -1 counts
        // as 0.
        AudioListener::SetMasterVolume(3);
        EXPECT_FLOAT_EQ(AudioListener::MasterVolume(), 1);
        s.source.volume = -1;
        EXPECT_FLOAT_EQ(s.source.effectiveVolume(), 0);
    }
    EXPECT_EQ(s.world.Service<AudioListener>(), nullptr);
}

TEST(AudioClip, LengthFollowsFromTheSamples) {
    // The samples count both channels: 44100 / 2 = 22050 per channel, which at 44100 a second
    // lasts 0.5 s.
    const auto stereo = AudioClip::FromSamples("bell", std::vector<float>(44100), 44100, 2);
    EXPECT_FLOAT_EQ(stereo->length, 0.5f);
    EXPECT_EQ(stereo->channels, 2);
    // A sample rate of 0 gives length 0 instead of a division by zero.
    const auto none = AudioClip::FromSamples("broken", std::vector<float>(100), 0);
    EXPECT_EQ(none->length, 0);
}

TEST(AudioClip, AMadeToOrderClipKnowsItsLengthAtOnceAndMakesItsSamplesOnce) {
    int made = 0;
    // The length comes from the promised count, 11025 / 22050 = 0.5 s, so the function need not
    // run to know it.
    const auto clip = AudioClip::MadeToOrder("bell", 11025, 22050, [&made] {
        ++made;
        return std::vector<float>(11025, 0.5f);
    });
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_FALSE(clip->samplesMade());
    EXPECT_EQ(made, 0);

    // A source keeps time by the length alone: playing on the silent backend makes nothing.
    SoundScene s;
    s.source.clip = clip;
    s.source.Play();
    s.Frames(1, kQuarter);
    EXPECT_FLOAT_EQ(s.source.time(), kQuarter);
    EXPECT_EQ(made, 0);

    // The first call for samples runs the function; the two after it must return the same vector,
    // so the count stays at 1.
    EXPECT_EQ(clip->samples().size(), 11025u);
    EXPECT_EQ(&clip->samples(), &clip->samples());
    EXPECT_TRUE(clip->samplesMade());
    EXPECT_EQ(made, 1);
}

TEST(AudioClip, AMadeToOrderClipThatComesOutAnotherLengthIsHeldToItsOwn) {
    struct Case {
        std::size_t madeSamples;
    };
    // The clip promises 2500 samples for each of 2 channels, 5000 in all. The cases make none, too
    // few and too many: short ones are padded with zeros, and 6000 is cut to 5000.
    for (const Case c : {Case{0}, Case{4000}, Case{6000}}) {
        SCOPED_TRACE(c.madeSamples);
        test::HeadlessWorld h;  // keeps the log
        // Counted beforehand, so that only lines logged from here on are measured. A wrong length
        // must add exactly one, naming the clip.
        const std::size_t before = h.world.logLines().size();
        const auto clip = AudioClip::MadeToOrder(
            "stereo", 2500, 10000, [&] { return std::vector<float>(c.madeSamples, 0.25f); }, 2);
        EXPECT_FLOAT_EQ(clip->length, 0.25f);
        const std::vector<float>& x = clip->samples();
        // An assertion that ends the test, since front and back below need a vector that is not
        // empty.
        ASSERT_EQ(x.size(), 5000u);
        EXPECT_FLOAT_EQ(x.front(), c.madeSamples > 0 ? 0.25f : 0.f);
        EXPECT_FLOAT_EQ(x.back(), c.madeSamples >= 5000 ? 0.25f : 0.f);  // filled with silence
        ASSERT_EQ(h.world.logLines().size(), before + 1);
        EXPECT_NE(h.world.logLines().back().find("stereo"), std::string::npos);
    }
}

}  // namespace
}  // namespace dm
