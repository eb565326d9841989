#include <string>
#include <vector>

#include "LevelScene.h"
#include "game/level/TargetGate.h"
#include "game/ship/ShipNew.h"

namespace dm::test {
namespace {

// A gate at the origin looking along +z, lying on a wide slab that the ship's hull touches
// wherever it is put. The ship is held still; the director's speed is set by hand.
struct GateScene : LevelScene {
    struct Report {
        float kSink;
        bool isTargetCollision;
    };

    TargetGate* gate = nullptr;
    Rigidbody* body = nullptr;
    ShipNew* shipNew = nullptr;
    std::vector<Report> reports;

    explicit GateScene(const Vec3& shipPos, float yaw = 0, const std::string& tag = "Ship") {
        World::CreationBatch batch(h.world);
        GameObject& gateObject = h.world.CreateObject("Gate");
        gateObject.AddComponent<BoxCollider>(Vec3{200, 2, 200}, Vec3{0, -2.5f, 0});
        gate = &gateObject.AddComponent<TargetGate>();
        gate->gateFrame = &h.world.CreateObject("GateFrame", &gateObject.transform()).transform();
        body = &MakeShipBody(shipPos, yaw);
        body->SetConstraints(Freeze::All);
        body->gameObject().tag = tag;
        // The ship's damage rules are not under test: only its collisionCheck flag is read.
        shipNew = &body->gameObject().AddComponent<ShipNew>();
        shipNew->SetEnabled(false);
        disp->ship = shipNew;
        gate->ship = &body->transform();
        gate->gameDisp = disp;
        gate->newCollision = [this](const Collision&, float kSink, bool isTarget) {
            reports.push_back({kSink, isTarget});
        };
    }

    // Takes the ship off the gate and puts it back, for a fresh contact.
    void Retouch() {
        const Vec3 at = body->position();
        body->SetPosition(at + Vec3{0, 50, 0});
        Seconds(0.1f);
        body->SetPosition(at);
    }
};

struct LieCase {
    const char* name;
    float yaw;     // degrees off the gate's axis; 180 and more: stern first
    float offset;  // metres from the frame's centre, sideways
    float v;       // m/s
    bool departure;
    const char* tag;
    bool completes;
    bool warns;
};

class GateLie : public ::testing::TestWithParam<LieCase> {};

TEST_P(GateLie, CompletesOnlyWhenStillAlignedAndClose) {
    const LieCase& c = GetParam();
    GateScene s({c.offset, 0, 0}, c.yaw, c.tag);
    s.gm->departure = c.departure;
    s.disp->v = c.v;
    s.Seconds(0.3f);
    EXPECT_EQ(s.disp->offGame, c.completes);
    EXPECT_EQ(s.disp->vCheck, c.warns);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GateLie,
    ::testing::Values(LieCase{"Aligned", 1.5f, 19, 0.4f, false, "Ship", true, false},
                      LieCase{"AlignedToPort", -1.5f, 19, 0.4f, false, "Ship", true, false},
                      LieCase{"TooSkew", 2.5f, 19, 0.4f, false, "Ship", false, false},
                      LieCase{"TooFar", 1.5f, 21, 0.4f, false, "Ship", false, false},
                      LieCase{"SternFirst", 181.5f, 19, 0.4f, false, "Ship", true, false},
                      LieCase{"SternFirstTooSkew", 182.5f, 19, 0.4f, false, "Ship", false, false},
                      LieCase{"TooFastWarns", 0, 0, 1, false, "Ship", false, true},
                      LieCase{"AsternTooFastWarns", 0, 0, -1, false, "Ship", false, true},
                      LieCase{"DepartureLevel", 0, 0, 0.4f, true, "Ship", false, false},
                      LieCase{"NotTheShip", 0, 0, 0.4f, false, "ShipCol", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GateLie, DecidedLevelIsLeftAlone) {
    GateScene s({0, 0, 0});
    s.disp->offGame = true;  // lost already
    s.disp->v = 1;
    s.Seconds(0.3f);
    EXPECT_FALSE(s.disp->vCheck);
}

struct TouchCase {
    const char* name;
    float vAtTouch;
    float vAfter;  // 0.1 s later, within the check
    bool collisionCheck;
    std::vector<float> strengths;
    bool checkedAfter;  // isCollisionChecked once the check is over
};

class GateTouch : public ::testing::TestWithParam<TouchCase> {};

TEST_P(GateTouch, DamagesByImpactSpeedOrSpeedLost) {
    const TouchCase& c = GetParam();
    GateScene s({0, 0, 60});  // out of line, so the gate never completes
    s.shipNew->collisionCheck = c.collisionCheck;
    s.disp->v = c.vAtTouch;
    s.Seconds(0.1f);
    s.disp->v = c.vAfter;
    s.Seconds(0.4f);
    ASSERT_EQ(s.reports.size(), c.strengths.size());
    for (std::size_t i = 0; i < c.strengths.size(); ++i) {
        EXPECT_NEAR(s.reports[i].kSink, c.strengths[i], 1e-6f);
        EXPECT_TRUE(s.reports[i].isTargetCollision);
    }
    EXPECT_EQ(s.gate->isCollisionChecked, c.checkedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GateTouch,
    ::testing::Values(TouchCase{"Hard", 3, 3, true, {0.06f}, true},
                      TouchCase{"HardThenStopped", 3, 0, true, {0.06f}, true},
                      TouchCase{"HardWhileShipRecovers", 3, 3, false, {}, false},
                      TouchCase{"GentleButStoppedShort", 1, 3, true, {0.04f}, false},
                      TouchCase{"GentleSlowedLittle", 2, 0.6f, true, {}, false},
                      TouchCase{"Resting", 0, 0, true, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GateTouchSequence, AfterAHardContactOnlyHardOnesCount) {
    GateScene s({0, 0, 60});
    s.disp->v = 3;
    s.Seconds(0.1f);
    s.disp->v = 1;  // a gentle touch that loses 2 m/s: no longer checked
    s.Retouch();
    s.Seconds(0.1f);
    s.disp->v = 3;
    s.Seconds(0.3f);
    ASSERT_EQ(s.reports.size(), 1u);
    s.disp->v = 4;
    s.Retouch();
    s.Seconds(0.1f);
    ASSERT_EQ(s.reports.size(), 2u);
    EXPECT_NEAR(s.reports[1].kSink, 0.08f, 1e-6f);
}

TEST(GateTouchSequence, UnwiredGateStillCompletes) {
    GateScene s({0, 0, 0});
    s.gate->newCollision = nullptr;
    s.disp->v = 3;
    s.Seconds(0.1f);
    s.disp->v = 0;
    s.Seconds(0.3f);
    EXPECT_TRUE(s.disp->offGame);
}

}  // namespace
}  // namespace dm::test
