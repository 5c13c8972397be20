/*
 * Runs particle effects in a small scene without drawing anything, and checks how many particles
 * live, where they are and how they look. Each test takes an effect from the shared fixture, sets
 * its public fields, starts it with Play or Emit, and steps the whole scene by a fixed time.
 * Particles live ten seconds unless a test says otherwise, so in the shorter runs the count equals
 * the number emitted.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

using Engine::ParticleEffect;

struct FxScene {
  // Must stay above World: members are built in the order of declaration, and World's initialiser
  // uses Clock.
  Engine::GameClock Clock;
  Engine::Scene World{Clock};

  ParticleEffect& Add(bool playOnAwake = false) {
    // Created inactive, because activation is what reads PlayOnAwake. The field has to be set
    // before SetActive(true) below.
    Engine::SceneObject& o = World.CreateObject("Fx", nullptr, false);
    ParticleEffect& e = o.AddComponent<ParticleEffect>();
    e.PlayOnAwake = playOnAwake;
    e.LifetimeMin = e.LifetimeMax = 10.0f;
    o.SetActive(true);
    return e;
  }
  void Run(float seconds, float step = 1.0f / 60.0f) {
    // The small margin absorbs rounding in the sum, which could otherwise add a step. One second
    // at 0.25 gives steps at 0, 0.25, 0.5 and 0.75, so four.
    for (float t = 0.0f; t < seconds - 1e-6f; t += step) ParticleEffect::UpdateAll(World, step);
  }
};

TEST(ParticleEffectTest, RateEmitsEvenlyAcrossFrames) {
  struct Case {
    float Rate, Seconds, Step;
    int Expected;
  };
  const Case cases[] = {{10.0f, 1.0f, 1.0f / 60.0f, 10},
                        {10.0f, 1.0f, 0.25f, 10},
                        {30.0f, 0.5f, 1.0f / 30.0f, 15},
                        {0.0f, 1.0f, 0.1f, 0}};
  for (const Case& c : cases) {
    FxScene s;
    ParticleEffect& e = s.Add();
    e.RateOverTime = c.Rate;
    e.Duration = 5.0f;
    e.Play();
    s.Run(c.Seconds, c.Step);
    // Rate times seconds, such as 30 * 0.5 = 15. One particle either way is allowed, as rounding
    // decides whether the last falls inside the run.
    EXPECT_NEAR(e.ParticleCount(), c.Expected, 1) << c.Rate << " per s, step " << c.Step;
  }
}

TEST(ParticleEffectTest, BurstsFireOncePerCycleAndRespectTheCap) {
  FxScene s;
  ParticleEffect& e = s.Add();
  e.RateOverTime = 0.0f;
  e.Duration = 1.0f;
  // The two lists are read in pairs: 20 particles at 0 s and 5 at 0.5 s of each cycle.
  e.BurstTimes = {0.0f, 0.5f};
  e.BurstCounts = {20, 5};
  e.Play();
  s.Run(0.1f);
  EXPECT_EQ(e.ParticleCount(), 20);
  s.Run(0.5f);
  EXPECT_EQ(e.ParticleCount(), 25);
  s.Run(0.5f);  // second loop: the burst at 0 again
  EXPECT_EQ(e.ParticleCount(), 45);

  e.MaxParticles = 50;
  // Runs from about 1.1 s to 2.1 s, past the bursts at 1.5 s and 2 s. Uncapped that would be 45 +
  // 5 + 20 = 70.
  s.Run(1.0f);
  EXPECT_EQ(e.ParticleCount(), 50);
}

TEST(ParticleEffectTest, ParticlesDieAtTheEndOfTheirLifetime) {
  FxScene s;
  ParticleEffect& e = s.Add();
  e.RateOverTime = 0.0f;
  e.LifetimeMin = e.LifetimeMax = 0.5f;
  // Emits at once, without Play, so the effect is alive only through its particles.
  e.Emit(8);
  s.Run(0.4f);
  EXPECT_EQ(e.ParticleCount(), 8);
  s.Run(0.15f);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.IsAlive());
}

TEST(ParticleEffectTest, StopEndsEmissionAndNonLoopingEffectsStopThemselves) {
  FxScene s;
  ParticleEffect& e = s.Add();
  e.Duration = 1.0f;
  e.RateOverTime = 10.0f;
  e.Play();
  s.Run(0.5f);
  e.Stop();
  EXPECT_FALSE(e.IsPlaying());
  const int left = e.ParticleCount();
  s.Run(0.5f);
  EXPECT_EQ(e.ParticleCount(), left);  // no new ones, the old ones live on
  EXPECT_TRUE(e.IsAlive());
  // With true, the living particles are removed as well.
  e.Stop(true);
  EXPECT_EQ(e.ParticleCount(), 0);

  ParticleEffect& once = s.Add();
  once.Looping = false;
  once.Duration = 0.5f;
  once.RateOverTime = 10.0f;
  once.Play();
  // Emission ends after 0.5 s, at about 10 * 0.5 = 5 particles. They outlive this run, so the
  // count still shows them.
  s.Run(2.0f);
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_NEAR(once.ParticleCount(), 5, 1);
}

TEST(ParticleEffectTest, ActivationPlaysOnAwakeAndDeactivationClears) {
  FxScene s;
  ParticleEffect& e = s.Add(true);
  EXPECT_TRUE(e.IsPlaying());
  s.Run(0.5f);
  EXPECT_GT(e.ParticleCount(), 0);
  e.Object().SetActive(false);
  EXPECT_FALSE(e.IsPlaying());
  EXPECT_EQ(e.ParticleCount(), 0);
  ParticleEffect::UpdateAll(s.World, 0.5f);  // inactive effects are not stepped
  EXPECT_EQ(e.ParticleCount(), 0);
}

TEST(ParticleEffectTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollow) {
  FxScene s;
  ParticleEffect& world = s.Add();
  ParticleEffect& local = s.Add();
  local.Space = Engine::SimulationSpace::Local;
  for (ParticleEffect* e : {&world, &local}) {
    e->SpeedMin = e->SpeedMax = 0.0f;
    e->Radius = 0.0f;
    // Emitted at the origin with no speed, and only then is the emitter moved. The world-space
    // particle stays at x 0, the local one is carried to 5.
    e->Emit(1);
    e->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
  }
  s.Run(0.1f);
  EXPECT_NEAR(world.WorldPosition(world.Particles()[0]).x, 0.0f, 1e-5f);
  EXPECT_NEAR(local.WorldPosition(local.Particles()[0]).x, 5.0f, 1e-5f);
}

TEST(ParticleEffectTest, MotionColourAndSizeFollowTheSettings) {
  FxScene s;
  ParticleEffect& e = s.Add();
  e.Shape = Engine::ParticleShape::Cone;
  // No angle and no radius leave a single path straight up the y axis, so x must stay 0.
  e.ConeAngle = 0.0f;
  e.Radius = 0.0f;
  e.SpeedMin = e.SpeedMax = 2.0f;
  e.GravityModifier = 1.0f;
  e.LifetimeMin = e.LifetimeMax = 2.0f;
  e.StartColorA = e.StartColorB = Engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
  e.ColorOverLife = {Engine::Color(1, 1, 1, 1), Engine::Color(1, 1, 1, 0)};
  e.SizeMin = e.SizeMax = 0.5f;
  e.SizeOverLife = {1.0f, 3.0f};
  e.Emit(1);
  // Half of the two-second life. Alpha is midway from 1 to 0, green is 0.5 * 1, and size is 0.5 *
  // 2, midway between the factors 1 and 3. The fine step keeps the error of the summed motion
  // within the tolerance.
  s.Run(1.0f, 0.001f);
  const Engine::Particle& p = e.Particles()[0];
  // Up at 2 m/s against gravity for one second.
  EXPECT_NEAR(p.Position.y, 2.0f - 0.5f * 9.81f, 0.02f);
  EXPECT_NEAR(p.Position.x, 0.0f, 1e-5f);
  EXPECT_NEAR(e.ColorOf(p).a, 0.5f, 0.01f);
  EXPECT_NEAR(e.ColorOf(p).g, 0.5f, 1e-5f);
  EXPECT_NEAR(e.SizeOf(p), 1.0f, 0.01f);
}

TEST(ParticleEffectTest, TheSameSeedGivesTheSameParticles) {
  auto run = [] {
    // The generator is shared by the whole process, so it is seeded again at the start of each
    // run.
    Engine::Random::Seed(42);
    FxScene s;
    ParticleEffect& e = s.Add();
    e.Shape = Engine::ParticleShape::Sphere;
    e.SpeedMin = 1.0f;
    e.SpeedMax = 3.0f;
    e.Emit(10);
    s.Run(0.5f);
    return e.Particles();
  };
  const auto a = run();
  const auto b = run();
  // Stops here on a mismatch, since the loop indexes both lists by the size of the first.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].Position, b[i].Position);
}

}  // namespace
