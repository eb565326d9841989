// Contact and trigger callbacks: their order, what they carry, who hears them, and that a
// destroyed object hears nothing more.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace dm {
namespace {

using test::ContactJournal;
using test::Count;
using test::PhysicsTest;

// The body's velocity as each physics step begins, before gravity and contacts.
struct VelocityProbe : Component {
    Vec3 before{0, 0, 0};
    // Overwritten at every step, so once a step is over it still holds the speed that step started
    // from. Needs a Rigidbody on the same object.
    void FixedUpdate() override { before = GetComponent<Rigidbody>()->velocity(); }
};

TEST_F(PhysicsTest, BallLandingOnGroundBeginsStaysAndEnds) {
    std::vector<std::string> lines;
    GameObject& ground = Ground();
    auto& groundHeard = ground.AddComponent<ContactJournal>(&lines);
    GameObject& ball = Object("ball", {0, 2, 0});
    auto& ballShape = ball.AddComponent<SphereCollider>(0.5f);
    Rigidbody& rb = Body(ball, 1, /*gravity=*/true);
    auto& probe = ball.AddComponent<VelocityProbe>();
    auto& ballHeard = ball.AddComponent<ContactJournal>(&lines);

    // Stops right after the step that brings the first callback, so the probe still holds the
    // speed from the start of the landing step.
    for (int i = 0; i < 100 && lines.empty(); ++i)
        Steps(1);
    // One Enter for each side and nothing else: no Stay comes in the same step as the Enter.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Count(lines, "ball:Enter"), 1);
    EXPECT_EQ(Count(lines, "ground:Enter"), 1);

    // The ball sees the ground coming up at the speed it had when the step began.
    const Collision& seenByBall = ballHeard.collisions.at(0);
    // Gravity is added once more in the landing step before the contact is solved, hence the extra
    // 9.81 * kStep. The relative velocity is the other side's minus the hearer's, so a falling
    // ball sees a positive y. A drop of 1.5 m gives about 5.4 m/s, well over the 4 asked for
    // below.
    const float impact = -(probe.before.y - 9.81f * kStep);
    EXPECT_GT(impact, 4.f);
    EXPECT_NEAR(seenByBall.relativeVelocity.y, impact, 1e-3f);
    EXPECT_NEAR(seenByBall.relativeVelocity.x, 0, 1e-6f);
    EXPECT_EQ(seenByBall.collider, ground.GetComponent<BoxCollider>());
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    // With no body on the other side, the collider's own object is named. Where there is one, it
    // is the body's object, as the compound body's test shows.
    EXPECT_EQ(seenByBall.gameObject, &ground);
    EXPECT_EQ(seenByBall.transform, &ground.transform());
    // The impulse is the one the hearer receives: up for the ball here, down for the ground below.
    EXPECT_GT(seenByBall.impulse.y, 0.f);
    ASSERT_GE(seenByBall.contactCount(), 1);
    for (const ContactPoint& p : seenByBall.contacts) {
        EXPECT_NEAR(p.point.x, 0, 1e-3f);
        EXPECT_NEAR(p.point.y, 0, 0.1f);    // the ground's top face
        EXPECT_NEAR(p.normal.y, 1, 1e-4f);  // from the ground toward the ball
        EXPECT_LE(p.separation, 0.01f);
        EXPECT_EQ(p.thisCollider, &ballShape);
        EXPECT_EQ(p.otherCollider, seenByBall.collider);
    }

    // The ground's view is the mirror image, and names the ball's body.
    const Collision& seenByGround = groundHeard.collisions.at(0);
    EXPECT_EQ(seenByGround.collider, &ballShape);
    EXPECT_EQ(seenByGround.rigidbody, &rb);
    EXPECT_EQ(seenByGround.gameObject, &ball);
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -impact, 1e-3f);
    EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1, 1e-4f);
    EXPECT_LT(seenByGround.impulse.y, 0.f);

    lines.clear();
    Steps(10);
    EXPECT_EQ(Count(lines, "ball:Stay"), 10);
    EXPECT_EQ(Count(lines, "ground:Stay"), 10);
    // Ten Stays for each side make up all 20 lines, so a resting contact does not flicker through
    // Exit and Enter.
    EXPECT_EQ(lines.size(), 20u);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);

    lines.clear();
    // With gravity left on, the ball could fall back and begin a second contact.
    rb.SetUseGravity(false);
    rb.SetVelocity({0, 3, 0});
    Steps(10);
    // The step that lifts it off still began in contact; the end follows in the next one.
    EXPECT_LE(Count(lines, "ball:Stay"), 1);
    EXPECT_EQ(Count(lines, "ball:Enter"), 0);
    EXPECT_EQ(Count(lines, "ball:Exit"), 1);
    EXPECT_EQ(Count(lines, "ground:Exit"), 1);
    // The ground was registered first and so is called first; the ball's Exit closes the list.
    EXPECT_EQ(lines.back(), "ball:Exit");
}

TEST_F(PhysicsTest, TriggerReportsEnterStayExitAndDoesNotStopTheBody) {
    std::vector<std::string> lines;
    GameObject& gate = Object("gate", {3, 0, 0});
    gate.AddComponent<BoxCollider>(Vec3(2)).SetTrigger(true);
    gate.AddComponent<ContactJournal>(&lines);
    GameObject& ball = Object("ball");
    ball.AddComponent<SphereCollider>(0.5f);
    Rigidbody& rb = Body(ball);
    // Drag would slow the ball, which would shift the times below and spoil the final check that
    // its speed is still 5.
    rb.SetDrag(0);
    rb.SetVelocity({5, 0, 0});
    ball.AddComponent<ContactJournal>(&lines);

    // The gate's faces are at x = 2 and x = 4; the ball's radius of 0.5 widens that to 1.5 and
    // 4.5, which at 5 m/s gives the two times.
    Steps(60);  // in from 0.3 s (x > 1.5) to 0.9 s (x > 4.5)
    for (const std::string who : {"gate", "ball"}) {
        EXPECT_EQ(Count(lines, who + ":TriggerEnter"), 1) << who;
        EXPECT_EQ(Count(lines, who + ":TriggerExit"), 1) << who;
        EXPECT_GT(Count(lines, who + ":TriggerStay"), 25) << who;
    }
    EXPECT_EQ(Count(lines, "ball:Enter"), 0);
    // A line that never came gives the list's size and would count as last, so the order checks
    // rely on the counts above.
    const auto first = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) - lines.begin();
    };
    EXPECT_LT(first("ball:TriggerEnter"), first("ball:TriggerStay"));
    EXPECT_LT(first("ball:TriggerStay"), first("ball:TriggerExit"));
    EXPECT_NEAR(rb.velocity().x, 5, 1e-4f);
}

TEST_F(PhysicsTest, DisabledTriggerHearsNothingUntilEnabled) {
    std::vector<std::string> lines;
    GameObject& volume = Object("volume");
    auto& trigger = volume.AddComponent<BoxCollider>(Vec3(4));
    trigger.SetTrigger(true);
    trigger.SetEnabled(false);
    volume.AddComponent<ContactJournal>(&lines);
    GameObject& ship = Object("ship");
    ship.AddComponent<SphereCollider>(0.5f);
    Body(ship);
    Steps(3);
    EXPECT_TRUE(lines.empty());
    // The ship has been inside all along. Enabling the trigger begins the overlap anew, with no
    // need for the ship to leave and come back.
    trigger.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Count(lines, "volume:TriggerEnter"), 1);
}

TEST_F(PhysicsTest, BodysOwnTriggerIgnoresItsBodyButMeetsTheWorld) {
    std::vector<std::string> lines;
    GameObject& ground = Ground();
    ground.AddComponent<ContactJournal>(&lines);
    GameObject& ship = Object("ship", {0, 3, 0});
    ship.AddComponent<BoxCollider>(Vec3(1));
    Body(ship);
    // The sensor's centre lies at 3 - 2.5 = 0.5, so its sphere reaches from -1.7 to 2.7: past the
    // ground's top at 0 and into the hull, whose underside is at 2.5.
    GameObject& sensor = Object("sensor", {0, -2.5f, 0}, &ship.transform());
    sensor.AddComponent<SphereCollider>(2.2f).SetTrigger(true);  // overlaps hull and ground
    sensor.AddComponent<ContactJournal>(&lines);
    // Two steps give one Enter and then one Stay for each collider met. Meeting the hull as well
    // would double the sensor's counts.
    Steps(2);
    EXPECT_EQ(Count(lines, "sensor:TriggerEnter"), 1);
    EXPECT_EQ(Count(lines, "ground:TriggerEnter"), 1);
    EXPECT_EQ(Count(lines, "sensor:TriggerStay"), 1);  // the ground only: never its own hull
}

TEST_F(PhysicsTest, ContactNamesTheChildColliderOfACompoundBody) {
    std::vector<std::string> lines;
    GameObject& ground = Ground();
    auto& groundHeard = ground.AddComponent<ContactJournal>(&lines);
    GameObject& ship = Object("ship", {0, 2, 0});
    Rigidbody& rb = Body(ship, 1, true);
    ship.AddComponent<ContactJournal>(&lines);
    GameObject& bow = Object("bow", {0, 0, 2}, &ship.transform());
    bow.AddComponent<BoxCollider>(Vec3(1));
    // The keel's underside starts at 2 - 1 - 0.5 = 0.5 and the bow's at 1.5, so the keel touches
    // while the bow is still a metre up.
    GameObject& keel = Object("keel", {0, -1, -2}, &ship.transform());  // lowest: lands first
    auto& keelShape = keel.AddComponent<BoxCollider>(Vec3(1));
    keel.AddComponent<ContactJournal>(&lines);

    for (int i = 0; i < 100 && lines.empty(); ++i)
        Steps(1);
    EXPECT_EQ(Count(lines, "ground:Enter"), 1);
    EXPECT_EQ(Count(lines, "keel:Enter"), 1);  // the collider's own object
    // The ship has no collider of its own; it hears the contact because it carries the body.
    EXPECT_EQ(Count(lines, "ship:Enter"), 1);  // and its body's
    const Collision& c = groundHeard.collisions.at(0);
    EXPECT_EQ(c.collider, &keelShape);
    EXPECT_EQ(c.rigidbody, &rb);
    EXPECT_EQ(c.gameObject, &ship);  // the body's object, where its tag lives
}

TEST_F(PhysicsTest, DestroyedBodyHearsNothingAndLeavesSilently) {
    std::vector<std::string> lines;
    GameObject& ground = Ground();
    ground.AddComponent<ContactJournal>(&lines);
    // Its centre is one radius above the ground, so the ball is in contact from the start and
    // three steps are enough to reach Stay.
    GameObject& ball = Object("ball", {0, 0.5f, 0});
    ball.AddComponent<SphereCollider>(0.5f);
    Body(ball, 1, true);
    ball.AddComponent<ContactJournal>(&lines);
    Steps(3);
    ASSERT_GT(Count(lines, "ball:Stay"), 0);
    const std::size_t objects = physics.objectCount();

    // Destruction waits for the end of the frame, so the first of the three steps below still
    // reports a Stay to both sides. After that the pair is dropped without an Exit, even for the
    // ground, which lives on.
    world().Destroy(ball);  // at the end of this frame
    lines.clear();
    Steps(3);
    EXPECT_EQ(physics.objectCount(), objects - 1);
    EXPECT_EQ(Count(lines, "ball:Stay"), 1);  // its last frame still ran whole
    EXPECT_EQ(Count(lines, "ground:Stay"), 1);
    EXPECT_EQ(Count(lines, "ground:Exit"), 0);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(PhysicsTest, DisabledColliderLeavesSilentlyAndBeginsAnewWhenBack) {
    std::vector<std::string> lines;
    GameObject& ground = Ground();
    ground.AddComponent<ContactJournal>(&lines);
    GameObject& ball = Object("ball", {0, 0.5f, 0});
    auto& shape = ball.AddComponent<SphereCollider>(0.5f);
    Body(ball);
    Steps(2);
    ASSERT_EQ(Count(lines, "ground:Enter"), 1);
    shape.SetEnabled(false);
    lines.clear();
    Steps(3);
    EXPECT_TRUE(lines.empty());
    shape.SetEnabled(true);
    Steps(1);
    // Comparing the whole list also rules out a late Exit for the old contact and a Stay in its
    // place: the contact counts as new.
    EXPECT_EQ(lines, (std::vector<std::string>{"ground:Enter"}));
}

// Removes whatever touches it, at once, from inside the callback.
struct Crusher : Component {
    // The other object is gone before this returns, while its own Enter for the same pair is still
    // to be called. The dispatch has to notice that and skip it.
    void OnCollisionEnter(const Collision& c) override { world().DestroyImmediate(*c.gameObject); }
};

TEST_F(PhysicsTest, BodyDestroyedInsideACallbackMissesItsOwnCallback) {
    std::vector<std::string> lines;
    GameObject& ground = Ground();  // registered first: its side of the pair is called first
    ground.AddComponent<Crusher>();
    GameObject& ball = Object("ball", {0, 1, 0});
    ball.AddComponent<SphereCollider>(0.5f);
    Body(ball, 1, true);
    ball.AddComponent<ContactJournal>(&lines);
    // Turns false once the object is destroyed, so it can be tested safely where a plain pointer
    // would dangle.
    Ref<GameObject> alive = &ball;
    for (int i = 0; i < 50 && alive; ++i)
        Steps(1);
    EXPECT_FALSE(alive);
    // Further steps would bring out a Stay or Exit still owed to the destroyed ball.
    Steps(5);
    EXPECT_TRUE(lines.empty());
    // Only the ground is left registered.
    EXPECT_EQ(physics.objectCount(), 1u);
}

}  // namespace
}  // namespace dm
