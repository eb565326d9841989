#include "game/levelgen/ProcIsland.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/state/DaySwitchSource.h"
#include "math/Mesh.h"
#include "math/MeshBuilder.h"
#include "math/Noise.h"
#include "physics/MeshCollider.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

namespace dm {

namespace {
constexpr float kOffsetRange = 100;    // the noise offsets are drawn in [0, 100]
constexpr float kOffsetNudge = 0.01f;  // keeps an offset of 0 off the noise lattice
constexpr float kSeaFloorDrop = 10;    // metres the sea floor starts below the grid's size
constexpr float kSeaFloorSlope = 2;    // metres it falls per grid cell from the centre
}  // namespace

void ProcIsland::Start() {
    matNum = Random::Range(0, kMaterialChoices);
    SetLandMaterial(matNum);
    DaySwitchSource* days = world().Service<DaySwitchSource>();
    if (days) days->DaySwitch().Subscribe(*this, [this](bool isDay) { FlashesSet(isDay); });

    Generate();

    // An island placed after dusk has missed the crossing: take up the night at once.
    if (days && !days->IsDay()) FlashesSet(false);
}

void ProcIsland::Generate() {
    count = 0;
    minY = 1;
    const int s = std::max(m_SegmentCount, 0);
    const int half = s / 2;
    const int passes = std::max(interNum, 0);
    const auto side = static_cast<std::size_t>(s + 1);
    heights.assign(side, std::vector<float>(side, 0.f));
    perlin_Offset = Random::Range(0.f, kOffsetRange) + kOffsetNudge;
    r_Offset = Random::Range(0.f, kOffsetRange) + kOffsetNudge;
    MeshBuilder meshBuilder;

    const float fs = static_cast<float>(s);
    const float uvScale = s > 0 ? 1.f / fs : 0.f;
    for (int p = 0; p <= passes; ++p) {
        const bool smoothing = p > 0 && p < passes;
        const bool meshing = p == passes;
        // Grid index a runs over every row, so an odd grid keeps its last row too; for an
        // even grid the rows are exactly -S/2 to S/2.
        for (int a = 0; a <= s; ++a) {
            const int r = a - half;
            auto& row = heights[static_cast<std::size_t>(a)];
            for (int b = 0; b <= s; ++b) {
                const int c = b - half;
                const float fr = static_cast<float>(r), fc = static_cast<float>(c);
                float& h = row[static_cast<std::size_t>(b)];
                if (p == 0) {
                    // Outline first: a radius from noise round the centre, then the relief.
                    const float theta = std::atan2(fc, fr);
                    const float radius = math::PerlinNoise(r_Offset + theta * r_Perlin, 0);
                    const float reach = radius * fs * 0.5f;
                    h = reach * reach > fr * fr + fc * fc
                            ? math::PerlinNoise(fr / k_Perlin + perlin_Offset, fc / k_Perlin + fs) *
                                  m_Height
                            : 0.f;
                } else if (smoothing && a > 0 && a < s && b > 0 && b < s) {
                    // In place, row by row: a smoothed point feeds the ones after it.
                    const auto up = static_cast<std::size_t>(a - 1),
                               down = static_cast<std::size_t>(a + 1);
                    const auto left = static_cast<std::size_t>(b - 1),
                               right = static_cast<std::size_t>(b + 1);
                    h = 0.25f * (heights[up][left] + heights[up][right] + heights[down][left] +
                                 heights[down][right]);
                }
                if (!meshing) continue;
                y = h;
                if (y < minY) y = SeaFloor(fr, fc);
                BuildQuadForGrid(meshBuilder, {m_Width * fc, y, m_Length * fr},
                                 {fc * uvScale, fr * uvScale}, a > 0 && b > 0, s + 1);
            }
        }
    }

    // The land is drawn finer than it collides: the grid's triangles are what ships ground on
    // and what the navigation charts round, at a sixteenth of the cost of the drawn ones.
    MeshBuilder drawn;
    if (coastDetail > 1) BuildDetailedLand(drawn);
    std::shared_ptr<Mesh> mesh = (coastDetail > 1 ? drawn : meshBuilder).CreateMesh();
    mesh->RecalculateNormals();
    if (auto* filter = GetComponent<MeshFilter>()) filter->mesh = mesh;
    if (auto* collider = GetComponent<MeshCollider>()) {
        std::vector<std::uint32_t> indices(meshBuilder.indices.begin(), meshBuilder.indices.end());
        collider->SetMesh(meshBuilder.vertices, std::move(indices));
    }
}

float ProcIsland::SeaFloor(float r, float c) const {
    return static_cast<float>(std::max(m_SegmentCount, 0)) -
           kSeaFloorSlope * std::sqrt(r * r + c * c) - kSeaFloorDrop;
}

void ProcIsland::BuildQuadForGrid(MeshBuilder& meshBuilder, const Vec3& position, const Vec2& uv,
                                  bool buildTriangles, int vertsPerRow) {
    meshBuilder.vertices.push_back(position);
    meshBuilder.uvs.push_back(uv);
    if (!buildTriangles) return;
    // This vertex closes the cell whose other corners are the one before it and the two
    // a row back.
    const auto n = static_cast<std::int32_t>(meshBuilder.vertices.size());
    const std::int32_t k = n - vertsPerRow - 1;
    meshBuilder.AddTriangle(n - 1, k, n - 2);
    meshBuilder.AddTriangle(k, k - 1, n - 2);
}

void ProcIsland::FlashesSet(bool isDay) {
    SetLandMaterial(isDay ? matNum : kMaterialChoices + matNum);
    if (isDay) {
        StopFlashes();
        for (const Ref<GameObject>& body : markBase) {
            if (GameObject* o = body.get()) o->SetActive(true);
        }
        for (int i = 0; i < kMarks; ++i)
            SetFlash(i, false);
        return;
    }
    for (int i = 0; i < kMarks; ++i)
        SetFlash(i, true);
    // A second night without a day between must not run the rhythms twice over.
    StopFlashes();
    flashRoutines_[0] = StartRoutine(NorthFlash());
    flashRoutines_[1] = StartRoutine(AllFlash(1, 3));
    flashRoutines_[2] = StartRoutine(AllFlash(2, kLongFlashGroup));
    flashRoutines_[3] = StartRoutine(AllFlash(3, 9));
    for (const Ref<GameObject>& body : markBase) {
        if (GameObject* o = body.get()) o->SetActive(false);
    }
}

Routine ProcIsland::NorthFlash() {
    while (true) {
        Toggle(0);
        co_await seconds(kFlashSeconds);
    }
}

Routine ProcIsland::AllFlash(int ind, int num) {
    while (true) {
        for (int i = 0; i < 2 * num; ++i) {
            Toggle(ind);
            co_await seconds(kFlashSeconds);
        }
        if (num == kLongFlashGroup) {
            SetFlash(ind, true);
            co_await seconds(kLongFlashSeconds);
            SetFlash(ind, false);
        }
        co_await seconds(kGroupPauseSeconds);
    }
}

void ProcIsland::Toggle(int ind) {
    if (GameObject* o = flash[static_cast<std::size_t>(ind)].get()) o->SetActive(!o->activeSelf());
}

void ProcIsland::SetFlash(int ind, bool on) {
    if (GameObject* o = flash[static_cast<std::size_t>(ind)].get()) o->SetActive(on);
}

void ProcIsland::StopFlashes() {
    for (RoutineHandle& h : flashRoutines_)
        StopRoutine(h);
}

void ProcIsland::SetLandMaterial(int index) {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer || index < 0 || static_cast<std::size_t>(index) >= materials.size()) return;
    if (const MaterialRef& m = materials[static_cast<std::size_t>(index)])
        renderer->SetSharedMaterial(m);
}

}  // namespace dm
