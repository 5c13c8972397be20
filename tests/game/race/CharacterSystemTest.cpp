/*
 * Drives CharacterSystem through a small race rig and checks what it makes of the records on the
 * runners: a Knockdown becomes body velocity, while play state, load, boost and finish become
 * animator parameters and an active or hidden boost effect. WinInfo records decide which runners
 * are tagged and animated as losers. The fixture adds the system to the rig; each test then adds
 * its runners, calls Init, edits components, runs the group and reads the results back from body,
 * animator and entity.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationFiles.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/scene/AssetCache.h"
#include "game/race/CharacterSystem.h"
#include "tests/game/race/RaceAiTestRig.h"

namespace Tests {
namespace {

using Engine::Vec3;

// The runner's own animator controller, as the shipped content has it.
std::shared_ptr<const Engine::AnimatorController> RunnerController() {
  Engine::RegisterEngineTypes();
  // The fixture calls this for each test, but the content root is installed only on the first call
  // in the process; later calls load through the one already in place.
  static bool installed = false;
  if (!installed) {
    Engine::InstallContentAssets(std::make_shared<const Engine::ContentRoot>(Engine::ContentRoot::DefaultFolder()));
    installed = true;
  }
  return Engine::Assets().Load<Engine::AnimatorController>("animations/runner.controller.json");
}

class Characters : public ::testing::Test {
 protected:
  Characters() {
    // Set before the system is added. The knockdown test expects exactly this value back as the
    // runner's speed along x.
    config.KnockoutImpulse = 6.0f;
    rig.Add<CharacterSystem>(config);
  }
  RaceAiRig::Runner AddRunner(const char* name, const Vec3& at, int id, bool rival = true) {
    RaceAiRig::Runner r = rig.AddCharacter(name, at, id, rival);
    auto& animator = r.Object->AddComponent<Engine::Animator>();
    animator.SetController(controller);
    r.Data().Animator = &animator;
    return r;
  }
  // Dereferences the stored animator without a check, so it is only for runners made by AddRunner,
  // which fills that field.
  static Engine::Animator& AnimatorOf(const RaceAiRig::Runner& r) { return *r.Data().Animator.Get(); }

  // Members are built in this order and destroyed in reverse: the controller is loaded before the
  // rig exists, and the rig goes first, while the config it was given is still alive.
  std::shared_ptr<const Engine::AnimatorController> controller = RunnerController();
  CharacterConfig config;
  RaceAiRig rig;
};

TEST_F(Characters, AKnockdownPushesOnceAwayFromTheHitAndRunsOut) {
  RaceAiRig::Runner r = AddRunner("Runner", {0.0f, 0.0f, 0.0f}, 1);
  rig.Init();
  rig.Frames(10);  // settle on the ground
  Knockdown& hit = r.Entity.Get<Knockdown>();
  // From the hit to the runner is (2, -3, 0). With the height dropped and the length scaled to 1
  // that is (1, 0, 0), and an impulse of 6 gives the velocity (6, 0, 0) expected below.
  hit.OtherPos = {-2.0f, 3.0f, 0.0f};  // height does not matter, only the side
  hit.Timer = 0.1f;
  rig.Group->Run();
  EXPECT_TRUE(r.Entity.Get<Knockdown>().Reflected);
  EXPECT_NEAR(r.Body->Velocity().x, 6.0f, 1e-3f);
  EXPECT_NEAR(r.Body->Velocity().z, 0.0f, 1e-3f);

  // A second hit while down refreshes the timer but gives no second push.
  r.Body->SetVelocity({0.0f, 0.0f, 1.0f});
  r.Entity.Get<Knockdown>().OtherPos = {0.0f, 0.0f, 5.0f};
  r.Entity.Get<Knockdown>().Timer = 0.1f;
  int runs = 0;
  // The timer goes 0.07, 0.04, 0.01, -0.02 over four runs, and the fifth removes the record. The
  // cap of 20 ends the loop if it is never removed.
  while (r.Entity.Has<Knockdown>() && runs < 20) {
    rig.Time->DeltaTime = 0.03f;
    rig.Group->Run();
    ++runs;
    if (runs == 1) {
      // A push away from z = 5 would point towards -z, so an unchanged z of 1 shows that none was
      // given.
      EXPECT_NEAR(r.Body->Velocity().z, 1.0f, 1e-3f);
    }
  }
  EXPECT_EQ(runs, 5) << "0.1 s counted down by 0.03 s, removed in the first run that finds it at or below 0";
}

TEST_F(Characters, AHitFromStraightAboveStopsWithoutAPush) {
  RaceAiRig::Runner r = AddRunner("Runner", {1.0f, 0.0f, 2.0f}, 1);
  rig.Init();
  // The runner starts out moving, so the zero speed below must come from the knockdown. The hit
  // shares the runner's x and z, which leaves no sideways direction to push in.
  r.Body->SetVelocity({3.0f, 0.0f, -2.0f});
  Knockdown& hit = r.Entity.Get<Knockdown>();
  hit.OtherPos = {1.0f, 4.0f, 2.0f};
  hit.Timer = 0.1f;
  rig.Group->Run();
  EXPECT_NEAR(Engine::Math::Magnitude(r.Body->Velocity()), 0.0f, 1e-4f);
}

TEST_F(Characters, TheAnimatorHearsPlayCarryingFallingAndTheFinish) {
  RaceAiRig::Runner r = AddRunner("Runner", {0.0f, 0.0f, 0.0f}, 0, false);
  auto& boost = rig.Scene.Objects.CreateObject("Boost", r.Object).AddComponent<Engine::ParticleEffect>();
  r.Data().BoostParticle = &boost;
  rig.Init();
  Engine::Animator& a = AnimatorOf(r);

  // Grounded stays false for the first two runs, so the change in Fall between them comes from the
  // game state alone.
  r.Data().Grounded = false;
  rig.EnterState<Modules::EventGroup::NextLevelState>();
  rig.Group->Run();
  EXPECT_FALSE(a.GetBool("Run"));
  EXPECT_FALSE(a.GetBool("Fall")) << "outside play a falling character does not fall";
  EXPECT_FALSE(a.GetBool("HasPlanks"));
  EXPECT_FALSE(boost.Object().ActiveSelf());

  rig.EnterState<Modules::EventGroup::GamePlayState>();
  r.Carry(1);
  r.Entity.Get<Boosted>().Timer = 10.0f;
  rig.Group->Run();
  EXPECT_TRUE(a.GetBool("Run"));
  EXPECT_TRUE(a.GetBool("Fall"));
  EXPECT_TRUE(a.GetBool("HasPlanks"));
  EXPECT_FALSE(a.GetBool("OnTop"));
  EXPECT_TRUE(boost.Object().ActiveSelf());

  r.Data().Grounded = true;
  r.Entity.Del<Boosted>();
  r.Entity.Get<WinTag>();
  rig.Group->Run();
  EXPECT_FALSE(a.GetBool("Fall"));
  EXPECT_TRUE(a.GetBool("OnTop"));
  EXPECT_FALSE(boost.Object().ActiveSelf());
}

TEST_F(Characters, OnlyTheFirstWinnerRecordCountsAndLosersAreMarkedForOneRun) {
  RaceAiRig::Runner player = AddRunner("Player", {0.0f, 0.0f, 0.0f}, 0, false);
  RaceAiRig::Runner first = AddRunner("First", {3.0f, 0.0f, 0.0f}, 1);
  RaceAiRig::Runner second = AddRunner("Second", {6.0f, 0.0f, 0.0f}, 2);
  rig.Init();
  // Gives the loser some speed, so that its stop can be seen.
  second.Body->SetVelocity({0.0f, 0.0f, 3.0f});
  // Two staircases completed in the same frame.
  rig.World.NewEntity().Get<WinInfo>().WinPlayerId = 1;
  rig.World.NewEntity().Get<WinInfo>().WinPlayerId = 2;
  rig.Group->Run();

  EXPECT_FALSE(first.Entity.Has<LooseTag>());
  EXPECT_TRUE(second.Entity.Has<LooseTag>());
  EXPECT_TRUE(player.Entity.Has<LooseTag>());
  EXPECT_NEAR(Engine::Math::Magnitude(second.Body->Velocity()), 0.0f, 1e-4f);
  // A short step lets each controller start its transition; the target is then read as the next
  // state, since the blend is still under way.
  for (const RaceAiRig::Runner* r : {&player, &first, &second}) AnimatorOf(*r).Advance(0.01f);
  EXPECT_EQ(AnimatorOf(first).NextStateName(), "Win");
  EXPECT_EQ(AnimatorOf(second).NextStateName(), "Lose");
  EXPECT_EQ(AnimatorOf(player).NextStateName(), "Lose");

  // With the records left in place, the next run could mark the losers again and hide whether the
  // tags last for one run only.
  rig.World.RemoveAll<WinInfo>();
  rig.Group->Run();
  EXPECT_FALSE(second.Entity.Has<LooseTag>());
  EXPECT_FALSE(player.Entity.Has<LooseTag>());
}

}  // namespace
}  // namespace Tests
