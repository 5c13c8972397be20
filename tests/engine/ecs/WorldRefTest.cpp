// A world reference held by something that may outlive the world.
#include "engine/ecs/WorldRef.h"

#include <gtest/gtest.h>

#include <memory>

namespace Engine::Ecs {
namespace {

TEST(WorldRef, AnswersTheWorldUntilItIsDestroyedOrFreed) {
  EXPECT_EQ(WorldRef().Get(), nullptr);

  World kept;
  WorldRef toKept(kept);
  EXPECT_EQ(toKept.Get(), &kept);
  kept.Destroy();
  EXPECT_EQ(toKept.Get(), nullptr) << "a destroyed world cannot be used";

  auto freed = std::make_unique<World>();
  WorldRef toFreed(*freed);
  WorldRef copy = toFreed;
  EXPECT_TRUE(copy);
  freed.reset();
  EXPECT_FALSE(toFreed);
  EXPECT_FALSE(copy);
}

}  // namespace
}  // namespace Engine::Ecs
