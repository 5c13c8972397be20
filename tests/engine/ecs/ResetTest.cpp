/*
 * Checks that a component's reset routine sees each value once when that value is recycled,
 * whichever path takes it away. A parameterised test runs one body over a table of recycle paths,
 * and a further test counts the values over the whole life of a world. Tracked::Resets() is a
 * static list that outlives every world, so these tests clear it before they create one. The last
 * test uses a component that owns heap memory and has no reset routine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ecs/World.h"
#include "tests/engine/ecs/TestComponents.h"

namespace EcsTests {
namespace {

using Engine::Ecs::Entity;
using Engine::Ecs::World;

// Recycle takes the unique_ptr by reference so that a case can free the world itself, not only act
// on the entity.
struct RecycleCase {
  std::string Name;
  std::function<void(std::unique_ptr<World>&, Entity)> Recycle;  // the entity holds Tracked{42} and Health
  friend void PrintTo(const RecycleCase& c, std::ostream* os) { *os << c.Name; }
};

class ResetRoutine : public ::testing::TestWithParam<RecycleCase> {
 protected:
  // The list still holds what earlier cases recorded, and the test compares it as a whole.
  void SetUp() override { Tracked::Resets().clear(); }
};

TEST_P(ResetRoutine, RunsOnceWhenTheValueIsRecycled) {
  auto world = std::make_unique<World>();
  // Holds Health but no Tracked, so the cases that act on the whole world must add nothing to the
  // list for it.
  Entity bystander = world->NewEntity();
  bystander.Get<Health>();
  Entity entity = world->NewEntity();
  entity.Get<Health>();
  entity.Get<Tracked>().Value = 42;
  // Reading an existing value is not a recycle.
  entity.Get<Tracked>();
  EXPECT_TRUE(Tracked::Resets().empty());

  GetParam().Recycle(world, entity);
  EXPECT_EQ(Tracked::Resets(), std::vector<int>{42});
}

// The last argument turns Name into part of the test's name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Paths, ResetRoutine,
                         ::testing::Values(RecycleCase{"Del", [](auto&, Entity e) { e.Del<Tracked>(); }},
                                           RecycleCase{"DestroyEntity", [](auto&, Entity e) { e.Destroy(); }},
                                           RecycleCase{"LastComponent",
                                                       [](auto&, Entity e) {
                                                         // Tracked still keeps the entity alive here.
                                                         // Deleting it as the last component then destroys
                                                         // the entity, and the reset must still run only
                                                         // once.
                                                         e.Del<Health>();
                                                         EXPECT_TRUE(Tracked::Resets().empty());
                                                         e.Del<Tracked>();
                                                         EXPECT_FALSE(e.IsAlive());
                                                       }},
                                           RecycleCase{"RemoveAll",
                                                       [](auto& w, Entity) { w->template RemoveAll<Tracked>(); }},
                                           RecycleCase{"WorldDestroy",
                                                       [](auto& w, Entity) {
                                                         w->Destroy();
                                                         w->Destroy();  // a second call recycles nothing twice
                                                       }},
                                           RecycleCase{"WorldDestructor", [](auto& w, Entity) { w.reset(); }}),
                         [](const auto& testCase) { return testCase.param.Name; });

TEST(ResetRoutineOnWorld, EveryLiveValueIsRecycledAndFreedValuesAreNotRecycledAgain) {
  Tracked::Resets().clear();
  {
    World world;
    for (int i = 0; i < 5; ++i) world.NewEntity().Get<Tracked>().Value = i;
    // Entity 2 of the filter is the one with Value 2, because they were created in order. It goes
    // before the world does.
    world.GetFilter<Engine::Ecs::Inc<Tracked>>().GetEntity(2).Destroy();
    EXPECT_EQ(Tracked::Resets(), std::vector<int>{2});
  }
  // The world is gone by now. Sorting leaves the order of recycling open, while a second reset of
  // the destroyed entity would show as an extra 2.
  std::vector<int> resets = Tracked::Resets();
  std::sort(resets.begin(), resets.end());
  EXPECT_EQ(resets, (std::vector<int>{0, 1, 2, 3, 4}));
}

// Components may own memory; the world must destroy them on every path (run under ASan).
struct Named {
  std::string Text;
  std::vector<int> Numbers;
};

TEST(ResetRoutineOnWorld, ValuesWithOwnedMemoryAreDestroyed) {
  World world;
  for (int i = 0; i < 100; ++i) {
    Entity entity = world.NewEntity();
    // 64 characters do not fit the small-string buffer of the common standard libraries, so each
    // Text owns a heap block.
    entity.Get<Named>().Text = std::string(64, 'x');
    entity.Get<Named>().Numbers.assign(10, i);
    // Destroys 34 of the 100 (0, 3, ... 99) and leaves the other 66 to the world's destructor.
    if (i % 3 == 0) entity.Destroy();
  }
  Entity reused = world.NewEntity();
  // Storage may come from a destroyed entity, yet its old text must not show through.
  EXPECT_TRUE(reused.Get<Named>().Text.empty());
}

}  // namespace
}  // namespace EcsTests
