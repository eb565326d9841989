/*
 * Checks, without a window or GL, the decisions that drawing rests on: which shader family a
 * material's name selects, whether the material counts as transparent, what colours the sky takes
 * for a given sun, and how the built-in meshes are wound. The sky tests run in two steps, as
 * EvaluateSky turns a material, a direction to the sun and a light colour into a set of sky
 * colours, and SkyColorAlong then samples these in a direction. The mesh tests compute normals
 * from the raw vertex and index arrays.
 */
#include <gtest/gtest.h>

#include "math/Mesh.h"
#include "render/Material.h"
#include "render/Primitives.h"
#include "render/ShaderFamily.h"
#include "render/SkyModel.h"

namespace dm {
namespace {

TEST(ShaderFamily, ByNamePrefix) {
    EXPECT_EQ(MatchShader("Standard").family, ShaderFamily::Standard);
    EXPECT_EQ(MatchShader("Unlit/Color").family, ShaderFamily::Unlit);
    EXPECT_EQ(MatchShader("Water").family, ShaderFamily::Water);
    EXPECT_EQ(MatchShader("Water/Waves").family, ShaderFamily::Water);
    EXPECT_EQ(MatchShader("Particles/Standard Unlit").family, ShaderFamily::Particles);
    EXPECT_EQ(MatchShader("Skybox/Overcast").family, ShaderFamily::Skybox);
    // An unmatched name still gets a usable family, Standard, and the known flag is what tells it
    // from a real match.
    const ShaderMatch unknown = MatchShader("Custom/Hologram");
    EXPECT_FALSE(unknown.known);
    EXPECT_EQ(unknown.family, ShaderFamily::Standard);
}

TEST(ShaderFamily, TransparentByNameModeOrAlpha) {
    Material opaque("Hull", "Standard");
    EXPECT_FALSE(IsTransparent(opaque));
    opaque.SetColor(Color{1, 1, 1, 1});
    EXPECT_FALSE(IsTransparent(opaque));
    Material glass("Glass", "Standard");
    glass.SetColor(Color{1, 1, 1, 0.5f});
    EXPECT_TRUE(IsTransparent(glass));
    Material fade("Fade", "Standard");
    // The colour is left alone here, so the mode by itself must be enough; in the next check the
    // name alone is.
    fade.SetInt("_Mode", 2);
    EXPECT_TRUE(IsTransparent(fade));
    EXPECT_TRUE(IsTransparent(Material("Ui", "Unlit/Transparent")));
}

TEST(SkyModel, ClearDaySkyIsBlueAboveAndBrightestAtTheSun) {
    Material sky("Sky", "Skybox/Clear");
    sky.SetInt("_SunDisk", 1);
    const Vec3 toSun = glm::normalize(Vec3(0, 1, 1));
    const SkyColors c = EvaluateSky(&sky, toSun, Vec3(1));
    EXPECT_GT(c.dayLight, 0.99f);
    EXPECT_GT(c.zenith.z, c.zenith.x);
    const Vec3 atSun = SkyColorAlong(c, toSun, toSun);
    // The same height above the horizon as the sun but on the opposite side, so the difference
    // comes from the sun and not from the gradient between horizon and zenith.
    const Vec3 away = SkyColorAlong(c, glm::normalize(Vec3(0, 1, -1)), toSun);
    EXPECT_GT(atSun.x + atSun.y + atSun.z, away.x + away.y + away.z + 1);
}

TEST(SkyModel, NoSunDiskWhenSwitchedOff) {
    Material sky("Sky", "Skybox/Clear");
    sky.SetInt("_SunDisk", 0);
    EXPECT_EQ(EvaluateSky(&sky, Vec3(0, 1, 0), Vec3(1)).sunSize, 0);
}

TEST(SkyModel, NightIsDarkAndOvercastIsGreyByExposure) {
    Material clear("Sky", "Skybox/Clear");
    // A direction to the sun that points straight down puts it far below the horizon.
    const SkyColors night = EvaluateSky(&clear, Vec3(0, -1, 0), Vec3(0));
    EXPECT_LT(night.dayLight, 0.01f);
    EXPECT_LT(night.zenith.x + night.zenith.y + night.zenith.z, 0.2f);

    Material overcast("Sky", "Skybox/Overcast");
    overcast.SetFloat("_Exposure", 1);
    const SkyColors dim = EvaluateSky(&overcast, Vec3(0, 1, 0), Vec3(1));
    overcast.SetFloat("_Exposure", 2);
    const SkyColors bright = EvaluateSky(&overcast, Vec3(0, 1, 0), Vec3(1));
    // Exposure scales the colour linearly: going from 1 to 2 must double the horizon.
    EXPECT_NEAR(bright.horizon.y, 2 * dim.horizon.y, 1e-5);
    EXPECT_NEAR(dim.horizon.x, dim.horizon.z, 0.08f);  // grey
    EXPECT_EQ(dim.sunSize, 0);
}

// Front faces are wound clockwise: their normal by the cross product points outward.
TEST(Primitives, BoxAndPlaneFaceOutward) {
    const auto box = primitives::Box();
    ASSERT_EQ(box->triangleCount(), 12u);
    const auto& v = box->vertices();
    const auto& t = box->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        // The box surrounds the origin, so a triangle's centroid also points outward and the dot
        // product with its normal must be positive. A triangle wound the other way gives a
        // negative value, and one without area gives zero; both fail.
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.f), 0) << "triangle " << i / 3;
    }
    const auto plane = primitives::Plane(10, 4);
    // Four steps a side need five vertices a side, 5 * 5 = 25.
    EXPECT_EQ(plane->vertexCount(), 25u);
    EXPECT_EQ(plane->bounds().size(), Vec3(10, 0, 10));
    const auto& pv = plane->vertices();
    const auto& pt = plane->triangles();
    for (std::size_t i = 0; i < pt.size(); i += 3) {
        // The plane is flat, so it is enough that the cross product points up.
        EXPECT_GT(glm::cross(pv[pt[i + 1]] - pv[pt[i]], pv[pt[i + 2]] - pv[pt[i]]).y, 0);
    }
    // u runs along -x, v along -z.
    EXPECT_EQ(plane->uv().front(), Vec2(1, 1));
    EXPECT_EQ(plane->uv().back(), Vec2(0, 0));
}

}  // namespace
}  // namespace dm
