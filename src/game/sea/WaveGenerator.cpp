#include "game/sea/WaveGenerator.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "core/Time.h"
#include "game/sea/WaterSurface.h"
#include "game/state/GameManager.h"
#include "math/MathUtil.h"
#include "math/Noise.h"
#include "render/Camera.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/Texture.h"

namespace dm {

namespace {

constexpr int kBaseTextureSize = 1024;  // N at detail level 1
constexpr int kMaxDetailLevel = 2;
constexpr float kObjectHeightScale = 20;
constexpr float kCalmAmplitude = 0.1f;    // waveHeightStart with no storm
constexpr float kStormAmplitude = 49.9f;  // added at full storm, for 50 in all
constexpr float kWaveCalcStorm = 0.1f;    // a storm above this animates even at low quality
constexpr float kMainTiling = 5;          // per size factor
constexpr float kBumpTiling = 10;
constexpr Vec2 kCalmTiling{20, 10};
constexpr float kFarClipLimit = 8500;
constexpr float kFarClipRestart = 250;

// A sampling coordinate to a texel column or row of a `size`-wide texture, wrapping around.
// From 2^30 on a float is a whole number too big for an int: it is first taken modulo the
// size, which fmod does exactly and which keeps its parity, so rounding is unchanged. NaN and
// infinities (a body thrown out of the world) read column 0 rather than overflow.
int TexelCoord(float v, int size) {
    if (!(std::fabs(v) < 1073741824.f)) {
        v = std::fmod(v, static_cast<float>(size));
        if (std::isnan(v)) v = 0;
    }
    const int c = math::nearest(v);
    if ((size & (size - 1)) == 0) return c & (size - 1);
    const int r = c % size;
    return r < 0 ? r + size : r;
}

void SetScale(const Ref<GameObject>& object, const Vec3& s) {
    if (object) object->transform().localScale = s;
}

void SetActive(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// The wave texture: `n` texels square of gradient noise with features `feature` texels
// across.
std::shared_ptr<Texture> MakeWaveTexture(int n, float feature) {
    auto texture = std::make_shared<Texture>(n, n, TextureFormat::RGBA8);
    texture->name = "WaveTexture";
    texture->wrapMode = TextureWrapMode::Repeat;

    // The lattice folds back at the middle of both axes (X(i) = i, then N-1-i), so the texture
    // is mirror-symmetric about both centre lines and tiles without a seam. One quadrant of
    // noise therefore fills all four: a quarter of the evaluations for the same texels.
    const int half = n / 2;
    const std::span<std::uint8_t> texels = texture->data();
    const std::size_t stride = texture->bytesPerTexel();
    const auto put = [&](int col, int row, std::uint8_t red) {
        std::uint8_t* t = &texels[(static_cast<std::size_t>(row) * n + col) * stride];
        t[0] = red;
        t[1] = 0;
        t[2] = 0;
        t[3] = 255;
    };
    const auto quadrant = static_cast<std::size_t>(half);
    std::vector<float> lattice(quadrant);
    for (std::size_t i = 0; i < quadrant; ++i)
        lattice[i] = static_cast<float>(i) / feature;
    std::vector<float> noise(quadrant * quadrant);  // x-major: noise[col * quadrant + row]
    math::PerlinNoiseGrid(lattice, lattice, noise);
    std::vector<std::uint8_t> reds(noise.size());
    for (std::size_t k = 0; k < noise.size(); ++k)
        reds[k] = Texture::ToByte(noise[k]);
    // Written row by row, the texels in the order they lie in memory.
    for (int j = 0; j < half; ++j) {
        for (int i = 0; i < half; ++i) {
            const std::uint8_t red =
                reds[static_cast<std::size_t>(i) * quadrant + static_cast<std::size_t>(j)];
            put(i, j, red);
            put(n - 1 - i, j, red);
        }
    }
    for (int j = 0; j < half; ++j) {
        for (int i = 0; i < half; ++i) {
            const std::uint8_t red =
                reds[static_cast<std::size_t>(i) * quadrant + static_cast<std::size_t>(j)];
            put(i, n - 1 - j, red);
            put(n - 1 - i, n - 1 - j, red);
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace

WaveGenerator* WaveGenerator::instance() {
    return Singleton<WaveGenerator>::instance();
}

void WaveGenerator::Start() {
    if (auto* renderer = GetComponent<MeshRenderer>(); renderer && renderer->sharedMaterial()) {
        waveMaterial = renderer->sharedMaterial();
    }
    if (calmMaterial) calmMaterial->SetFloat(water::kMetallic, 1);

    // Without a game-state object (a sea on its own) the settings are the lowest quality and
    // this sea's own storm strength.
    GameManager* gm = GameManager::instance();
    const std::int32_t quality = gm ? gm->quality : 0;
    SetActive(planesFar, quality > 0 || isMenu);

    if (isMenu) {
        if (waveMaterial) waveMaterial->SetFloat(water::kMetallic, 1);
    } else {
        if (daySwitch) daySwitch->Subscribe(*this, [this](bool isDay) { NightSet(isDay); });
        if (gm) stormForce = gm->stormForce;
        SetActive(waveCamera, quality > 1);
        waveCalc = quality > 0 || stormForce > kWaveCalcStorm;
    }

    const Vec3 r = Random::insideUnitSphere();
    offset = Vec4(r.x, r.y, r.z, 0);
    TextureSet(0);

    if (!waveCalc) {
        waveHeight = kFlatHeight;
        SetScale(waveTransform, {wavePlaneSize, kFlatHeight, wavePlaneSize});
    }
}

void WaveGenerator::Update() {
    Transform& self = transform();
    if (isMenu) {
        WaveBasicSet();
        self.SetPosition({0, -waveHeight, 0});
    } else {
        if (waveCalc) WaveBasicSet();
        // Until the level builder hands over a ship the plane stays where it is, at sea level.
        const Vec3 centre = ship ? ship->transform().position() : self.position();
        self.SetPosition({centre.x, -waveHeight, centre.z});
        if (planesFar) planesFar->transform().SetPosition({centre.x, orifficeH, centre.z});
    }
    if (waveMaterial) {
        water::ScrollSurface(*waveMaterial, waveSpeed, k_speed1, k_speed2, Time::time(),
                             self.position());
    }
}

void WaveGenerator::TextureSet(std::int32_t step) {
    // 64 bits: no step a control can send overflows the sum.
    const std::int64_t d = std::int64_t{detailLevel} + step;
    const float f = d < 1 ? 0.5f : d == 1 ? 1.f : 2.f;
    textureSize = static_cast<std::int32_t>(kBaseTextureSize * f);
    detailLevel = static_cast<std::int32_t>(std::clamp<std::int64_t>(d, 0, kMaxDetailLevel));

    const int n = textureSize;
    wavePlaneSize = static_cast<float>(3 * n);
    kTexPlane = static_cast<float>(n) / static_cast<float>(3 * n);
    transform().localScale = {wavePlaneSize, kObjectHeightScale, wavePlaneSize};

    // A feature size of zero would divide by zero; such a sea gets one-texel features.
    const float feature = k_Perlin > 0 ? k_Perlin : 1.f;
    const int half = n / 2;
    // The texture depends on nothing else, and the game state keeps the last one made.
    GameManager* gm = GameManager::instance();
    GameManager::WaveTexture* kept = gm ? &gm->keptWaveTexture : nullptr;
    if (kept && kept->texture && kept->size == n && kept->feature == feature) {
        waveTexture = kept->texture;
    } else {
        waveTexture = MakeWaveTexture(n, feature);
        if (kept) *kept = {n, feature, waveTexture};
    }
    x = half - 1;
    y = half - 1;

    if (Material* m = waveMaterial.get()) {
        m->SetFloat(water::kScale1, scale.x);
        m->SetFloat(water::kScale2, scale.y);
        m->SetTexture(water::kMainTex1, waveTexture);
        m->SetTextureScale(water::kMainTex, Vec2(kMainTiling * f));
        m->SetTextureScale(water::kBumpMap, Vec2(kBumpTiling * f));
    }
    SetScale(planesFar, Vec3(f));
    if (Material* calm = calmMaterial.get()) {
        calm->SetTextureScale(water::kMainTex, kCalmTiling * f);
        calm->SetTextureScale(water::kBumpMap, kCalmTiling * f);
    }
    WaveChange();
}

void WaveGenerator::WaveChange() {
    // The negated test also calms a NaN storm.
    const float s = stormForce > 0 ? std::min(stormForce, 1.f) : 0.f;
    waveHeightStart = kCalmAmplitude + kStormAmplitude * s;
    if (Material* m = waveMaterial.get()) {
        m->SetFloat(water::kHeight, 0.5f + 0.5f * s);
        m->SetFloat(water::kDeltaColor, stormForce);
    }
    if (!isMenu) {
        isWind = waveHeightStart > kWindHeight;
        SetActive(windSound, isWind);
    }
}

void WaveGenerator::WaveBasicSet() {
    const float k = isMenu ? kMenuWaveFactor : waveFactor ? waveFactor() : 1.f;
    waveHeight = waveHeightStart * k;
    SetScale(waveTransform, {wavePlaneSize, waveHeight, wavePlaneSize});
    offset += speed * Time::deltaTime();
    if (waveMaterial) waveMaterial->SetVector(water::kWaveOffset, offset);
}

float WaveGenerator::WaveHeight(const Vec3& worldPos) const {
    const Texture* texture = waveTexture.get();
    if (!texture) return 0;
    // 32-bit floats throughout, in the order the shader's displacement is meant to match.
    const float n = static_cast<float>(textureSize);
    const float h = static_cast<float>(textureSize / 2);
    const Vec3 base = transform().position();
    const float u = h + (worldPos.x - base.x) * kTexPlane;
    const float v = h + (worldPos.z - base.z) * kTexPlane;
    // Wrapping by the texture's own size keeps every read inside it, even if textureSize
    // was changed without a rebuild.
    const int w = texture->width(), ht = texture->height();
    const int col1 = TexelCoord(offset.x * n + scale.x * u, w);
    const int row1 = TexelCoord(offset.y * n + scale.x * v, ht);
    const int col2 = TexelCoord(offset.z * n + scale.y * u, w);
    const int row2 = TexelCoord(offset.w * n + scale.y * v, ht);
    return waveHeight *
           (texture->GetRedUnchecked(col1, row1) + texture->GetRedUnchecked(col2, row2));
}

void WaveGenerator::StormSliderChange() {
    if (stormSlider) {
        stormForce = stormSlider();
        if (GameManager* gm = GameManager::instance()) gm->stormForce = stormForce;
    }
    WaveChange();
}

void WaveGenerator::WaveCalcChange() {
    waveCalc = !waveCalc;
    if (waveCalc) {
        SetActive(waveCamera, true);
        return;
    }
    // The sampled sea flattens with the drawn one, as at start: otherwise ships would ride
    // the last storm's waves over a plane drawn flat, that storm's height below them.
    waveHeight = kFlatHeight;
    SetScale(waveTransform, {wavePlaneSize, kFlatHeight, wavePlaneSize});
    SetActive(waveCamera, false);
}

void WaveGenerator::MeshChange() {
    // Taken modulo into 0..3 even from a negative editor value, so the index stays in range.
    meshInd = ((meshInd % kPlaneMeshCount) + kPlaneMeshCount + 1) % kPlaneMeshCount;
    if (auto* filter = GetComponent<MeshFilter>()) filter->mesh = planeMeshes[meshInd];
}

void WaveGenerator::CamClipPlane() {
    Camera* camera = Camera::main();
    if (!camera) return;
    camera->farClipPlane *= 2;
    if (camera->farClipPlane > kFarClipLimit) camera->farClipPlane = kFarClipRestart;
}

void WaveGenerator::NightSet(bool isDay) {
    const float metallic = isDay ? 1.f : 0.f;
    if (waveMaterial) waveMaterial->SetFloat(water::kMetallic, metallic);
    if (calmMaterial) calmMaterial->SetFloat(water::kMetallic, metallic);
}

}  // namespace dm
