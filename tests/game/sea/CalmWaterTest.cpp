// The calm-water plane: its look by sky choice and its world-anchored texture scrolling.

#include <gtest/gtest.h>

#include "SeaScene.h"
#include "core/Time.h"
#include "game/sea/CalmWater.h"

namespace dm {
namespace {

// Keeps its own handle on the material given to the plane, so tests can read what the water wrote
// there.
struct CalmScene : test::SeaScene {
    MaterialRef material = std::make_shared<Material>("Calm", "Water/Calm");
    CalmWater* calm = nullptr;

    CalmWater& Build(int skyInd, Vec3 scale = {40, 1, 40}) {
        gm->skyInd = skyInd;
        // The two textures get different tilings, so their scroll rates differ and a mix-up would
        // show.
        material->SetTextureScale("_MainTex", {20, 10});
        material->SetTextureScale("_BumpMap", {30, 10});
        // A colour that appears in neither sky entry, so finding it later proves that the material
        // was left with its own.
        material->SetColor("_Color", {1, 0, 1, 1});
        GameObject& plane = h.world.CreateObject("CalmWater");
        plane.transform().localScale = scale;
        calm = &plane.AddComponent<CalmWater>();
        calm->material = material;
        calm->waterColors = {{0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 1}};
        return *calm;
    }
};

TEST(CalmWater, TheSkyChoiceSetsTheLook) {
    struct Case {
        int sky;
        float gloss, metallic;
        Color color;
    };
    const Case cases[] = {
        {0, 0.95f, 1, {0.1f, 0.2f, 0.3f, 1}},
        {1, 0.6f, 0.5f, {0.4f, 0.5f, 0.6f, 1}},
        {2, 0.6f, 0.5f, {1, 0, 1, 1}},  // no colour for this sky: the material keeps its own
        {-1, 0.6f, 0.5f, {1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        // A new scene for each case, because a colour written for one sky would otherwise remain
        // in the material for the next.
        CalmScene s;
        s.Build(c.sky);
        s.h.Frames(1);
        EXPECT_EQ(s.material->GetFloat("_Glossiness"), c.gloss) << c.sky;
        EXPECT_EQ(s.material->GetFloat("_Metallic"), c.metallic) << c.sky;
        EXPECT_EQ(s.material->color(), c.color) << c.sky;
    }
}

TEST(CalmWater, AnchoringFollowsTilingOverPlaneSize) {
    struct Case {
        Vec3 scale;
        float k1, k2;
    };
    // The rate is the tiling along u over the plane's width of 10 * scale.x: 20 / 400 = 0.05 and
    // 30 / 400 = 0.075. A scale of 0.5 gives 20 / 5 = 4 and 30 / 5 = 6, whatever the depth.
    for (Case c : {Case{{40, 1, 40}, 0.05f, 0.075f}, Case{{0.5f, 1, 8}, 4, 6},
                   Case{{0, 1, 1}, 0, 0}}) {  // a plane with no width gets still textures
        CalmScene s;
        CalmWater& calm = s.Build(0, c.scale);
        s.h.Frames(1);
        EXPECT_FLOAT_EQ(calm.k_speed1, c.k1) << c.scale.x;
        EXPECT_FLOAT_EQ(calm.k_speed2, c.k2) << c.scale.x;
    }
}

TEST(CalmWater, TexturesDriftButStayAnchoredWhileThePlaneMoves) {
    CalmScene s;
    CalmWater& calm = s.Build(0);
    calm.waveSpeed = {0.02f, 0.01f, -0.03f, 0.005f};
    Transform& plane = calm.transform();
    const float tilesPerUnit = 20.f / (10 * 40);  // main texture: 20 tiles over 400 units
    // A fixed point in the world. The texture seen there may change with time but not with the
    // plane's position.
    const Vec2 world{37, -210};
    for (Vec3 at : {Vec3(0), Vec3(120, 0, -35), Vec3(-6000, 0, 2500)}) {
        plane.localPosition = at;
        s.h.Frames(1);
        const float t = Time::time();
        const Vec2 main = s.material->GetTextureOffset("_MainTex");
        // u runs along -x and v along -z across the plane.
        const float shownU = -(world.x - at.x) * tilesPerUnit + main.x;
        // Moving the plane shifts the point's own coordinate, and the offset must cancel that.
        // Along x at 120, -(37 - 120) * 0.05 = 4.15, and the offset's -6 brings it to -1.85, which
        // is -37 * 0.05.
        const float shownV = -(world.y - at.z) * tilesPerUnit + main.y;
        EXPECT_NEAR(shownU, 0.02f * t - world.x * tilesPerUnit, 1e-3f) << at.x;
        EXPECT_NEAR(shownV, 0.01f * t - world.y * tilesPerUnit, 1e-3f) << at.x;
        const Vec2 bump = s.material->GetTextureOffset("_BumpMap");
        EXPECT_NEAR(bump.x, -0.03f * t - calm.k_speed2 * at.x, 1e-3f) << at.x;
        EXPECT_NEAR(bump.y, 0.005f * t - calm.k_speed2 * at.z, 1e-3f) << at.x;
    }
}

TEST(CalmWater, WithoutAMaterialDoesNothing) {
    CalmScene s;
    CalmWater& calm = s.Build(0);
    // Removed before the first frame, so the water starts without it.
    calm.material = nullptr;
    s.h.Frames(3);
    EXPECT_EQ(calm.k_speed1, 0);
    // Build sets no gloss, so its absence shows that the water wrote nothing to the material.
    EXPECT_FALSE(s.material->HasFloat("_Glossiness"));
}

}  // namespace
}  // namespace dm
