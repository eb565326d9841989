// The generated island: its grid, its smoothing and sea floor, the collider it is given, and
// the four lights' rhythms as day and night come and go.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/levelgen/ProcIsland.h"
#include "game/state/DaySwitchSource.h"
#include "math/Mesh.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsWorld.h"
#include "render/Material.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "support/HeadlessWorld.h"

namespace dm::test {
namespace {

// The day cycle as the island hears it, switched by hand.
struct Days : DaySwitchSource {
    Notification<bool> list;
    bool day = true;
    Notification<bool>& DaySwitch() override { return list; }
    bool IsDay() const override { return day; }
    Routine SmokeColorChange(bool, std::vector<Ref<ParticleSystem>>) override { co_return; }
    void Switch(bool isDay) {
        day = isDay;
        list.Raise(isDay);
    }
};

struct Grid {
    int s = 10;
    float width = 1, length = 1;
    int interNum = 0;
    float height = 30;
    int detail = 1;
};

struct IslandScene {
    // Frames of 1/64 s: a whole number of them makes every half second, so the lights'
    // waits fall on frame boundaries.
    static constexpr float kFrame = 1.f / 64;

    HeadlessWorld h;
    PhysicsWorld physics{h.world};
    Days days;
    ProcIsland* island = nullptr;
    std::vector<MaterialRef> materials;
    std::array<GameObject*, ProcIsland::kMarks> lights{};
    std::array<GameObject*, ProcIsland::kMarks> bodies{};

    IslandScene() { h.world.ProvideService<DaySwitchSource>(&days); }

    ProcIsland& Build(const Grid& g, unsigned seed = 5) {
        Random::InitState(seed);
        GameObject& land = h.world.CreateObject("Island");
        land.AddComponent<MeshFilter>();
        land.AddComponent<MeshRenderer>();
        land.AddComponent<MeshCollider>();
        island = &land.AddComponent<ProcIsland>();
        island->m_SegmentCount = g.s;
        island->m_Width = g.width;
        island->m_Length = g.length;
        island->interNum = g.interNum;
        island->coastDetail = g.detail;
        island->m_Height = g.height;
        island->k_Perlin = 3.3f;
        island->r_Perlin = 0.7f;
        for (int i = 0; i < 6; ++i)
            materials.push_back(std::make_shared<Material>("Land" + std::to_string(i)));
        island->materials = materials;
        for (int i = 0; i < ProcIsland::kMarks; ++i) {
            GameObject& mark = h.world.CreateObject("Mark", &land.transform());
            bodies[static_cast<std::size_t>(i)] =
                &h.world.CreateObject("DayBody", &mark.transform());
            lights[static_cast<std::size_t>(i)] = &h.world.CreateObject("Flash", &mark.transform());
            lights[static_cast<std::size_t>(i)]->SetActive(false);
            island->flash[static_cast<std::size_t>(i)] = lights[static_cast<std::size_t>(i)];
            island->markBase.emplace_back(bodies[static_cast<std::size_t>(i)]);
        }
        h.Frames(1, kFrame);
        return *island;
    }

    const Mesh& mesh() const { return *island->GetComponent<MeshFilter>()->mesh; }
    MaterialRef landMaterial() const {
        return island->GetComponent<MeshRenderer>()->sharedMaterial();
    }
    std::array<bool, 4> Lit() const {
        return {lights[0]->activeSelf(), lights[1]->activeSelf(), lights[2]->activeSelf(),
                lights[3]->activeSelf()};
    }
};

// A triangle seen from above: its normal by the mesh's clockwise-from-the-front winding.
Vec3 FaceNormal(const Mesh& m, std::size_t t) {
    const auto& v = m.vertices();
    const auto& i = m.triangles();
    const Vec3 a = v[static_cast<std::size_t>(i[3 * t])],
               b = v[static_cast<std::size_t>(i[3 * t + 1])],
               c = v[static_cast<std::size_t>(i[3 * t + 2])];
    return glm::cross(b - a, c - a);
}

TEST(ProcIsland, GridHasOneVertexPerPointAndTwoUpwardTrianglesPerCell) {
    struct Case {
        Grid grid;
        float minX, maxX, minZ, maxZ;
    };
    const Case cases[] = {
        {{10, 1, 1, 0}, -5, 5, -5, 5},      // the plain grid: 121 vertices, 200 triangles
        {{10, 2, 3, 2}, -10, 10, -15, 15},  // spacing scales x by columns and z by rows
        {{20, 20, 20, 3}, -200, 200, -200, 200},
        {{11, 1, 1, 1}, -5, 6, -5, 6},  // an odd grid still closes its last row
    };
    for (const Case& k : cases) {
        IslandScene scene;
        scene.Build(k.grid);
        const Mesh& m = scene.mesh();
        const auto points = static_cast<std::size_t>((k.grid.s + 1) * (k.grid.s + 1));
        SCOPED_TRACE(k.grid.s);
        ASSERT_EQ(m.vertexCount(), points);
        ASSERT_EQ(m.triangleCount(), static_cast<std::size_t>(2 * k.grid.s * k.grid.s));
        EXPECT_FLOAT_EQ(m.bounds().min().x, k.minX);
        EXPECT_FLOAT_EQ(m.bounds().max().x, k.maxX);
        EXPECT_FLOAT_EQ(m.bounds().min().z, k.minZ);
        EXPECT_FLOAT_EQ(m.bounds().max().z, k.maxZ);
        for (std::size_t t = 0; t < m.triangleCount(); ++t) {
            // Each covers half a cell, facing up: twice its plan area is one cell's.
            ASSERT_NEAR(FaceNormal(m, t).y, k.grid.width * k.grid.length, 1e-3f)
                << "triangle " << t;
        }
        EXPECT_EQ(m.normals().size(), points);
        EXPECT_EQ(scene.island->heights.size(), static_cast<std::size_t>(k.grid.s + 1));
    }
}

TEST(ProcIsland, LowPointsTakeTheSeaFloorAndTheRestKeepTheField) {
    IslandScene scene;
    const Grid g{20, 4, 4, 3, 30};
    scene.Build(g);
    const Mesh& m = scene.mesh();
    const int half = g.s / 2;
    int land = 0, lowInside = 0;
    for (int a = 0; a <= g.s; ++a) {
        for (int b = 0; b <= g.s; ++b) {
            const float field =
                scene.island->heights[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
            const Vec3 v = m.vertices()[static_cast<std::size_t>(a * (g.s + 1) + b)];
            const float r = static_cast<float>(a - half), c = static_cast<float>(b - half);
            ASSERT_FLOAT_EQ(v.x, 4 * c);
            ASSERT_FLOAT_EQ(v.z, 4 * r);
            if (field >= 1) {
                ++land;
                EXPECT_FLOAT_EQ(v.y, field);
            } else {
                // Smoothed below 1 but raised by the noise: inside the outline, yet sea floor.
                if (field > 0) ++lowInside;
                EXPECT_FLOAT_EQ(v.y, 20 - 2 * std::sqrt(r * r + c * c) - 10);
            }
        }
    }
    EXPECT_GT(land, 0);
    EXPECT_GT(lowInside, 0);
    // The corners lie outside any outline: sea floor at S - 2 × √(2 × (S/2)²) - 10.
    EXPECT_FLOAT_EQ(scene.island->heights[0][0], 0);
    EXPECT_NEAR(m.vertices().front().y, 10 - 2 * std::sqrt(200.f), 1e-4f);
}

// The field and the drawn vertices of one island, built in a world of its own.
struct Generated {
    std::vector<std::vector<float>> heights;
    std::vector<Vec3> vertices;
};
Generated Generate(const Grid& g) {
    IslandScene scene;
    scene.Build(g);
    return {scene.island->heights, scene.mesh().vertices()};
}

TEST(ProcIsland, SmoothingPassesLeaveTheBorderAndWorkInPlace) {
    const Generated raw = Generate({20, 1, 1, 0, 30});
    const Generated oneMeshingPass = Generate({20, 1, 1, 1, 30});  // raise, then mesh: no smoothing
    const Generated onceSmoothed = Generate({20, 1, 1, 2, 30});
    const Generated smoothed = Generate({20, 1, 1, 5, 30});
    const auto& f0 = raw.heights;
    EXPECT_EQ(oneMeshingPass.heights, f0);
    EXPECT_EQ(oneMeshingPass.vertices, raw.vertices);

    const auto& f = smoothed.heights;
    bool interiorChanged = false;
    for (std::size_t a = 0; a <= 20; ++a) {
        for (std::size_t b = 0; b <= 20; ++b) {
            const bool border = a == 0 || b == 0 || a == 20 || b == 20;
            if (border) {
                EXPECT_EQ(f[a][b], f0[a][b]) << a << "," << b;
            } else if (f[a][b] != f0[a][b]) {
                interiorChanged = true;
            }
        }
    }
    EXPECT_TRUE(interiorChanged);

    // One pass, row by row: the centre takes the two diagonals above it already smoothed and
    // the two below it as they were raised.
    const auto& f1 = onceSmoothed.heights;
    const std::size_t m = 10;
    ASSERT_GT(f0[m][m], 1);
    ASSERT_NE(f1[m - 1][m - 1], f0[m - 1][m - 1]);  // the row above has moved already
    EXPECT_FLOAT_EQ(f1[m][m], 0.25f * (f1[m - 1][m - 1] + f1[m - 1][m + 1] + f0[m + 1][m - 1] +
                                       f0[m + 1][m + 1]));
}

TEST(ProcIsland, ColliderHoldsTheLandAsDrawn) {
    IslandScene scene;
    scene.Build({20, 10, 10, 3, 30});
    const auto* collider = scene.island->GetComponent<MeshCollider>();
    ASSERT_EQ(collider->vertices(), scene.mesh().vertices());
    ASSERT_EQ(collider->indices().size(), scene.mesh().triangles().size());
    scene.h.Frames(2, IslandScene::kFrame);  // the shape is taken up at the next physics step
    // The centre of the grid is a vertex: a ray straight down meets the ground at its height.
    const float centre = scene.mesh().vertices()[10 * 21 + 10].y;
    const auto hit = scene.physics.Raycast({0.1f, 200, 0.1f}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, centre, 0.5f);
}

// The largest height step between two neighbouring vertices of a square grid mesh.
float LargestStep(const std::vector<Vec3>& v, int perRow) {
    float step = 0;
    for (int a = 0; a < perRow; ++a) {
        for (int b = 0; b < perRow; ++b) {
            const float y = v[static_cast<std::size_t>(a * perRow + b)].y;
            if (b + 1 < perRow)
                step =
                    std::max(step, std::abs(v[static_cast<std::size_t>(a * perRow + b + 1)].y - y));
            if (a + 1 < perRow)
                step = std::max(step,
                                std::abs(v[static_cast<std::size_t>((a + 1) * perRow + b)].y - y));
        }
    }
    return step;
}

TEST(ProcIsland, DetailedCoastIsDrawnOnAFinerGridAndCollidesAsTheGrid) {
    const Grid plain{20, 20, 20, 3, 40};
    Grid fine = plain;
    fine.detail = 4;
    IslandScene coarse, detailed;
    coarse.Build(plain);
    detailed.Build(fine);
    const Mesh& m = detailed.mesh();
    ASSERT_EQ(m.vertexCount(), 81u * 81u);
    ASSERT_EQ(m.triangleCount(), 2u * 80u * 80u);
    // The same square, the same field: only the drawing is finer.
    EXPECT_FLOAT_EQ(m.bounds().min().x, -200);
    EXPECT_FLOAT_EQ(m.bounds().max().z, 200);
    EXPECT_EQ(detailed.island->heights, coarse.island->heights);
    for (std::size_t t = 0; t < m.triangleCount(); t += 97)
        ASSERT_NEAR(FaceNormal(m, t).y, 25.f, 1e-2f) << "triangle " << t;  // facing up, 5 m cells
    // Ships ground on, and the navigation charts round, the same land as without the detail.
    const auto* collider = detailed.island->GetComponent<MeshCollider>();
    const auto* plainCollider = coarse.island->GetComponent<MeshCollider>();
    EXPECT_EQ(collider->vertices(), plainCollider->vertices());
    EXPECT_EQ(collider->indices(), plainCollider->indices());
    EXPECT_EQ(collider->vertices(), coarse.mesh().vertices());

    // No cliff where the land meets the sea floor: at a quarter of the spacing the steps are
    // well under half the plain grid's, so the shore is a slope, not a step along the cells.
    const float plainStep = LargestStep(coarse.mesh().vertices(), 21);
    const float fineStep = LargestStep(m.vertices(), 81);
    EXPECT_LT(fineStep, 0.5f * plainStep) << plainStep;

    // The land keeps its extent: a grid point of the field's land, or of open water, whose
    // whole neighbourhood is the same stays on its side of the waterline (1, where the level
    // floats an island).
    const auto& f = coarse.island->heights;
    int land = 0, water = 0;
    for (std::size_t a = 1; a < 20; ++a) {
        for (std::size_t b = 1; b < 20; ++b) {
            float low = f[a][b], high = f[a][b];
            for (std::size_t i = a - 1; i <= a + 1; ++i) {
                for (std::size_t j = b - 1; j <= b + 1; ++j) {
                    low = std::min(low, f[i][j]);
                    high = std::max(high, f[i][j]);
                }
            }
            const float was = coarse.mesh().vertices()[a * 21 + b].y;
            const float now = m.vertices()[4 * a * 81 + 4 * b].y;
            if (low >= 4) {
                ++land;
                EXPECT_GE(now, 1) << a << "," << b;
            } else if (high == 0 && was < 0) {
                ++water;
                EXPECT_FLOAT_EQ(now, was) << a << "," << b;  // the sea floor as before
            }
        }
    }
    EXPECT_GT(land, 10);
    EXPECT_GT(water, 10);
}

TEST(ProcIsland, NightFlashesTheFourRhythmsAndDayPutsThemOut) {
    IslandScene scene;
    ProcIsland& island = scene.Build({10, 1, 1, 0});
    const MaterialRef dayLand = scene.landMaterial();
    int chosen = -1;
    for (int i = 0; i < 3; ++i) {
        if (scene.materials[static_cast<std::size_t>(i)] == dayLand) chosen = i;
    }
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(island.matNum, chosen);
    EXPECT_EQ(scene.Lit(), (std::array<bool, 4>{false, false, false, false}));

    scene.days.Switch(false);
    EXPECT_EQ(scene.landMaterial(), scene.materials[static_cast<std::size_t>(3 + chosen)]);
    for (GameObject* body : scene.bodies)
        EXPECT_FALSE(body->activeSelf());

    // Seconds after the night switch, and the lights then: continuous, 3, 6 + long, 9. Each
    // light is switched on and at once toggled by its routine, so all start the first half
    // second dark; 1 and 3 end their groups lit, 2 ends its cycle dark after the long flash.
    struct Sample {
        float t;
        std::array<bool, 4> lit;
    };
    const Sample samples[] = {
        {0.25f, {false, false, false, false}}, {0.75f, {true, true, true, true}},
        {3.25f, {false, true, false, false}},   // 3 pauses lit; 6 and 9 still flashing
        {8.25f, {false, false, true, false}},   // 3's second group; 6's long flash
        {12.25f, {false, true, false, true}},   // 6 pauses dark; 9 pauses lit
        {14.75f, {true, true, true, true}},     // 6's second cycle: first toggle lights it
        {20.25f, {false, true, false, false}},  // ...and twelve toggles leave it dark
        {21.25f, {false, true, true, false}},   // until its long flash
    };
    float now = 0;
    for (const Sample& s : samples) {
        scene.h.Frames(static_cast<int>(std::lround((s.t - now) / IslandScene::kFrame)),
                       IslandScene::kFrame);
        now = s.t;
        EXPECT_EQ(scene.Lit(), s.lit) << "at " << s.t << " s";
    }

    scene.days.Switch(true);
    EXPECT_EQ(scene.landMaterial(), dayLand);
    for (GameObject* body : scene.bodies)
        EXPECT_TRUE(body->activeSelf());
    for (int i = 0; i < 30 * 64; i += 8) {
        scene.h.Frames(8, IslandScene::kFrame);
        ASSERT_EQ(scene.Lit(), (std::array<bool, 4>{false, false, false, false})) << "frame " << i;
    }
}

TEST(ProcIsland, TwoNightsRunOneSetOfRhythms) {
    IslandScene scene;
    scene.Build({10, 1, 1, 0});
    scene.days.Switch(false);
    scene.h.Frames(16, IslandScene::kFrame);  // a quarter second in
    scene.days.Switch(false);
    // Started afresh: all dark for the first half second, then all lit together.
    scene.h.Frames(16, IslandScene::kFrame);
    EXPECT_EQ(scene.Lit(), (std::array<bool, 4>{false, false, false, false}));
    scene.h.Frames(32, IslandScene::kFrame);
    EXPECT_EQ(scene.Lit(), (std::array<bool, 4>{true, true, true, true}));
}

TEST(ProcIsland, AnIslandPlacedAtNightStartsFlashing) {
    IslandScene scene;
    scene.days.day = false;
    scene.Build({10, 1, 1, 0});
    for (GameObject* body : scene.bodies)
        EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(scene.landMaterial(),
              scene.materials[static_cast<std::size_t>(3 + scene.island->matNum)]);
    scene.h.Frames(48, IslandScene::kFrame);
    EXPECT_EQ(scene.Lit(), (std::array<bool, 4>{true, true, true, true}));
}

}  // namespace
}  // namespace dm::test
