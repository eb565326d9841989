// Contacts, flooding, foundering and capsizing, on the bare ship of ShipFixture.h.

#include <algorithm>
#include <array>
#include <string>

#include "ShipFixture.h"
#include "audio/AudioSource.h"
#include "core/Random.h"
#include "game/state/ObjContainer.h"
#include "math/Angles.h"
#include "render/ParticleSystem.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace dm::test {
namespace {

using Type = ShipNew::ShipType;

// A contact as the physics reports it, with one point.
Collision Touching(GameObject& other, const Vec3& worldPoint) {
    // Speed is not part of the contact made here. Bump supplies it instead, through the ship's
    // oldSpeed and the body's present velocity.
    Collision c;
    c.gameObject = &other;
    c.transform = &other.transform();
    c.rigidbody = other.GetComponent<Rigidbody>();
    ContactPoint p;
    p.point = worldPoint;
    c.contacts.push_back(p);
    return c;
}

// The two widgets are member initialisers, so they are made while the fixture is constructed. That
// works because the base class, which holds the world h, is built first. SetUp then hooks them to
// the display, after the base has done its own set-up.
class ShipDamageTest : public ShipTest {
protected:
    ui::Text& title = ui::CreateWidget(h.world, "Title").gameObject().AddComponent<ui::Text>();
    ui::Slider& gauge = ui::CreateWidget(h.world, "Damage").gameObject().AddComponent<ui::Slider>();

    void SetUp() override {
        ShipTest::SetUp();
        display.titleText = &title;
        display.damageSlider = &gauge;
    }

    // The player's ship, set up and past its first, kinematic step.
    ShipNew& PlayerShip() {
        ShipNew& s = MakeShip(Type::FixPod, 1);
        Launch();
        return s;
    }

    // The object gets a tag and a place but no collider, so physics reports no contact with it by
    // itself. Tests pass contacts to the ship by hand, and the quay test adds a box to get a real
    // one.
    GameObject& Obstacle(const std::string& tag) {
        GameObject& o = h.world.CreateObject("Obstacle");
        o.tag = tag;
        o.transform().SetPosition({0, 0, 30});
        return o;
    }

    // The ship meets `other` having just lost `speedLost` m/s; the contact lies 10 m ahead.
    void Bump(GameObject& other, float speedLost) {
        // The loss of speed is the difference between oldSpeed and the velocity now: with
        // speedLost 5, from 5 m/s ahead to a standstill. The contact point is given in the hull's
        // own axes and turned into world space, so it stays at the bow wherever the ship lies.
        ship->oldSpeed = {0, 0, speedLost};
        body.SetVelocity({0, 0, 0});
        ship->OnCollisionEnter(Touching(other, hull.transform().TransformPoint({2, 0, 10})));
    }

    // Adding a half rounds to the nearest step. A plain cast would drop a whole step whenever the
    // float quotient came out just under the whole number, such as 0.3 s over steps of 0.02 s
    // giving slightly less than 15.
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
};

// ----- what a contact is, by the other body's tag

struct TagCase {
    const char* tag;
    bool damages;
    // A range rather than one value, because the iceberg's factor varies between 0.01 and 0.02.
    // Where both ends are equal the dent must be exact, and 0 to 0 means no dent at all.
    float dentMin, dentMax;  // kSinkForDeformation after a contact losing 5 m/s
};

class ShipContactTagTest : public ShipDamageTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(ShipContactTagTest, PlayerShipIsHoledByLandQuaysAndIcebergsOnly) {
    const TagCase c = GetParam();
    ShipNew& s = PlayerShip();
    Bump(Obstacle(c.tag), 5);
    EXPECT_EQ(s.collisionCount, c.damages ? 1 : 0) << c.tag;
    // A contact that damages also clears collisionCheck, which holds off further ordinary contacts
    // for a while; one that is ignored must leave it set.
    EXPECT_EQ(s.collisionCheck, !c.damages) << c.tag;
    EXPECT_GE(s.kSinkForDeformation, c.dentMin) << c.tag;
    EXPECT_LE(s.kSinkForDeformation, c.dentMax) << c.tag;
    if (c.damages) {
        EXPECT_EQ(title.text, "COLLISION!!!");
        // Points are kept in the ship's local axes, so the world point made by Bump must come back
        // as 10 m ahead.
        EXPECT_NEAR(s.sinkPointLocalPos[0].z, 10, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, ShipContactTagTest,
    ::testing::Values(TagCase{"Terrain", true, 5, 5},  // 0.02 × 5 m/s, over 0.02
                      TagCase{"ShipCol", true, 5, 5},
                      TagCase{"Iceberg", true, 2.5f, 5},  // 5 m/s × 0.01 to 0.02
                      TagCase{"Ship", false, 0, 0},       // only other ships mind being rammed
                      TagCase{"Untagged", false, 0, 0}));

TEST_F(ShipDamageTest, MooredShipIsHoledOnlyWhenRammedAndByTheRammersMass) {
    ShipNew& player = PlayerShip();
    hull.tag = "Ship";
    body.SetMass(4);
    GameObject& moored = h.world.CreateObject("Moored");
    moored.transform().SetPosition({0, 0, 60});
    moored.AddComponent<BoxCollider>(Vec3{10, 4, 40});
    Rigidbody& mooredBody = moored.AddComponent<Rigidbody>();
    mooredBody.SetUseGravity(false);
    mooredBody.SetMass(2);
    ShipNew& still = moored.AddComponent<ShipNew>();
    still.isStatic = true;
    still.shipRigid = &mooredBody;
    Steps(2);
    // Two steps let the moored ship set itself up, which includes taking the tag that makes the
    // player's ship treat it as something solid.
    ASSERT_EQ(moored.tag, "ShipCol");

    // Land means nothing to a moored ship.
    still.OnCollisionEnter(Touching(Obstacle("Terrain"), {0, 0, 50}));
    EXPECT_EQ(still.collisionCount, 0);

    // Rammed: the player lost 2 m/s, the moored ship none; twice the mass → 2 × 2 × 0.03.
    player.oldSpeed = {0, 0, 3};
    // From 3 to 1 m/s is the loss of 2, and masses of 4 against 2 give the ratio of 2. The result
    // is 0.12, and dividing by 0.02 makes the expected dent 6. The handler is called on the moored
    // ship alone, so the player's side of the contact never runs here.
    body.SetVelocity({0, 0, 1});
    still.OnCollisionEnter(Touching(hull, {0, 0, 45}));
    EXPECT_NEAR(still.kSinkForDeformation, 0.12f / 0.02f, 1e-3);
    EXPECT_EQ(still.collisionCount, 1);
    EXPECT_TRUE(title.text.empty()) << "only the player's own contacts raise the alarm";
}

TEST_F(ShipDamageTest, AContactSoundsOneCollisionSoundUnlessOneIsSoundingAlready) {
    ShipNew& s = PlayerShip();
    std::array<AudioSource*, 3> sounds{};
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        sounds[i] = &h.world.CreateObject("Crash").AddComponent<AudioSource>();
        sounds[i]->clip = AudioClip::Silent("crash", 3);
        display.collisionSound[i] = sounds[i];
    }
    auto playing = [&] {
        return std::count_if(sounds.begin(), sounds.end(), [](auto* a) { return a->isPlaying(); });
    };
    GameObject& rock = Obstacle("Terrain");
    // Calling NewCollision directly skips the sorting by tag. No step passes before the check, so
    // the routine has to start the sound in its first stretch, before it waits for anything.
    s.StartRoutine(s.NewCollision(Touching(rock, {0, 0, 5}), 0.1f, false));
    EXPECT_EQ(playing(), 1);
    // Which of the three sounds is picked is left open, so the one playing is looked up and its
    // position compared after the second contact.
    const auto first =
        std::find_if(sounds.begin(), sounds.end(), [](auto* a) { return a->isPlaying(); });
    const float position = (*first)->time();
    Seconds(1);
    s.StartRoutine(s.NewCollision(Touching(rock, {0, 0, 5}), 0.1f, false));
    EXPECT_EQ(playing(), 1) << "the first crash is still sounding";
    EXPECT_GT((*first)->time(), position) << "and is not restarted";
    Seconds(3.2f);
    EXPECT_TRUE(title.text.empty()) << "the title goes 1 s + 2 s after the last contact";
}

// ----- hard and soft contacts

struct HitCase {
    float speed;  // m/s into the quay
    int points;
};

class ShipQuayTest : public ShipDamageTest, public ::testing::WithParamInterface<HitCase> {};

// Here the contact comes from the physics itself. At the 0.02 per m/s used for land, 0.02 m/s
// gives 0.0004, below the flooding limit of 0.001, while 3 m/s gives 0.06, well above it.
TEST_P(ShipQuayTest, HardContactOpensAPointAndAGentleOneOnlyDents) {
    const HitCase c = GetParam();
    ShipNew& s = PlayerShip();
    GameObject& quay = Obstacle("Terrain");
    // The bow is at 20 and the quay is 4 m thick, so its centre at 22.5 puts the near face at
    // 20.5. At 0.02 m/s that gap takes 25 s, or 1250 steps, which is why the loop allows 1500.
    quay.transform().SetPosition({0, 0, 20 + 2 + 0.5f});  // half a metre off the bow
    quay.AddComponent<BoxCollider>(Vec3{40, 10, 4});
    Launch({0, 0, c.speed});
    bool touched = false;
    for (int i = 0; i < 1500 && !touched; ++i) {  // 30 s: the slow ship gets there too
        Steps(1);
        // The dent depth serves as the sign of contact, since it is set even when no flooding
        // point opens.
        touched = s.kSinkForDeformation > 0;
    }
    EXPECT_TRUE(touched) << "no contact at " << c.speed << " m/s";
    EXPECT_EQ(s.collisionCount, c.points) << c.speed << " m/s";
}

INSTANTIATE_TEST_SUITE_P(Speeds, ShipQuayTest, ::testing::Values(HitCase{0.02f, 0}, HitCase{3, 1}));

// All cases hit the same ship, so the points add up: 0, 0, 1, 2. The limit itself, 0.001, still
// opens nothing. The dent depth does not add up; each contact replaces it.
TEST_F(ShipDamageTest, FloodingNeedsMoreThanAThousandthAndEveryContactDents) {
    ShipNew& s = PlayerShip();
    GameObject& rock = Obstacle("Terrain");
    struct Case {
        float kSink;
        int points;  // flooding points open afterwards
    };
    for (Case c : {Case{0.0005f, 0}, Case{0.001f, 0}, Case{0.0011f, 1}, Case{0.5f, 2}}) {
        s.StartRoutine(s.NewCollision(Touching(rock, {0, 0, 5}), c.kSink, false));
        EXPECT_FLOAT_EQ(s.kSinkForDeformation, c.kSink / 0.02f) << c.kSink;
        EXPECT_EQ(s.collisionCount, c.points) << c.kSink;
    }
    // The first slot holds the third contact's strength, so the two weak contacts before it used
    // up no slot.
    EXPECT_FLOAT_EQ(s.collisionValues[0].y, 0.0011f);
}

// The waits add up to contacts at 0, 0.4, 0.8 and 1.1 s. The last comes just 0.3 s after the one
// before, yet it opens a point, so the second is counted from the first contact and is not
// restarted by those in between.
TEST_F(ShipDamageTest, GroundingsWithinASecondOfTheFirstOpenOnePoint) {
    ShipNew& s = PlayerShip();
    GameObject& shoal = Obstacle("Terrain");
    struct Case {
        float after;  // seconds since the last contact
        int points;
    };
    for (Case c : {Case{0, 1}, Case{0.4f, 1}, Case{0.4f, 1}, Case{0.3f, 2}}) {
        Seconds(c.after);
        Bump(shoal, 2);
        EXPECT_EQ(s.collisionCount, c.points) << "after " << c.after << " s";
    }
}

// Far forward, x is held within 3 m of the centre line and keeps its side: 8 becomes 3 and -8
// becomes -3, while 2 is left alone. At z = 39.9 the same 8 is not moved.
TEST_F(ShipDamageTest, BowPointsMoveToTheCentreLine) {
    ShipNew& s = PlayerShip();
    GameObject& rock = Obstacle("Terrain");
    struct Case {
        Vec3 local;
        float x;
    };
    for (Case c : {Case{{8, 0, 41}, 3}, Case{{-8, 0, 41}, -3}, Case{{8, 0, 39.9f}, 8},
                   Case{{2, 0, 60}, 2}}) {
        // The count before the contact is the index of the slot the new point will take. This
        // relies on the contact opening a point, which a strength of 0.1 does.
        const int n = s.collisionCount;
        s.StartRoutine(
            s.NewCollision(Touching(rock, hull.transform().TransformPoint(c.local)), 0.1f, false));
        EXPECT_NEAR(s.sinkPointLocalPos[static_cast<std::size_t>(n)].x, c.x, 1e-4) << c.local.z;
    }
}

// ----- mines and foundering

TEST_F(ShipDamageTest, AMineAloneFoundersTheShipAfterAboutTwentySeconds) {
    ShipNew& s = PlayerShip();
    body.SetMass(1000);
    gm.bombExplosion =
        Template("Blast", [](World& w) -> GameObject& { return w.CreateObject("Blast"); });
    GameObject& mine = Obstacle("Bomb");
    mine.transform().SetPosition({0, -6, 0});  // right under the centre: no turn, only heave
    // The reference empties when its object is destroyed, so it can show that the mine is gone
    // without touching a dead object.
    const Ref<GameObject> mineLeft = &mine;
    s.collisionCheck = false;  // mines do not wait for the last contact to settle
    s.OnCollisionEnter(Touching(mine, {0, -2, 0}));
    Steps(1);

    EXPECT_FALSE(mineLeft);
    EXPECT_GT(body.velocity().y, 0) << "the blast lifts the hull";
    ASSERT_TRUE(s.explosion);
    EXPECT_NEAR(glm::length(s.explosion->transform().position() - Vec3{0, -6, 0}), 0, 1e-4);
    EXPECT_NEAR(glm::length(s.bombDirection - Vec3{0, 1, 0}), 0, 1e-5);
    ASSERT_EQ(s.collisionCount, 1);
    EXPECT_FLOAT_EQ(s.collisionValues[0].y, 1);

    // With strength 1 the water rises by 0.01 a second. The gauge shows five times the sum, so it
    // is full at 0.2, after about 20 s. The checks at 19.4 s and a second later stand on either
    // side of that.
    Seconds(19.4f);
    EXPECT_FALSE(display.offGame);
    EXPECT_NEAR(s.sumMass, 0.194f, 0.002f);  // 0.01 a second toward 1
    EXPECT_NEAR(gauge.value(), 5 * s.sumMass, 1e-4);
    Seconds(1);
    EXPECT_TRUE(display.offGame) << "the player's ship is lost";
    EXPECT_FALSE(s.collisionCheck);
    EXPECT_FALSE(s.overkillCheck);
    EXPECT_FLOAT_EQ(s.maxFloatForce, 50);

    // Going down, the water grows with the water already in.
    const float before = s.collisionValues[0].x;
    Seconds(10);
    EXPECT_GT(s.collisionValues[0].x, before * 1.09f);
}

struct CapsizeCase {
    bool holed;
    float floatForceAfterTwoSeconds;
};

class ShipCapsizeTest : public ShipDamageTest, public ::testing::WithParamInterface<CapsizeCase> {};

// The hull is turned keel up about its fore and aft axis. The loss must be noticed within one
// step, whether or not any water is coming in.
TEST_P(ShipCapsizeTest, CapsizedShipIsLostWithOrWithoutFlooding) {
    const CapsizeCase c = GetParam();
    ShipNew& s = PlayerShip();
    s.maxFloatForce = 1000;
    if (c.holed) {
        s.StartRoutine(s.NewCollision(Touching(Obstacle("Terrain"), {0, 0, 5}), 0.1f, false));
        // A few steps let flooding begin, so the later check that it stopped has something to
        // stop.
        Steps(5);
    }
    body.SetRotation(math::FromEuler(0, 0, 180));
    Steps(1);
    EXPECT_TRUE(display.offGame);
    const float floodedAtCapsize = s.sumMass;
    Steps(100);
    // The step that finds the capsize may fade the cap as well, which is 0.01 more than the
    // hundred steps account for; the tolerance covers it.
    EXPECT_NEAR(s.maxFloatForce, c.floatForceAfterTwoSeconds, 0.05f) << "holed " << c.holed;
    EXPECT_FLOAT_EQ(s.sumMass, floodedAtCapsize) << "flooding stops with the capsize";
    EXPECT_FALSE(s.collisionCheck) << "a capsized ship takes no further damage";
}

// Without a flooding point the buoyancy cap drops to 50 first; either way it fades 0.5 a second.
INSTANTIATE_TEST_SUITE_P(Holes, ShipCapsizeTest,
                         ::testing::Values(CapsizeCase{false, 50 - 0.5f * 2},
                                           CapsizeCase{true, 1000 - 0.5f * 2}));

TEST_F(ShipDamageTest, ExplosionComesFourToEightSecondsLaterAndBurstsOnce) {
    ShipNew& s = PlayerShip();
    ObjContainer& registry = h.world.CreateObject("Registry").AddComponent<ObjContainer>();
    registry.shipExplosion = Template("Fire", [](World& w) -> GameObject& {
        GameObject& o = w.CreateObject("Fire");
        o.AddComponent<ParticleSystem>().emissionRate = 100;
        // The template is inactive, so the activeSelf check below shows that the ship switches its
        // own copy on.
        o.SetActive(false);
        return o;
    });
    s.StartRoutine(s.Explosion());
    // The two waits bracket the delay: nothing may exist at 3.9 s, and at 8.1 s even the longest
    // delay of 8 s is over.
    Seconds(3.9f);
    EXPECT_FALSE(s.explosion);
    Seconds(4.2f);
    ASSERT_TRUE(s.explosion);
    EXPECT_EQ(s.explosion->transform().parent(), &hull.transform());
    EXPECT_TRUE(s.explosion->activeSelf());
    EXPECT_LE(glm::length(s.explosion->transform().position() -
                          (hull.transform().position() + hull.transform().up())),
              4.0001f);
    // Emission must be back at zero by now even if the fire came at the last moment, 0.1 s ago;
    // the template's rate was 100.
    EXPECT_EQ(s.explosion->GetComponent<ParticleSystem>()->emissionRate, 0);
}

TEST_F(ShipDamageTest, RammedMooredShipShowsAGaugeFoundersAndIsRemovedDeepDown) {
    PlayerShip();
    hull.tag = "Ship";
    body.SetMass(50);
    ui::Canvas& canvas = ui::CreateCanvas(h.world);
    ui::Rect& gaugeTemplate = ui::CreateWidget(h.world, "Gauge", canvas.rect());
    gaugeTemplate.gameObject().SetActive(false);
    ObjContainer& registry = h.world.CreateObject("Registry").AddComponent<ObjContainer>();
    registry.canvas = canvas.rect();
    registry.activeDamageSlider = &gaugeTemplate.gameObject();

    GameObject& moored = h.world.CreateObject("Moored");
    moored.transform().SetPosition({0, 0, 60});
    Rigidbody& mooredBody = moored.AddComponent<Rigidbody>();
    mooredBody.SetUseGravity(false);
    ShipNew& still = moored.AddComponent<ShipNew>();
    still.isStatic = true;
    still.shipRigid = &mooredBody;
    still.centerOfMassY = -2;
    const Ref<GameObject> mooredLeft = &moored;
    Steps(2);

    // A strength of 1.5 lets in 0.015 a second, so the limit of 0.2 is reached at 13⅓ s. The check
    // at 5 s falls well before it, and the one at 14 s just after.
    ship->oldSpeed = {0, 0, 1};  // lost 1 m/s: 50 × 1 × 0.03 = 1.5, full in 13⅓ s
    body.SetVelocity({0, 0, 0});
    still.OnCollisionEnter(Touching(hull, {0, 0, 45}));
    Seconds(5);
    ASSERT_TRUE(still.activeDamageSlider);
    EXPECT_NEAR(still.activeDamageSlider->value(), 5 * still.sumMass, 1e-4);
    EXPECT_NEAR(still.activeDamageSlider->rect()->screenPosition().x, 5000, 1e-2)
        << "no camera: the gauge waits off screen";

    Seconds(9);
    EXPECT_FALSE(still.activeDamageSlider) << "foundered: the gauge goes";
    EXPECT_TRUE(still.isNear);
    // Foundering releases the moored hull's constraints, which leaves it free to go down.
    EXPECT_EQ(mooredBody.constraints(), Freeze::None);
    EXPECT_FALSE(display.offGame) << "a moored ship's loss is not the player's";
    // The loop ends as soon as the reference empties, so the 120 s are an upper bound for the
    // sinking and not a fixed wait.
    for (int s = 0; s < 120 && mooredLeft; ++s)
        Seconds(1);
    EXPECT_FALSE(mooredLeft) << "gone at 150 m down";
}

// With three templates, ship 0 is followed by 1 at the same quality, while ship 2 wraps round to 0
// and moves quality from 2 to 0. A strength of 0.0001 is below the flooding limit, so the contact
// dents without opening a point.
TEST_F(ShipDamageTest, DeformationTestModeStepsTimeAndMovesToTheNextShip) {
    ShipNew& s = PlayerShip();
    gm.isDeformRobot = true;
    gm.shipTemplates.resize(3);
    GameObject& rock = Obstacle("Terrain");
    struct Case {
        int shipInd, nextInd, quality;
    };
    for (Case c : {Case{0, 1, 2}, Case{2, 0, 0}}) {
        gm.shipInd = c.shipInd;
        gm.quality = 2;
        const int timeInd = display.timeInd;
        s.StartRoutine(s.NewCollision(Touching(rock, {0, 0, 5}), 0.0001f, false));
        EXPECT_EQ(display.timeInd, (timeInd + 1) % 3);
        const auto& log = h.world.logLines();
        EXPECT_NE(std::find(log.begin(), log.end(), "NO Z CHECK!!!"), log.end());
        Steps(110);  // 2 s of game time at the faster multiplier, and then some
        EXPECT_EQ(gm.shipInd, c.nextInd);
        EXPECT_EQ(gm.quality, c.quality);
    }
    // The time scale is static and this mode changes it, so it is put back; otherwise later tests
    // in the same process would run at the wrong speed.
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace dm::test
