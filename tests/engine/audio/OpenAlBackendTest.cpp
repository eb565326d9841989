#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/AudioDevice.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "support/HeadlessWorld.h"

// A binary of its own: OpenAL reads its choice of output once per process, at its first use.

namespace dm {
namespace {

constexpr float kQuarter = 0.25f;

std::shared_ptr<const AudioClip> TwoSecondClip() {
    return AudioClip::FromSamples("horn", std::vector<float>(2 * 22050, 0.25f), 22050);
}

// The real device code against OpenAL Soft's own null output: no sound card needed.
TEST(OpenAlBackend, PlaysAClipOnTheNullOutput) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    test::HeadlessWorld h;
    AudioDevice audio(h.world, AudioDeviceOptions{.headless = false, .deviceName = {}});
    unsetenv("ALSOFT_DRIVERS");
    if (audio.silent()) GTEST_SKIP() << "this OpenAL has no null output";
    EXPECT_EQ(audio.backendName(), "openal");

    auto& source = h.world.CreateObject("bell").AddComponent<AudioSource>();
    source.clip = TwoSecondClip();
    source.loop = true;
    source.SetTime(1);
    source.Play();
    ASSERT_TRUE(source.hasVoice());
    EXPECT_EQ(audio.backend().stats().voices, 1);
    EXPECT_EQ(audio.backend().stats().buffers, 1);
    h.Frames(1, kQuarter);
    EXPECT_TRUE(source.isPlaying());
    // The position is the device's now, and it started where it was put.
    EXPECT_GE(source.time(), 1.f);
    EXPECT_LE(source.time(), 2.f);
    source.Pause();
    const float held = source.time();
    h.Frames(1, kQuarter);
    EXPECT_FLOAT_EQ(source.time(), held);
    AudioListener listener(h.world);
    listener.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.listenerGain(), 0.5f);
    // A clip with samples that does not loop, played from its end, is over at once.
    source.loop = false;
    source.SetTime(2);
    source.Play();
    h.Frames(1, kQuarter);
    EXPECT_FALSE(source.isPlaying());
    // The voice goes with its source, the clip's copy on the device with the clip.
    h.world.Destroy(source.gameObject());
    h.Frames(1, kQuarter);
    EXPECT_EQ(audio.backend().stats().voices, 0);
    EXPECT_EQ(audio.backend().stats().buffers, 0);
}

}  // namespace
}  // namespace dm
