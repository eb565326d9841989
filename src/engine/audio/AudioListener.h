#pragma once
// The listener's master volume, which scales every source. It is a service of one world, made
// and owned by the platform (or a test); the settings and the pause screen reach the live
// world's through the static helpers. A world without a listener plays at full volume and
// ignores volume changes. With a sound device in the world, the volume is the device's gain.

namespace dm {

class World;

class AudioListener {
public:
    explicit AudioListener(World& world);
    ~AudioListener();
    AudioListener(const AudioListener&) = delete;
    AudioListener& operator=(const AudioListener&) = delete;

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1

    static float MasterVolume();           // of the live world
    static void SetMasterVolume(float v);  // of the live world

private:
    void ApplyToDevice() const;  // the master volume is the sound device's gain

    World& world_;
    float volume_ = 1;
};

}  // namespace dm
