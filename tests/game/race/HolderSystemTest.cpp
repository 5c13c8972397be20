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

}  // namespace
