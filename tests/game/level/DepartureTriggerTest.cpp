#include <string>
#include <vector>

#include "LevelScene.h"
#include "game/level/DepartureTrigger.h"

namespace dm::test {
namespace {

// A line across the z axis at the origin, its front side toward +z, 10 m deep; the ship
// sails along z at steady speeds.
struct LineScene : LevelScene {
    DepartureTrigger* line = nullptr;
    Rigidbody* body = nullptr;

    explicit LineScene(float startZ) {
        World::CreationBatch batch(h.world);
        gm->departure = true;
        GameObject& lineObject = h.world.CreateObject("DepartureLine");
        lineObject.AddComponent<BoxCollider>(Vec3{300, 20, 10}).SetTrigger(true);
        line = &lineObject.AddComponent<DepartureTrigger>();
        body = &MakeShipBody({0, 0, startZ});
        body->SetConstraints(Freeze::Rotation);
    }

    void Sail(float vz, float seconds) {
        body->SetVelocity({0, 0, vz});
        Seconds(seconds);
    }
};

struct Leg {
    float vz;  // m/s along z
    float seconds;
};

struct CrossCase {
    const char* name;
    float startZ;
    std::vector<Leg> legs;
    bool completes;
};

class LineCrossing : public ::testing::TestWithParam<CrossCase> {};

TEST_P(LineCrossing, CompletesOnlyFromFrontToBack) {
    const CrossCase& c = GetParam();
    LineScene s(c.startZ);
    for (const Leg& leg : c.legs)
        s.Sail(leg.vz, leg.seconds);
    EXPECT_EQ(s.disp->offGame, c.completes);
    EXPECT_EQ(s.line->colliderCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineCrossing,
    ::testing::Values(CrossCase{"FrontToBack", 60, {{-20, 6}}, true},
                      CrossCase{"BackToFront", -60, {{20, 6}}, false},
                      CrossCase{"InFromFrontTurnsBack", 60, {{-20, 3}, {20, 3}}, false},
                      CrossCase{"InFromBackTurnsBack", -60, {{20, 3}, {-20, 3}}, false},
                      CrossCase{"BackToFrontToBack", -60, {{20, 6}, {-20, 6}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineCrossing, WaitsForTheLastColliderToLeave) {
    LineScene s(60);
    // A second collider, 10 m long, that trails the hull as the ship goes astern of the line.
    GameObject& boom = s.h.world.CreateObject("Boom", &s.body->transform());
    boom.tag = "Ship";
    boom.transform().localPosition = {0, 0, 25};
    boom.AddComponent<BoxCollider>(Vec3{4, 4, 10});

    s.Sail(-20, 4.5f);  // hull centre at z = -30: the hull is out, the boom still in
    EXPECT_EQ(s.line->colliderCount, 1);
    EXPECT_FALSE(s.disp->offGame);
    s.Sail(-20, 1);
    EXPECT_EQ(s.line->colliderCount, 0);
    EXPECT_TRUE(s.disp->offGame);
}

}  // namespace
}  // namespace dm::test
