/*
 * Checks the two-way traffic between an AudioSource and the voice it holds on a sound device.
 * Commands and settings go down to the voice, while its position and end of clip come back up when
 * a frame runs. Most tests use DeviceScene, whose fake backend shares one state object with the
 * test, so a test can read what the device was told and write what the device would report. The
 * other theme is the source's own clock, which advances by frame time times pitch whenever no
 * voice can carry the sound. Several tests move between the two clocks and check that the position
 * survives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/AudioDevice.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "engine/audio/FakeBackend.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

// A quarter is exact in binary floating point, so sums of a few frames such as 0.25 + 0.25 come
// out without rounding.
constexpr float kQuarter = 0.25f;

// 2 x 22050 samples at 22050 per second make 2 s, longer than any position these tests reach, so a
// clip ends only where a test says so.
std::shared_ptr<const AudioClip> TwoSecondClip() {
    return AudioClip::FromSamples("horn", std::vector<float>(2 * 22050, 0.25f), 22050);
}

// A world whose sound device is the fake one, and one source on it with a 2 s clip.
struct DeviceScene : test::HeadlessWorld {
    // Declared before the device because the backend is built from it; both hold the same state,
    // which is how the tests see inside.
    std::shared_ptr<test::FakeDeviceState> device = std::make_shared<test::FakeDeviceState>();
    AudioDevice audio{world, std::make_unique<test::FakeBackend>(device)};
    AudioSource& source = world.CreateObject("horn").AddComponent<AudioSource>();
    DeviceScene() { source.clip = TwoSecondClip(); }

    // Needs a voice to exist already, so tests call Play first. It also checks that there is
    // exactly one, so each use confirms that no second voice was taken.
    test::FakeVoiceState& voice() {
        EXPECT_EQ(device->voices.size(), 1u);
        return *device->voices.back();
    }
    void Frame() { Frames(1, kQuarter); }
};

TEST(AudioDevice, HeadlessIsSilentAndSourcesKeepTheirOwnTime) {
    test::HeadlessWorld h;
    AudioDevice audio(h.world, /*headless=*/true);
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(audio.backendName(), "silent");
    EXPECT_EQ(h.world.Service<AudioDevice>(), &audio);
    auto& source = h.world.CreateObject("bell").AddComponent<AudioSource>();
    source.clip = TwoSecondClip();
    source.Play();
    EXPECT_FALSE(source.hasVoice());
    h.Frames(2, kQuarter);
    EXPECT_FLOAT_EQ(source.time(), 0.5f);
}

// The line count is taken before the device is built, so only lines logged from then on are
// counted.
TEST(AudioDevice, NoDeviceFallsBackToSilenceWithOneLogLine) {
    test::HeadlessWorld h;
    const std::size_t before = h.world.logLines().size();
    AudioDevice audio(h.world, AudioDeviceOptions{.headless = false,
                                                  .deviceName = "no sound card is called this"});
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(audio.backendName(), "silent");
    const std::vector<std::string>& log = h.world.logLines();
    ASSERT_EQ(log.size(), before + 1);
    EXPECT_NE(log.back().find("without sound"), std::string::npos) << log.back();

    auto& source = h.world.CreateObject("bell").AddComponent<AudioSource>();
    source.clip = TwoSecondClip();
    source.Play();
    h.Frames(1, kQuarter);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), kQuarter);
}

// The inner scope ends the device while its world lives on; the world must then drop both the
// service entry and its per-frame call, or the last frame would reach a destroyed object.
TEST(AudioDevice, GoesAwayWithItsWorldService) {
    test::HeadlessWorld h;
    {
        AudioDevice audio(h.world, true);
        EXPECT_EQ(h.world.Service<AudioDevice>(), &audio);
    }
    EXPECT_EQ(h.world.Service<AudioDevice>(), nullptr);
    h.Frames(1);  // and the frame no longer calls it
}

TEST(AudioDevice, SourceTakesAVoiceOnlyWhenItFirstPlays) {
    DeviceScene s;
    EXPECT_TRUE(s.device->voices.empty());
    s.Frame();
    EXPECT_TRUE(s.device->voices.empty());
    s.source.Play();
    ASSERT_TRUE(s.source.hasVoice());
    s.source.Stop();
    s.source.Play();
    EXPECT_EQ(s.device->voices.size(), 1u);  // the same voice again
    EXPECT_EQ(s.voice().clip, s.source.clip);
}

// The fake voice lists in `plays` the offset of each start, so the last entry tells where the most
// recent Play or SetTime began.
TEST(AudioDevice, PlayPauseStopAndPositionAreMirrored) {
    DeviceScene s;
    s.source.Play();
    test::FakeVoiceState& v = s.voice();
    EXPECT_TRUE(v.playing);
    EXPECT_EQ(v.plays, std::vector<float>{0});

    v.offset = 0.75f;  // the device has got this far
    // The source takes the device's 0.75 as it is; adding the frame's own 0.25 as well would give
    // 1.
    s.Frame();
    EXPECT_FLOAT_EQ(s.source.time(), 0.75f);

    s.source.Pause();
    EXPECT_FALSE(v.playing);
    s.Frame();
    EXPECT_FLOAT_EQ(s.source.time(), 0.75f);
    s.source.Play();  // resumes where it was
    EXPECT_TRUE(v.playing);
    EXPECT_FLOAT_EQ(v.plays.back(), 0.75f);

    s.source.SetTime(1.5f);  // a jump while playing plays on from there
    EXPECT_FLOAT_EQ(v.plays.back(), 1.5f);
    s.source.Play();  // a restart while playing
    EXPECT_FLOAT_EQ(v.plays.back(), 0);

    s.source.Stop();
    EXPECT_FALSE(v.playing);
    EXPECT_FLOAT_EQ(s.source.time(), 0);
    s.source.SetTime(1);  // a stopped source placed first starts there
    s.source.Play();
    EXPECT_FLOAT_EQ(v.plays.back(), 1);
}

// The end is reported by the device, not worked out from the time: the source is still near 0 of
// its 2 s when it stops.
TEST(AudioDevice, DeviceEndOfClipStopsTheSource) {
    DeviceScene s;
    s.source.Play();
    s.voice().ended = true;
    s.Frame();
    EXPECT_FALSE(s.source.isPlaying());
    EXPECT_FLOAT_EQ(s.source.time(), 0);
    EXPECT_FALSE(s.voice().playing);
}

TEST(AudioDevice, PitchVolumeAndLoopAreMirroredEachFrame) {
    struct Case {
        const char* what;
        float pitch, volume;
        bool loop;
        float voicePitch, voiceGain;
        bool voicePlaying;
    };
    const std::vector<Case> cases = {
        {"as set", 1.5f, 0.6f, true, 1.5f, 0.6f, true},
        {"pitch and volume clamped", 10, 2, false, AudioSource::kMaxPitch, 1, true},
        {"volume below zero", 1, -1, false, 1, 0, true},
        // A device plays neither still nor backwards: the voice waits, our clock runs.
        {"pitch 0 holds the voice", 0, 1, false, 1, 1, false},
        {"backwards is silent", -1, 1, true, 1, 1, false},
    };
    // Each case gets a fresh scene, so no setting carries over. The source must still count as
    // playing even where its voice is held.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceScene s;
        s.source.Play();
        s.source.pitch = c.pitch;
        s.source.volume = c.volume;
        s.source.loop = c.loop;
        // Pitch, volume and loop are plain fields set after Play, so it takes a frame to carry
        // them to the voice.
        s.Frame();
        const test::FakeVoiceState& v = s.voice();
        EXPECT_FLOAT_EQ(v.pitch, c.voicePitch);
        EXPECT_FLOAT_EQ(v.gain, c.voiceGain);
        EXPECT_EQ(v.loop, c.loop);
        EXPECT_EQ(v.playing, c.voicePlaying);
        EXPECT_TRUE(s.source.isPlaying());
    }
}

TEST(AudioDevice, VoiceResumesFromOurClockWhenPitchTurnsForward) {
    DeviceScene s;
    s.source.Play();
    s.source.pitch = -1;
    s.source.SetTime(1.5f);
    s.Frame();  // backwards on our clock: 1.25
    EXPECT_FALSE(s.voice().playing);
    EXPECT_FLOAT_EQ(s.source.time(), 1.25f);
    s.source.pitch = 2;
    // The clock steps before the voice starts: 1.25 + 2 x 0.25 = 1.75. Starting the voice first
    // would have replayed from 1.25.
    s.Frame();  // our clock once more (2 x 0.25), then the device takes over from there
    EXPECT_TRUE(s.voice().playing);
    EXPECT_FLOAT_EQ(s.voice().plays.back(), 1.75f);
    EXPECT_FLOAT_EQ(s.voice().pitch, 2);
}

TEST(AudioDevice, InactiveObjectPausesItsVoice) {
    DeviceScene s;
    s.source.Play();
    s.voice().offset = 0.5f;
    s.Frame();
    // Both switches reach the voice at once, without a frame. The frame run while inactive adds
    // nothing, so play resumes at 0.5 and not 0.75.
    s.source.gameObject().SetActive(false);
    EXPECT_FALSE(s.voice().playing);
    s.Frame();
    s.source.gameObject().SetActive(true);
    EXPECT_TRUE(s.voice().playing);
    EXPECT_FLOAT_EQ(s.voice().plays.back(), 0.5f);
}

TEST(AudioDevice, DestroyedSourceFreesItsVoice) {
    DeviceScene s;
    s.source.Play();
    EXPECT_EQ(s.audio.backend().stats().voices, 1);
    s.world.Destroy(s.source.gameObject());
    s.Frame();
    EXPECT_EQ(s.audio.backend().stats().voices, 0);
}

// The clip is swapped while the old one plays; the next Play hands it to the same voice and starts
// from 0.
TEST(AudioDevice, ANewClipGoesToTheVoice) {
    DeviceScene s;
    s.source.Play();
    const auto bell = AudioClip::FromSamples("bell", std::vector<float>(22050, 0.5f), 22050);
    s.source.clip = bell;
    s.source.Play();
    EXPECT_EQ(s.voice().clip, bell);
    EXPECT_TRUE(s.voice().playing);
    EXPECT_FLOAT_EQ(s.voice().plays.back(), 0);
}

TEST(AudioDevice, WithoutSamplesOrVoicesOrDeviceTheSourceKeepsItsOwnTime) {
    {
        SCOPED_TRACE("a clip known only by its length");
        DeviceScene s;
        s.source.clip = AudioClip::Silent("placeholder", 2);
        s.source.Play();
        // A voice is taken even for a clip without samples, but it is never started, so time comes
        // from the source's clock.
        EXPECT_FALSE(s.voice().playing);
        s.Frames(2, kQuarter);
        EXPECT_FLOAT_EQ(s.source.time(), 0.5f);
    }
    {
        SCOPED_TRACE("no voice to spare");
        DeviceScene s;
        s.device->noVoices = true;
        s.source.Play();
        EXPECT_FALSE(s.source.hasVoice());
        s.Frames(2, kQuarter);
        EXPECT_FLOAT_EQ(s.source.time(), 0.5f);
    }
    {
        SCOPED_TRACE("the device has gone");
        DeviceScene s;
        s.source.Play();
        s.voice().offset = 1;
        s.Frame();
        s.device->lost = true;
        s.Frame();  // the voice goes; our clock carries on from the device's place
        EXPECT_FALSE(s.source.hasVoice());
        EXPECT_TRUE(s.audio.silent());
        s.Frame();
        // The device left off at 1. The frame that finds it lost adds nothing and the next adds
        // 0.25, giving 1.25.
        EXPECT_FLOAT_EQ(s.source.time(), 1.25f);
        EXPECT_TRUE(s.source.isPlaying());
    }
}

TEST(AudioDevice, MasterVolumeIsTheDeviceGain) {
    DeviceScene s;
    EXPECT_FLOAT_EQ(s.device->listenerGain, 1);  // no listener: full volume
    {
        AudioListener listener(s.world);
        AudioListener::SetMasterVolume(0.3f);
        EXPECT_FLOAT_EQ(s.device->listenerGain, 0.3f);
        EXPECT_FLOAT_EQ(s.audio.listenerGain(), 0.3f);
        AudioListener::SetMasterVolume(4);
        EXPECT_FLOAT_EQ(s.device->listenerGain, 1);
        listener.SetVolume(0);
        EXPECT_FLOAT_EQ(s.device->listenerGain, 0);
        s.source.volume = 0.5f;
        s.source.Play();
        // The master gain is 0 here, so a voice gain that included it would read 0 instead of 0.5.
        EXPECT_FLOAT_EQ(s.voice().gain, 0.5f);  // not twice scaled
    }
    // A device opened after the listener takes its volume at once.
    test::HeadlessWorld h;
    AudioListener listener(h.world);
    listener.SetVolume(0.25f);
    auto state = std::make_shared<test::FakeDeviceState>();
    AudioDevice audio(h.world, std::make_unique<test::FakeBackend>(state));
    EXPECT_FLOAT_EQ(state->listenerGain, 0.25f);
}

TEST(AudioDevice, AClipMadeToOrderIsMadeAtItsFirstPlayOnADeviceAndSounds) {
    DeviceScene s;
    int made = 0;
    // The counter shows when the recipe runs: not on assignment or in a frame, but inside the
    // first Play.
    s.source.clip = AudioClip::MadeToOrder("bell", 22050, 22050, [&made] {
        ++made;
        return std::vector<float>(22050, 0.5f);
    });
    s.Frame();
    EXPECT_EQ(made, 0);  // given, not yet played
    s.source.Play();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(s.source.hasVoice());
    EXPECT_TRUE(s.voice().playing);
    // Played again, and by a second source: the one clip, made once.
    auto& second = s.world.CreateObject("bell 2").AddComponent<AudioSource>();
    // Both sources share one clip object, so its samples are reused, yet each source takes a voice
    // of its own.
    second.clip = s.source.clip;
    second.Play();
    s.source.Play();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(s.device->voices.size(), 2u);
}

}  // namespace
}  // namespace dm
