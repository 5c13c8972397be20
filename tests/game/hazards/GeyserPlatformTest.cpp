// Geysers lifting real bodies, and falling platforms counting real trigger
// passes of the layer-8 trigger that every runner carries.
#include <gtest/gtest.h>

#include "engine/anim/AnimationFiles.h"
#include "engine/app/Application.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/scene/AssetCache.h"
#include "game/hazards/GeyserSystem.h"
#include "game/hazards/PlatformSystem.h"
#include "tests/game/hazards/HazardRig.h"

namespace Tests {
namespace {

using Engine::Vec3;

// Drives the geyser and platform systems on the hazard rig and compares the state in their entity
// components with what bodies, effects and animators do. Geyser tests run the system group by hand
// with a chosen time step, so long periods take few runs and a push can be read from a single
// physics step. Platform tests use whole frames, because their counts come from colliders entering
// and leaving a trigger volume. Platforms and geysers are built inactive, wired, activated and
// spawned as entities before the rig is initialised.
class Geysers : public ::testing::Test {
 protected:
  Geysers() { rig.Add<GeyserSystem>(); }
  Engine::Ecs::Entity AddGeyser(const Vec3& at) {
    Engine::SceneObject& o = rig.Scene.Objects.CreateObject("Geyser", rig.Container, false);
    o.GetTransform().SetPosition(at);
    Engine::SceneObject& jet = rig.Scene.Objects.CreateObject("Jet", &o);
    auto& fx = jet.AddComponent<Engine::ParticleEffect>();
    auto& t = o.AddComponent<GeyserTemplate>();
    t.ParticleSystem = &fx;
    o.SetActive(true);
    return rig.Spawn(t);
  }
  HazardRig rig;
};

TEST_F(Geysers, SwitchOnInTheirFirstFrameThenAlternateEveryTwentySeconds) {
  Engine::Ecs::Entity g = AddGeyser({0.0f, 0.0f, 0.0f});
  rig.Init();
  Engine::ParticleEffect& jet = *g.Get<Geyser>().ParticleSystem.Get();
  // Running the group alone steps no physics, so a step this coarse does no harm. Half a second is
  // exact in binary, so adding up the steps brings no rounding error near the switching point.
  rig.Time->DeltaTime = 0.5f;
  rig.Group->Run();
  EXPECT_TRUE(g.Get<Geyser>().Work);
  EXPECT_TRUE(jet.IsPlaying());
  // The first run starts the period. These 39 runs make 19.5 s and must leave the geyser on; the
  // 40th completes 20 s and turns it off.
  for (int i = 0; i < 39; ++i) rig.Group->Run();  // 19.5 s more
  EXPECT_TRUE(g.Get<Geyser>().Work);
  rig.Group->Run();
  EXPECT_FALSE(g.Get<Geyser>().Work);
  EXPECT_FALSE(jet.IsPlaying());
  // 40 runs of 0.5 s are the full 20 s of rest, after which the geyser comes back on.
  for (int i = 0; i < 40; ++i) rig.Group->Run();
  EXPECT_TRUE(g.Get<Geyser>().Work);
  EXPECT_TRUE(jet.IsPlaying());
}

// The upward push one frame gives, read off the body's velocity after one step
// (gravity off, so only the geyser acts).
TEST_F(Geysers, LiftOnlyInTheColumnBelowFiveMetresAndFadingWithUpwardSpeed) {
  struct Case {
    const char* name;
    Vec3 at;
    float vy;
    float expectedDv;  // in units of one frame's full push
    bool tagged;
  };
  // The expected pushes fit 1 - vy / 10 capped at 1: rising at 5 gives 0.5, rising at 10 gives 0,
  // and falling at 3 gives 1, not 1.3. The tag does not depend on the push: the rows at 5 m up and
  // at 10 m/s are tagged although they get none.
  const Case cases[] = {
      {"1.5 m out is in", {1.5f, 0.0f, 0.0f}, 0.0f, 1.0f, true},
      {"1.51 m out is not", {1.51f, 0.0f, 0.0f}, 0.0f, 0.0f, false},
      {"5 m up: tagged, no push", {0.0f, 5.0f, 0.0f}, 0.0f, 0.0f, true},
      {"rising at 10", {0.0f, 2.0f, 0.0f}, 10.0f, 0.0f, true},
      {"rising at 5 gets half", {0.0f, 2.0f, 0.0f}, 5.0f, 0.5f, true},
      {"falling gets it all", {0.0f, 2.0f, 0.0f}, -3.0f, 1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a rig of its own instead of the fixture's, so no body, geyser or tag carries
    // over into the next case.
    HazardRig local;
    local.Add<GeyserSystem>();
    Engine::SceneObject& o = local.Scene.Objects.CreateObject("Geyser", local.Container, false);
    auto& t = o.AddComponent<GeyserTemplate>();
    o.SetActive(true);
    local.Spawn(t);
    HazardRig::Runner r = local.AddRunner("A", c.at, 1);
    r.Body->SetUseGravity(false);
    local.Init();
    local.Scene.Frame();
    // Set after the first scene step and just before the group runs, so the system sees exactly
    // this speed and the next step adds only the geyser's push.
    r.Body->SetVelocity({0.0f, c.vy, 0.0f});
    local.Time->DeltaTime = HazardRig::Dt;
    local.Group->Run();
    EXPECT_EQ(r.Entity.Has<Geysered>(), c.tagged);
    local.Scene.Frame();
    // Dt appears twice: the system scales its push by the frame time, and one physics step then
    // turns that push into velocity.
    const float full = HazardRig::Dt * GeyserSystem::Strength * HazardRig::Dt;
    EXPECT_NEAR(r.Body->Velocity().y - c.vy, c.expectedDv * full, 0.02f);
  }
}

TEST_F(Geysers, NoTagWhileOff) {
  Engine::Ecs::Entity g = AddGeyser({0.0f, 0.0f, 0.0f});
  HazardRig::Runner r = rig.AddRunner("A", {0.0f, 0.0f, 0.0f}, 1);
  rig.Init();
  rig.Group->Run();
  ASSERT_TRUE(r.Entity.Has<Geysered>());
  // Without this the tag from the first run would still be there, and the last check could not
  // tell an old tag from a new one.
  r.Entity.Del<Geysered>();  // the end of the frame
  // An expired timer makes the next run switch the geyser off without 20 s of runs. That same run
  // must already withhold the tag.
  g.Get<Geyser>().Timer = 0.0f;
  rig.Group->Run();
  EXPECT_FALSE(g.Get<Geyser>().Work);
  EXPECT_FALSE(r.Entity.Has<Geysered>());
}

// The shipped platform controller, so "Tremor" and "Fall" are real triggers.
std::shared_ptr<const Engine::AnimatorController> PlatformController() {
  Engine::RegisterEngineTypes();
  // Static, so the content is installed once however many platforms the tests build; later calls
  // go straight to loading the controller.
  static bool installed = false;
  if (!installed) {
    Engine::InstallContentAssets(std::make_shared<const Engine::ContentRoot>(Engine::ContentRoot::DefaultFolder()));
    installed = true;
  }
  return Engine::Assets().Load<Engine::AnimatorController>("animations/platform.controller.json");
}

// Builds platforms and runners whose colliders really overlap, so that a test can move a runner in
// and out and watch the trigger's count and the platform's state. The platform system is added in
// the constructor, before a test creates its first platform.
class Platforms : public ::testing::Test {
 protected:
  struct Parts {
    Engine::Ecs::Entity Entity;
    PlatformTrigger* Trigger = nullptr;
    Engine::Animator* Animator = nullptr;
    Platform& Data() const { return Entity.Get<Platform>(); }
  };
  // A platform at the origin whose trigger volume (layer 2) covers 3 x 2 x 3 m.
  Parts AddPlatform(bool onEnter, int count, float tremor, bool useConfig = false) {
    Parts p;
    Engine::SceneObject& o = rig.Scene.Objects.CreateObject("Platform", rig.Container, false);
    auto& animator = o.AddComponent<Engine::Animator>();
    animator.SetController(PlatformController());
    Engine::SceneObject& volume = rig.Scene.Objects.CreateObject("Trigger", &o);
    volume.SetLayer(Engine::PhysicsLayers::IgnoreRaycast);
    volume.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto& box = volume.AddComponent<Engine::BoxCollider>();
    box.SetSize({3.0f, 2.0f, 3.0f});
    box.SetIsTrigger(true);
    box.SetEnabled(false);  // the trigger's start switches it on
    auto& trigger = volume.AddComponent<PlatformTrigger>();
    trigger.trigger = &box;
    auto& t = o.AddComponent<PlatformTemplate>();
    t.Trigger = &trigger;
    t.Animator = &animator;
    t.TriggerOnEnter = onEnter;
    t.TriggerCounter = count;
    t.TremorTime = tremor;
    t.UseConfigSettings = useConfig;
    // Activating the parent also brings the child volume to life, so the trigger, animator and
    // template must be fully wired by now. The entity is spawned from the template only
    // afterwards.
    o.SetActive(true);
    p.Entity = rig.Spawn(t);
    p.Trigger = &trigger;
    p.Animator = &animator;
    return p;
  }
  // A runner with the layer-8 foot trigger of the shipped character.
  HazardRig::Runner AddRunner(const Vec3& at, int id) {
    HazardRig::Runner r = rig.AddRunner("Runner", at, id);
    Engine::SceneObject& foot = rig.Scene.Objects.CreateObject("Foot", r.Object);
    foot.SetLayer(HazardRig::ObstacleLayer);
    // With radius 0.3 at height 0.3 the sphere spans y from 0 to 0.6, inside the volume's 0 to 2.
    // The volume reaches 1.5 m from the origin in x and z, so a runner at x = 0 is in it and one
    // at x = 6 is well clear.
    foot.GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    auto& sphere = foot.AddComponent<Engine::SphereCollider>();
    sphere.SetRadius(0.3f);
    sphere.SetIsTrigger(true);
    return r;
  }
  // Moves the runner at once and runs one frame. The systems run before the physics in a frame, so
  // the pass is counted by the end of this call, but the platform system can react to it only in
  // the next frame.
  void Place(const HazardRig::Runner& r, const Vec3& at) {
    r.Object->GetTransform().SetPosition(at);
    rig.Frame();
  }

  // Declared above the rig because members are destroyed in reverse order, and the system in the
  // rig goes on reading this object. That is also why a test can change the settings after the
  // constructor has added the system.
  PlatformConfig config;
  HazardRig rig;

  Platforms() { rig.Add<PlatformSystem>(config); }
};

TEST_F(Platforms, AnEntryCountingPlatformTremblesOnTheFirstEntryThenFalls) {
  Parts p = AddPlatform(true, 5, 0.5f);
  HazardRig::Runner r = AddRunner({6.0f, 0.0f, 0.0f}, 1);
  rig.Init();
  rig.Frames(3);
  EXPECT_EQ(p.Trigger->TriggerCount, 1) << "entry counting arms with 1 whatever the template says";
  Place(r, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(p.Trigger->TriggerCount, 0);
  // The count has reached 0 in the physics part of the frame, after the platform system had its
  // turn, so the tremor needs one more frame.
  EXPECT_FALSE(p.Data().Tremor);
  rig.Frame();
  EXPECT_TRUE(p.Data().Tremor);
  EXPECT_EQ(p.Trigger->TriggerCount, 1) << "armed again when the tremor starts";
  // The system only sets the animator's trigger; the state changes when the animator updates, so
  // it is advanced one step before the check.
  Engine::Animator::UpdateAll(rig.Scene.Objects, HazardRig::Dt, HazardRig::Dt);
  EXPECT_TRUE(p.Animator->IsInState("Tremor"));
  // Staying inside counts no more; the tremor runs out into the fall.
  const float t = rig.RunUntil([&] { return !p.Data().Tremor; }, 2.0f);
  // Three frames of slack, because the end is seen only at whole frames and the tremor had already
  // begun when the measuring started.
  EXPECT_NEAR(t, 0.5f, 3 * HazardRig::Dt);
  EXPECT_EQ(p.Trigger->TriggerCount, 1);
  Engine::Animator::UpdateAll(rig.Scene.Objects, HazardRig::Dt, HazardRig::Dt);
  EXPECT_TRUE(p.Animator->IsInState("Fall"));
}

TEST_F(Platforms, ExitsDoNotCountOnEntryPlatformsAndAColliderCountsAgainOnlyAfterLeaving) {
  // Ten seconds of tremor outlast all the moves below, so the count is watched while the platform
  // is still trembling and its fall does not interfere.
  Parts p = AddPlatform(true, 1, 10.0f);
  HazardRig::Runner r = AddRunner({6.0f, 0.0f, 0.0f}, 1);
  rig.Init();
  rig.Frames(2);
  Place(r, {0.0f, 0.0f, 0.0f});
  rig.Frame();
  ASSERT_TRUE(p.Data().Tremor);
  Place(r, {6.0f, 0.0f, 0.0f});
  EXPECT_EQ(p.Trigger->TriggerCount, 1) << "an exit is no pass here";
  Place(r, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(p.Trigger->TriggerCount, 0) << "back in after leaving counts again";
}

TEST_F(Platforms, AnExitCountingPlatformTremblesOnTheNthExitOfALayer8Collider) {
  Parts p = AddPlatform(false, 2, 0.2f);
  HazardRig::Runner a = AddRunner({6.0f, 0.0f, 0.0f}, 1);
  HazardRig::Runner b = rig.AddRunner("NoFoot", {-6.0f, 0.0f, 0.0f}, 2);  // no layer-8 collider
  rig.Init();
  rig.Frames(2);
  EXPECT_EQ(p.Trigger->TriggerCount, 2);
  Place(b, {0.0f, 0.0f, 0.0f});
  Place(b, {-6.0f, 0.0f, 0.0f});
  EXPECT_EQ(p.Trigger->TriggerCount, 2) << "only layer 8 counts";
  Place(a, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(p.Trigger->TriggerCount, 2) << "entries do not count here";
  Place(a, {6.0f, 0.0f, 0.0f});
  EXPECT_EQ(p.Trigger->TriggerCount, 1);
  EXPECT_FALSE(p.Data().Tremor);
  // The second round trip takes the count from 1 to 0. The extra frame then lets the system start
  // the tremor and arm the trigger again with 2.
  Place(a, {0.0f, 0.0f, 0.0f});
  Place(a, {6.0f, 0.0f, 0.0f});
  rig.Frame();
  EXPECT_TRUE(p.Data().Tremor);
  EXPECT_EQ(p.Trigger->TriggerCount, 2);
}

TEST_F(Platforms, SharedSettingsReplaceTheTemplatesFromTheFirstRun) {
  // Each value differs from what the template below asks for (entry mode, count 1, 9 s), so a
  // setting that was not replaced shows up.
  config.DefaultTriggerCount = 3;
  config.DefaultTremorTime = 0.25f;
  config.TriggerOnEnter = false;
  Parts p = AddPlatform(true, 1, 9.0f, true);
  rig.Init();
  rig.Frame();
  EXPECT_EQ(p.Data().TriggerCount, 3);
  EXPECT_FLOAT_EQ(p.Data().TremorTime, 0.25f);
  EXPECT_FALSE(p.Trigger->TriggerOnEnter);
  EXPECT_EQ(p.Trigger->TriggerCount, 3);
}

TEST_F(Platforms, AZeroCountInExitModeTremblesOnTheFirstRun) {
  // In exit mode the count is taken as given, unlike entry mode, which arms with 1. Zero means
  // that no passes are left to wait for, so no runner is needed here.
  Parts p = AddPlatform(false, 0, 1.0f);
  rig.Init();
  rig.Frame();
  EXPECT_TRUE(p.Data().Tremor);
}

}  // namespace
}  // namespace Tests
