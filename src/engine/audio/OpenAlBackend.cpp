#include "audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
#define ALC_CONNECTED 0x313  // ALC_EXT_disconnect's query; the browser's OpenAL lacks the header
#endif

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "core/Log.h"

namespace dm::audio {

namespace {

// A broken driver can fail every call of every frame; the first few say enough.
constexpr int kMaxReportedErrors = 8;

// The opened device and its context. Voices and clip copies hold it as well as the backend, so
// it closes after the last of them, whichever order the game lets go of things in.
struct AlDevice {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool canTellDisconnect = false;
    bool lost = false;
    int voices = 0;
    int buffers = 0;
    int errorsReported = 0;

    AlDevice() = default;
    AlDevice(const AlDevice&) = delete;
    AlDevice& operator=(const AlDevice&) = delete;
    ~AlDevice() {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    // Calls go to whichever context is current; a second device must not receive ours.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Whether the calls since the last check went through.
    bool Check(const char* what) {
        const ALenum error = alGetError();
        if (error == AL_NO_ERROR) return true;
        if (errorsReported < kMaxReportedErrors) {
            char line[160];
            std::snprintf(
                line, sizeof line, "audio: %s failed (OpenAL error 0x%x)%s", what,
                static_cast<unsigned>(error),
                ++errorsReported == kMaxReportedErrors ? "; further errors not shown" : "");
            Log::Error(line);
        }
        return false;
    }
};

class AlBuffer final : public ClipBuffer {
public:
    AlBuffer(std::shared_ptr<AlDevice> device, ALuint id, float length)
        : ClipBuffer(device.get()), device_(std::move(device)), id_(id), length_(length) {
        ++device_->buffers;
    }
    ~AlBuffer() override {
        device_->MakeCurrent();
        alDeleteBuffers(1, &id_);
        device_->Check("freeing a clip");
        --device_->buffers;
    }

    ALuint id() const { return id_; }
    float length() const { return length_; }

private:
    std::shared_ptr<AlDevice> device_;
    ALuint id_;
    float length_;
};

std::int16_t ToPcm16(float s) {
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
}

// 16-bit samples in a format the device takes: mono and stereo as they are, anything wider
// mixed down to mono (no sound of the game needs more).
std::vector<std::int16_t> Pcm16(const AudioClip& clip, ALenum& format) {
    const auto channels = static_cast<std::size_t>(std::max(clip.channels, 1));
    const std::vector<float>& samples = clip.samples();
    std::vector<std::int16_t> pcm;
    if (channels <= 2) {
        format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        pcm.reserve(samples.size() / channels * channels);
        for (std::size_t i = 0; i + channels <= samples.size(); i += channels) {
            for (std::size_t c = 0; c < channels; ++c)
                pcm.push_back(ToPcm16(samples[i + c]));
        }
        return pcm;
    }
    format = AL_FORMAT_MONO16;
    pcm.reserve(samples.size() / channels);
    for (std::size_t i = 0; i + channels <= samples.size(); i += channels) {
        float sum = 0;
        for (std::size_t c = 0; c < channels; ++c)
            sum += samples[i + c];
        pcm.push_back(ToPcm16(sum / static_cast<float>(channels)));
    }
    return pcm;
}

// The clip's copy on this device: uploaded on its first play here, then kept by the clip. A
// clip made to order makes its samples here, on the game's thread, the first time any device
// wants them.
std::shared_ptr<const AlBuffer> BufferFor(const std::shared_ptr<AlDevice>& device,
                                          const AudioClip& clip) {
    auto& slot = clip.deviceCopy.buffer;
    if (slot && slot->owner() == device.get())
        return std::static_pointer_cast<const AlBuffer>(slot);
    if (clip.sampleRate <= 0 || clip.samples().empty()) return nullptr;

    ALenum format = AL_FORMAT_MONO16;
    const std::vector<std::int16_t> pcm = Pcm16(clip, format);
    if (pcm.empty()) return nullptr;
    device->MakeCurrent();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (!device->Check("making a clip buffer")) return nullptr;
    alBufferData(id, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof pcm[0]),
                 clip.sampleRate);
    if (!device->Check(("uploading the clip " + clip.name).c_str())) {
        alDeleteBuffers(1, &id);
        alGetError();
        return nullptr;
    }
    auto buffer = std::make_shared<AlBuffer>(device, id, clip.length);
    slot = buffer;
    return buffer;
}

// Our frame is left-handed, OpenAL's right-handed: the same x and y, z the other way.
void ToAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

class AlVoice final : public Voice {
public:
    AlVoice(std::shared_ptr<AlDevice> device, ALuint id) : device_(std::move(device)), id_(id) {
        ++device_->voices;
        ApplyPlacement();
    }
    ~AlVoice() override {
        device_->MakeCurrent();
        alSourceStop(id_);
        alSourcei(id_, AL_BUFFER, 0);
        alDeleteSources(1, &id_);
        device_->Check("freeing a voice");
        --device_->voices;  // and only now may the buffer it held go
    }

    bool SetClip(const std::shared_ptr<const AudioClip>& clip) override {
        device_->MakeCurrent();
        alSourceStop(id_);
        alSourcei(id_, AL_BUFFER, 0);
        buffer_.reset();
        ended_ = false;
        if (!clip) return false;
        buffer_ = BufferFor(device_, *clip);
        if (!buffer_) return false;
        alSourcei(id_, AL_BUFFER, static_cast<ALint>(buffer_->id()));
        if (!device_->Check("giving a voice its clip")) buffer_.reset();
        return buffer_ != nullptr;
    }

    void SetGain(float gain) override {
        if (gain == gain_) return;
        gain_ = gain;
        device_->MakeCurrent();
        alSourcef(id_, AL_GAIN, gain);
    }

    void SetPitch(float pitch) override {
        if (pitch == pitch_ || pitch <= 0) return;
        pitch_ = pitch;
        device_->MakeCurrent();
        alSourcef(id_, AL_PITCH, pitch);
    }

    void SetLoop(bool loop) override {
        if (loop == loop_) return;
        loop_ = loop;
        device_->MakeCurrent();
        alSourcei(id_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    void SetPlacement(const std::optional<Placement>& placement) override {
        if (placement == placement_) return;
        placement_ = placement;
        ApplyPlacement();
    }

    void Play(float fromSeconds) override {
        if (!buffer_) return;
        device_->MakeCurrent();
        // Rewound first: a play on a playing source would start it over from the beginning,
        // ignoring the position just set. (Rewound rather than stopped: the browser's OpenAL
        // refuses to seek a stopped source.)
        alSourceRewind(id_);
        const float length = buffer_->length();
        float from = std::max(fromSeconds, 0.f);
        if (from >= length) {
            ended_ = !loop_;
            if (ended_) return;
            from = std::fmod(from, length);
        }
        ended_ = false;
        alSourcef(id_, AL_SEC_OFFSET, from);
        alSourcePlay(id_);
        device_->Check("starting a sound");
    }

    void Pause() override {
        device_->MakeCurrent();
        alSourcePause(id_);
    }

    bool Sounding() const override {
        if (ended_ || !buffer_) return false;
        device_->MakeCurrent();
        ALint state = AL_STOPPED;
        alGetSourcei(id_, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    float Offset() const override {
        device_->MakeCurrent();
        ALfloat seconds = 0;
        alGetSourcef(id_, AL_SEC_OFFSET, &seconds);
        return seconds;
    }

    bool Lost() const override { return device_->lost; }

private:
    void ApplyPlacement() {
        device_->MakeCurrent();
        ALfloat at[3] = {0, 0, 0};
        if (placement_) ToAl(placement_->position, at);
        alSourcei(id_, AL_SOURCE_RELATIVE, placement_ ? AL_FALSE : AL_TRUE);
        alSourcefv(id_, AL_POSITION, at);
        if (placement_) {
            alSourcef(id_, AL_REFERENCE_DISTANCE, std::max(placement_->minDistance, 0.01f));
            alSourcef(id_, AL_MAX_DISTANCE, std::max(placement_->maxDistance, 0.01f));
        }
    }

    std::shared_ptr<AlDevice> device_;
    ALuint id_;
    std::shared_ptr<const AlBuffer> buffer_;  // held while attached: AL will not free it then
    float gain_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool ended_ = false;
    std::optional<Placement> placement_;
};

class OpenAlBackend final : public Backend {
public:
    explicit OpenAlBackend(std::shared_ptr<AlDevice> device) : device_(std::move(device)) {}

    std::string_view name() const override { return "openal"; }
    bool silent() const override { return false; }

    std::unique_ptr<Voice> CreateVoice() override {
        if (device_->lost) return nullptr;
        device_->MakeCurrent();
        ALuint id = 0;
        alGenSources(1, &id);
        if (!device_->Check("making a voice (the device may have none to spare)")) return nullptr;
        return std::make_unique<AlVoice>(device_, id);
    }

    void SetListenerGain(float gain) override {
        device_->MakeCurrent();
        alListenerf(AL_GAIN, gain);
    }

    void SetListenerPose(const Vec3& position, const Vec3& forward, const Vec3& up) override {
        device_->MakeCurrent();
        ALfloat at[3];
        ToAl(position, at);
        ALfloat orientation[6];
        ToAl(forward, orientation);
        ToAl(up, orientation + 3);
        alListenerfv(AL_POSITION, at);
        alListenerfv(AL_ORIENTATION, orientation);
    }

    bool Poll() override {
        if (device_->lost || !device_->canTellDisconnect) return !device_->lost;
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device_->device, ALC_CONNECTED, 1, &connected);
        if (connected == ALC_FALSE) {
            device_->lost = true;
            Log::Info("audio: the sound device has gone; sounds play on silently");
        }
        return !device_->lost;
    }

    BackendStats stats() const override { return {device_->voices, device_->buffers}; }

private:
    std::shared_ptr<AlDevice> device_;
};

#ifndef __EMSCRIPTEN__
// ALSA's complaints, dropped.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// On a machine without a sound card the sound libraries print their own complaints, a dozen
// lines; the game says it once in its own words instead. A player who asks OpenAL for its log
// (ALSOFT_LOGLEVEL) still gets it. ALSA is reached at run time, as OpenAL itself reaches it,
// so nothing here depends on it where another sound system plays.
void QuietTheSoundLibraries() {
#ifndef __EMSCRIPTEN__  // the browser's sound has no library of its own to quieten
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void* const alsa = dlopen("libasound.so.2", RTLD_LAZY);  // kept for the handler
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaMessage);
    }
#endif
}

}  // namespace

std::unique_ptr<Backend> OpenOpenAl(const std::string& deviceName, std::string& whyNot) {
    QuietTheSoundLibraries();
    ALCdevice* opened = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!opened) {
        whyNot = deviceName.empty() ? "no sound device could be opened"
                                    : "no sound device is called \"" + deviceName + "\"";
        return nullptr;
    }
    auto device = std::make_shared<AlDevice>();
    device->device = opened;
    device->context = alcCreateContext(opened, nullptr);
    if (!device->context || alcMakeContextCurrent(device->context) == ALC_FALSE) {
        char line[96];
        std::snprintf(line, sizeof line, "the sound device would not start (ALC error 0x%x)",
                      static_cast<unsigned>(alcGetError(opened)));
        whyNot = line;
        return nullptr;
    }
    device->canTellDisconnect = alcIsExtensionPresent(opened, "ALC_EXT_disconnect") == ALC_TRUE;
    alGetError();  // start with a clean slate
    return std::make_unique<OpenAlBackend>(std::move(device));
}

}  // namespace dm::audio
