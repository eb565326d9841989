#pragma once
// A headless world with physics and a rolling landscape to test the terrain against.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/GameObject.h"
#include "math/Noise.h"
#include "physics/PhysicsWorld.h"
#include "support/HeadlessWorld.h"
#include "terrain/Terrain.h"

namespace dm::test {

// Hills of a few octaves of noise over a gentle swell, roughly 0..1.
inline float Hills(float x, float z) {
    float h = 0.5f + 0.15f * std::sin(x * 0.004f) * std::cos(z * 0.003f);
    float amplitude = 0.3f, frequency = 1.f / 300;
    for (int octave = 0; octave < 4; ++octave) {
        h += amplitude * (math::PerlinNoise(x * frequency + 0.37f, z * frequency + 0.71f) - 0.5f);
        amplitude *= 0.5f;
        frequency *= 2;
    }
    return h;
}

inline std::shared_ptr<TerrainData> HillData(int resolution, float size, float heightScale) {
    auto data = std::make_shared<TerrainData>(resolution, Vec2{size, size}, heightScale);
    data->SetHeights(Hills);
    return data;
}

class TerrainTest : public ::testing::Test {
protected:
    HeadlessWorld h;  // declared first: the physics goes before the world
    PhysicsWorld physics{h.world};

    Terrain& Land(std::shared_ptr<TerrainData> data, const Vec3& position = {0, 0, 0}) {
        GameObject& o = h.world.CreateObject("land");
        o.tag = "Terrain";
        o.transform().localPosition = position;
        return o.AddComponent<Terrain>(std::move(data));
    }
};

}  // namespace dm::test
