/*
 * Checks particle emission, motion and ageing in two settings. The first tests drive a
 * ParticleSimulation by hand and pass a ParticleEmitter with the current settings to each Step, so
 * a changed setting counts from the next step on. The later ones put a ParticleSystem in a
 * headless world, where the Renderer's frame steps it and time scale, activity, Stop and Play
 * decide whether it advances. Where a test counts emissions, a lifetime of 100 seconds keeps
 * deaths out of the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameObject.h"
#include "core/Time.h"
#include "render/ParticleSimulation.h"
#include "render/ParticleSystem.h"
#include "render/Renderer.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

constexpr float kFrame = 1.f / 60;

void StepFor(ParticleSimulation& sim, const ParticleEmitter& e, float seconds,
             float frame = kFrame) {
    // Rounded, not truncated: the quotient of two floats can land just under a whole number, and
    // cutting it off would lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / frame));
    for (int i = 0; i < frames; ++i)
        sim.Step(e, frame);
}

TEST(ParticleSimulation, EmitsAtTheRateOverVirtualTime) {
    ParticleSimulation sim;
    ParticleEmitter e;
    e.emissionRate = 10;
    e.startLifetime = 100;
    StepFor(sim, e, 1);
    EXPECT_EQ(sim.count(), 10u);
    StepFor(sim, e, 2.5f);
    EXPECT_EQ(sim.count(), 35u);
}

TEST(ParticleSimulation, CountDoesNotDependOnTheFrameLength) {
    // At 24 per second a step is due 0.8 particles at 1/30 s, a sixth of one at 1/144 s and 6 at
    // 0.25 s. Fractions therefore have to carry over between steps, and one step has to be able to
    // emit several.
    for (const float frame : {1.f / 30, 1.f / 60, 1.f / 144, 0.25f}) {
        ParticleSimulation sim;
        ParticleEmitter e;
        e.emissionRate = 24;
        e.startLifetime = 100;
        StepFor(sim, e, 2, frame);
        EXPECT_EQ(sim.count(), 48u) << "frame " << frame;
    }
}

TEST(ParticleSimulation, SettlesAtRateTimesLifetime) {
    ParticleSimulation sim;
    ParticleEmitter e;
    e.emissionRate = 20;
    e.startLifetime = 1.5f;
    StepFor(sim, e, 10);
    // 20 per second living 1.5 s makes 30 alive. The tolerance of 1 allows for a particle right at
    // its birth or death when the run ends; the total of 200 also counts the dead.
    EXPECT_NEAR(static_cast<double>(sim.count()), 30.0, 1.0);
    EXPECT_EQ(sim.emittedTotal(), 200u);
    for (const Particle& p : sim.particles())
        EXPECT_LT(p.age, p.lifetime);
}

TEST(ParticleSimulation, StoppedEmitterLetsItsParticlesLiveOut) {
    ParticleSimulation sim;
    ParticleEmitter e;
    e.emissionRate = 10;
    e.startLifetime = 2;
    StepFor(sim, e, 1);
    ASSERT_EQ(sim.count(), 10u);
    e.emitting = false;
    StepFor(sim, e, 0.5f);
    EXPECT_EQ(sim.count(), 10u);  // the oldest is 1.5 s old
    // The youngest particle was emitted about 1 s into the run. At 3.1 s it is 2.1 s old, past its
    // lifetime of 2.
    StepFor(sim, e, 1.6f);
    EXPECT_EQ(sim.count(), 0u);
}

TEST(ParticleSimulation, StartValuesAndConeDirection) {
    ParticleSimulation sim;
    ParticleEmitter e;
    e.emissionRate = 1000;
    e.startSpeed = 4;
    e.startSize = 2.5f;
    e.startColor = {0.2f, 0.4f, 0.6f, 0.8f};
    e.coneAngle = 25;
    e.position = {10, 20, 30};
    // Forward turned to +y: a funnel's smoke.
    e.rotation = glm::angleAxis(-90 * kDeg2Rad, axis::right);
    // One long step emits 1000 × 0.1 = 100 particles, born at different moments within it.
    sim.Step(e, 0.1f);
    ASSERT_EQ(sim.count(), 100u);
    const float cosCone = std::cos(25 * kDeg2Rad);
    for (const Particle& p : sim.particles()) {
        EXPECT_FLOAT_EQ(p.size, 2.5f);
        EXPECT_EQ(p.color, e.startColor);
        EXPECT_NEAR(glm::length(p.velocity), 4, 1e-4);
        // The dot product of two unit vectors is the cosine of the angle between them, so staying
        // inside the cone means at least cos 25°, about 0.906. The small slack is for rounding.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), axis::up), cosCone - 1e-5f);
        // It has moved along its velocity for the part of the step since it was emitted.
        EXPECT_NEAR(glm::distance(p.position, e.position), 4 * p.age, 1e-4);
    }
}

TEST(ParticleSimulation, ForceOverLifetimeIsExactForAnyFrames) {
    ParticleSimulation sim;
    ParticleEmitter e;
    e.emissionRate = 1;
    e.startSpeed = 0;
    e.startLifetime = 10;
    e.forceOverLifetime = {1, -2, 0.5f};
    // One particle, emitted exactly at the end of the first second.
    StepFor(sim, e, 1);
    ASSERT_EQ(sim.count(), 1u);
    // At one per second the next two seconds would add more particles; switching emission off
    // keeps this one alone.
    e.emitting = false;
    StepFor(sim, e, 2);
    const Particle& p = sim.particles().front();
    // At t = 2 the velocity is (2, -4, 1) and the move is (2, -4, 1) as well. Adding the force to
    // the velocity first and then moving by it would put y off by f t dt / 2 = 0.033, far outside
    // the tolerance of 1e-3.
    const float t = p.age;
    EXPECT_NEAR(t, 2, 1e-4);
    EXPECT_NEAR(p.velocity.y, -2 * t, 1e-4);
    EXPECT_NEAR(p.velocity.x, t, 1e-4);
    EXPECT_NEAR(p.position.y, -t * t, 1e-3);  // f t² / 2
    EXPECT_NEAR(p.position.x, 0.5f * t * t, 1e-3);
    EXPECT_NEAR(p.position.z, 0.25f * t * t, 1e-3);
}

TEST(ParticleSimulation, KeepsToItsMaximum) {
    ParticleSimulation sim;
    ParticleEmitter e;
    e.emissionRate = 1000;
    e.startLifetime = 100;
    e.maxParticles = 50;
    StepFor(sim, e, 1);
    EXPECT_EQ(sim.count(), 50u);
}

TEST(ParticleSimulation, SameSeedSameParticles) {
    ParticleSimulation a(7), b(7);
    ParticleEmitter e;
    StepFor(a, e, 1);
    StepFor(b, e, 1);
    ASSERT_EQ(a.count(), b.count());
    // Compared index by index, so the order of the particles has to repeat along with their
    // directions.
    for (std::size_t i = 0; i < a.count(); ++i) {
        EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
    }
}

// Where the particles have got to is worked out only when someone looks; looking rarely must
// find them exactly where looking every step does: through changes of force and lifetime
// (the young outliving the old), a pause longer than the moves kept owed, and a Clear.
TEST(ParticleSimulation, LookingRarelyFindsThemWhereLookingEveryStepDoes) {
    ParticleSimulation every(11), rarely(11);
    ParticleEmitter e;
    e.emissionRate = 90;
    e.maxParticles = 400;
    e.coneAngle = 60;
    for (int step = 0; step < 3000; ++step) {
        if (step % 100 == 0) {
            e.forceOverLifetime = {0.3f * static_cast<float>(step % 7) - 1, -9.81f, 0.5f};
            // The lifetime switches every 100 steps, 1.67 s of running time. A particle born at
            // step 99 lives 3 s and one born at step 100 only 0.7 s, so they do not die in the
            // order of their birth.
            e.startLifetime = step % 200 == 0 ? 3.f : 0.7f;
        }
        e.position += Vec3{0.05f, 0, 0.2f};
        const float dt = step >= 1000 && step < 2200 ? 0.f : kFrame;  // a long pause
        // The rarely read simulation was last looked at on step 2495, so it still owes moves here.
        // Those must go with the cleared particles and not reach the ones emitted afterwards.
        if (step == 2600) {
            every.Clear();
            rarely.Clear();
        }
        every.Step(e, dt);
        rarely.Step(e, dt);
        (void)every.particles();
        // The count is compared on every step without looking at the second simulation's
        // particles, so deaths have to be counted even while moves are owed.
        ASSERT_EQ(every.count(), rarely.count()) << step;
        // The looks fall on steps 0, 499, 998, 1497, 1996, 2495 and 2994: two of them inside the
        // pause, the last one after the Clear.
        if (step % 499 != 0) continue;
        const std::vector<Particle>& a = every.particles();
        const std::vector<Particle>& b = rarely.particles();
        ASSERT_EQ(a.size(), b.size()) << step;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Exact equality with no tolerance: catching up on owed moves has to round just as
            // moving at each step does.
            ASSERT_EQ(a[i].position, b[i].position) << step << " " << i;
            ASSERT_EQ(a[i].velocity, b[i].velocity) << step << " " << i;
            ASSERT_EQ(a[i].age, b[i].age) << step << " " << i;
        }
    }
}

// The effect's component says where it is only for a step that may emit; every other step
// must do without it.
TEST(ParticleSimulation, AStepThatEmitsNothingNeedsNoPlace) {
    ParticleSimulation told(5), untold(5);
    ParticleEmitter e;
    e.emissionRate = 7;  // under one particle most frames
    e.startSpeed = 2;
    e.forceOverLifetime = {0, 1, 0};
    int emitting = 0;
    for (int step = 0; step < 600; ++step) {
        e.emitting = step % 200 < 150;
        e.position = {0.1f * static_cast<float>(step), 0, 0};
        e.rotation = glm::angleAxis(0.01f * static_cast<float>(step), Vec3(0, 1, 0));
        ParticleEmitter blind = e;
        // Emits is asked with the same emitter and frame length as the Step that follows, since
        // its answer holds for that step.
        if (!untold.Emits(e, kFrame)) {
            // NaN spreads through any arithmetic it enters and equals nothing, itself included, so
            // a step that used this place for a particle would fail the comparisons at the end.
            blind.position = Vec3(std::nanf(""));
            blind.rotation = Quat(std::nanf(""), 0, 0, 0);
        } else {
            ++emitting;
        }
        told.Step(e, kFrame);
        untold.Step(blind, kFrame);
    }
    // Emission is on for 450 of the 600 steps, 7.5 s at 7 per second, which makes about 52
    // particles. The bound leaves Emits some room for caution but rules out an answer of true on
    // each of the 450.
    EXPECT_LT(emitting, 100);
    ASSERT_EQ(told.count(), untold.count());
    for (std::size_t i = 0; i < told.count(); ++i) {
        EXPECT_EQ(told.particles()[i].position, untold.particles()[i].position) << i;
        EXPECT_EQ(told.particles()[i].velocity, untold.particles()[i].velocity) << i;
    }
}

// ----- in a world, stepped by the renderer's frame

struct EffectWorld : ::testing::Test {
    test::HeadlessWorld h;
    Renderer renderer{h.world};
    ParticleSystem* smoke = nullptr;

    void SetUp() override {
        GameObject& o = h.world.CreateObject("Funnel");
        smoke = &o.AddComponent<ParticleSystem>();
        smoke->emissionRate = 12;
        smoke->startLifetime = 100;
    }
};

TEST_F(EffectWorld, NullRendererStepsEffectsByScaledTime) {
    h.Seconds(1);
    EXPECT_EQ(smoke->particleCount(), 12);
    Time::SetTimeScale(0);
    h.Seconds(1);
    EXPECT_EQ(smoke->particleCount(), 12);  // paused with the game
    // At scale 2 one second of frames is two seconds for the effect: 12 + 2 × 12 = 36.
    Time::SetTimeScale(2);
    h.Seconds(1);
    EXPECT_EQ(smoke->particleCount(), 36);
}

TEST_F(EffectWorld, StopAndPlay) {
    h.Seconds(1);
    smoke->Stop();
    EXPECT_FALSE(smoke->isPlaying());
    h.Seconds(1);
    EXPECT_EQ(smoke->particleCount(), 12);
    // The second spent stopped is not made up for: half a second after Play adds 6 to the 12 that
    // stayed alive.
    smoke->Play();
    h.Seconds(0.5f);
    EXPECT_EQ(smoke->particleCount(), 18);
}

TEST_F(EffectWorld, InactiveEffectIsNotStepped) {
    h.Seconds(1);
    smoke->gameObject().SetActive(false);
    h.Seconds(1);
    smoke->gameObject().SetActive(true);
    EXPECT_EQ(smoke->particleCount(), 12);
}

TEST_F(EffectWorld, ParticlesStayWhereTheyWereEmitted) {
    smoke->startSpeed = 0;
    h.Seconds(1);
    smoke->transform().SetPosition({100, 0, 0});
    // The frame after the move is due 12 / 60 = 0.2 of a particle and may emit one at the new
    // place. Counting by position instead of in total keeps that one out.
    h.Frames(1);
    int nearOrigin = 0;
    for (const Particle& p : smoke->simulation().particles()) {
        if (glm::length(p.position) < 1e-3f) ++nearOrigin;
    }
    EXPECT_EQ(nearOrigin, 12);
}

TEST_F(EffectWorld, ACopyStartsWithoutParticles) {
    h.Seconds(1);
    GameObject& copy = h.world.Instantiate(smoke->gameObject());
    EXPECT_EQ(copy.GetComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_EQ(copy.GetComponent<ParticleSystem>()->emissionRate, 12);
}

// Each effect draws its own stream, taken from its scene in the order effects wake: two
// effects of one scene differ, and the same scene set up again draws the same.
TEST_F(EffectWorld, EffectsDrawTheirOwnStreamsTheSameInEveryRun) {
    auto velocities = [](const ParticleSystem& p) {
        std::vector<Vec3> v;
        for (const Particle& q : p.simulation().particles())
            v.push_back(q.velocity);
        return v;
    };
    // Copied before the first frame, so both effects run for the same time and their velocities
    // differ only by stream.
    GameObject& second = h.world.Instantiate(smoke->gameObject());
    h.Seconds(1);
    const std::vector<Vec3> first = velocities(*smoke);
    ASSERT_EQ(first.size(), 12u);
    EXPECT_NE(velocities(*second.GetComponent<ParticleSystem>()), first);

    test::HeadlessWorld again;
    Renderer drawn{again.world};
    // Like smoke, this is the first effect to wake in its scene, so it gets the same stream even
    // though the other scene holds a second effect.
    ParticleSystem& same = again.world.CreateObject("Funnel").AddComponent<ParticleSystem>();
    same.emissionRate = 12;
    same.startLifetime = 100;
    again.Seconds(1);
    EXPECT_EQ(velocities(same), first);
}

}  // namespace
}  // namespace dm
