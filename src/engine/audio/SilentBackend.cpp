#include "audio/AudioBackend.h"

namespace dm::audio {

namespace {

// Sources on it keep time by their own clock, which is exactly what a device would do with
// them, so there is nothing here to mirror.
class SilentBackend final : public Backend {
public:
    std::string_view name() const override { return "silent"; }
    bool silent() const override { return true; }
    std::unique_ptr<Voice> CreateVoice() override { return nullptr; }
    void SetListenerGain(float) override {}
    void SetListenerPose(const Vec3&, const Vec3&, const Vec3&) override {}
    bool Poll() override { return true; }
    BackendStats stats() const override { return {}; }
};

}  // namespace

std::unique_ptr<Backend> MakeSilentBackend() {
    return std::make_unique<SilentBackend>();
}

}  // namespace dm::audio
