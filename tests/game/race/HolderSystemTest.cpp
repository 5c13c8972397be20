#include "game/race/HolderSystem.h"

#include <gtest/gtest.h>

#include "game/race/LerpSystem.h"
#include "tests/game/race/RaceCoreRig.h"

namespace {

using Tests::RaceCoreRig;

TEST(HolderSystem, LeanSwingsWithinItsBoundsAndReverses) {
  PlankHolderConfig config;
  config.MaxDiff = 0.2f;
  config.Diff = 1.0f;
  PlankHolder holder;
  holder.MoveRight = true;
  const Engine::Vec3 forward{0.0f, 0.0f, 1.0f};
  int reversals = 0;
  bool last = holder.MoveRight;
  for (int i = 0; i < 600; ++i) {
    HolderSystem::Swing(holder, config, forward, 1.0f / 60.0f);
    holder.LastForward = forward;
    ASSERT_LE(std::abs(holder.Xdiff), config.MaxDiff);
    ASSERT_LE(std::abs(holder.diffAngle), 1.0f);
    if (holder.MoveRight != last) ++reversals, last = holder.MoveRight;
  }
  EXPECT_GE(reversals, 2);

  // Without swing, running straight keeps the lean; turning alone moves it.
  config.Diff = 0.0f;
  const float lean = holder.Xdiff;
  HolderSystem::Swing(holder, config, forward, 0.1f);
  EXPECT_FLOAT_EQ(holder.Xdiff, lean);
  holder.LastForward = {1.0f, 0.0f, 0.0f};  // turned a quarter since the last frame
  HolderSystem::Swing(holder, config, forward, 0.1f);
  EXPECT_NE(holder.Xdiff, lean);
}

TEST(HolderSystem, PosesSettledPlanksAndLeavesGlidingOnesToTheGlide) {
  RaceCoreRig rig;
  PlankHolderConfig config;
  config.MaxDiff = 0.3f;
  config.Diff = 1.0f;
  rig.Add<LerpSystem>();
  rig.Add<HolderSystem>(config);
  rig.Init();
  auto a = rig.AddCharacter("A", {0.0f, 0.0f, 0.0f});
  std::vector<Engine::Ecs::Entity> planks;
  for (int i = 0; i < 3; ++i) {
    planks.push_back(rig.AddPlank({0.0f, 0.05f, 3.0f + static_cast<float>(i)}));
    RaceCoreRig::Load(a, planks.back());
  }
  // The top plank is still on its way.
  Lerp& lerp = planks[2].Get<Lerp>();
  lerp.TargetPos = a.Entity.Get<PlankHolder>().Offset * 2.0f;
  const Engine::Vec3 before = RaceCoreRig::ObjectOf(planks[2]).GetTransform().LocalPosition();
  rig.Frame(0.05f);  // 20 * dt = 1: the height arrives at once, the rest follows slowly

  const PlankHolder& holder = a.Entity.Get<PlankHolder>();
  for (int i = 0; i < 2; ++i) {
    const Engine::Transform& t = RaceCoreRig::ObjectOf(planks[static_cast<size_t>(i)]).GetTransform();
    const float fi = static_cast<float>(i);
    const Engine::Vec3 want = holder.Offset * fi + Engine::Vec3(0.0f, 0.0f, holder.Xdiff * fi * fi / 2.0f);
    EXPECT_NEAR(glm::distance(t.LocalPosition(), want), 0.0f, 1e-5f) << i;
  }
  const Engine::Vec3 gliding = RaceCoreRig::ObjectOf(planks[2]).GetTransform().LocalPosition();
  EXPECT_NEAR(gliding.y, lerp.TargetPos.y, 1e-4f);
  EXPECT_NEAR(gliding.z, before.z + (lerp.TargetPos.z - before.z) * 0.15f, 1e-4f);
  EXPECT_TRUE(planks[2].Has<Lerp>());

  // Once it arrives the glide ends and the sway takes over.
  for (int i = 0; i < 600 && planks[2].Has<Lerp>(); ++i) rig.Frame();
  EXPECT_FALSE(planks[2].Has<Lerp>());
}

// A stack of four settled planks on a character, posed by the sway alone.
struct SwayRig : RaceCoreRig {
  explicit SwayRig(float diff) {
    config.MaxDiff = 0.2f;
    config.Diff = diff;
    Add<HolderSystem>(config);
    Init();
    runner = AddCharacter("A", {0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 4; ++i) {
      planks.push_back(AddPlank({0.0f, 2.0f + static_cast<float>(i), 3.0f}));
      Load(runner, planks.back());
    }
  }
  // One run of the systems alone: no physics between.
  void Run(float dt) {
    Time->DeltaTime = dt;
    Group->Run();
  }
  PlankHolder& Holder() const { return runner.Entity.Get<PlankHolder>(); }

  PlankHolderConfig config;
  Runner runner;
  std::vector<Engine::Ecs::Entity> planks;
};

TEST(HolderSystem, EachLevelTiltsByHalfADegreeOfTheLean) {
  struct Lean {
    float Xdiff;
    float DiffAngle;  // Xdiff / MaxDiff
  };
  for (const Lean& lean : {Lean{-0.15f, -0.75f}, Lean{0.1f, 0.5f}, Lean{0.2f, 1.0f}}) {
    SwayRig rig(0.0f);  // no swing: the lean stays where it is set
    rig.Holder().Xdiff = lean.Xdiff;
    rig.Run(1.0f / 60.0f);
    ASSERT_FLOAT_EQ(rig.Holder().diffAngle, lean.DiffAngle);
    for (int i = 0; i < 4; ++i) {
      const float fi = static_cast<float>(i);
      const Engine::Quat want = Engine::Math::Euler(fi * 0.5f * lean.DiffAngle, 0.0f, 0.0f);
      const Engine::Quat got = RaceCoreRig::ObjectOf(rig.planks[static_cast<size_t>(i)]).GetTransform().LocalRotation();
      EXPECT_NEAR(got.x, want.x, 1e-6f) << lean.Xdiff << " level " << i;
      EXPECT_NEAR(got.y, 0.0f, 1e-6f) << lean.Xdiff << " level " << i;
      EXPECT_NEAR(got.z, 0.0f, 1e-6f) << lean.Xdiff << " level " << i;
    }
  }
}

TEST(HolderSystem, TurningLeansTheStackByTheSineOfTheTurn) {
  // From facing +z: turn = f.z * L.x - f.x * L.z, the lean moves by 0.5 * turn * 0.2 * dt.
  struct Turn {
    const char* Name;
    Engine::Vec3 Facing;
    float Turn;
  };
  const float dt = 0.1f;
  const Turn rows[] = {
      {"QuarterToPlusX", {1.0f, 0.0f, 0.0f}, -1.0f},
      {"QuarterToMinusX", {-1.0f, 0.0f, 0.0f}, 1.0f},
      {"ThirtyDegreesToPlusX", {0.5f, 0.0f, 0.8660254f}, -0.5f},
      {"Straight", {0.0f, 0.0f, 1.0f}, 0.0f},
  };
  for (const Turn& row : rows) {
    SwayRig rig(0.0f);
    rig.Run(dt);  // the first frame only notes where the anchor faces
    ASSERT_FLOAT_EQ(rig.Holder().Xdiff, 0.0f) << row.Name;
    rig.runner.Object->GetTransform().SetRotation(Engine::Math::LookRotation(row.Facing));
    rig.Run(dt);
    EXPECT_NEAR(rig.Holder().Xdiff, 0.5f * row.Turn * 0.2f * dt, 1e-6f) << row.Name;
    const Engine::Vec3 top = RaceCoreRig::ObjectOf(rig.planks[3]).GetTransform().LocalPosition();
    EXPECT_NEAR(top.z, rig.Holder().Xdiff * 9.0f / 2.0f, 1e-6f) << row.Name;
  }
}

}  // namespace
