/*
 * Checks how filters keep their list of matching entities up to date as components come and go.
 * Outside a pass a change shows at once: a joining entity goes to the end, and a leaving one is
 * replaced by the last. While a pass or an explicit lock is open, the list stays frozen and the
 * changes are applied when the outermost one closes. The remaining tests cover filter identity,
 * tags, and the bit scans behind late filters and RemoveAll.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ecs/World.h"
#include "tests/engine/ecs/TestComponents.h"

namespace EcsTests {
namespace {

using Engine::Ecs::Entity;
using Engine::Ecs::Exc;
using Engine::Ecs::Filter;
using Engine::Ecs::Inc;
using Engine::Ecs::World;

// Health.Value names each entity, so filter order reads as a list of names.
Entity Make(World& world, int name) {
  Entity entity = world.NewEntity();
  // Health is set before Position is added, so by the time the entity joins a filter that includes
  // Position its name is already in place.
  entity.Get<Health>().Value = name;
  entity.Get<Position>();
  return entity;
}

// Get adds a missing component, so call this only on filters whose entities hold Health, or
// reading the names would change the world.
template <class F>
std::vector<int> Names(F& filter) {
  std::vector<int> names;
  for (int i = 0; i < filter.Count(); ++i) names.push_back(filter.GetEntity(i).template Get<Health>().Value);
  return names;
}

TEST(Filter, JoinsAtTheEndAndALeaverIsReplacedByTheLast) {
  World world;
  auto& filter = world.GetFilter<Inc<Position, Health>>();
  std::vector<Entity> entities;
  for (int name = 0; name < 5; ++name) entities.push_back(Make(world, name));
  EXPECT_EQ(Names(filter), (std::vector<int>{0, 1, 2, 3, 4}));
  // Entity 1 sits in slot 1, so the last entry, 4, moves there: 0 1 2 3 4 becomes 0 4 2 3.
  entities[1].Del<Position>();
  EXPECT_EQ(Names(filter), (std::vector<int>{0, 4, 2, 3}));
  entities[1].Get<Position>();
  EXPECT_EQ(Names(filter), (std::vector<int>{0, 4, 2, 3, 1}));
  // Entity 1 has just rejoined at the end, so it is the one that fills slot 0.
  entities[0].Destroy();
  EXPECT_EQ(Names(filter), (std::vector<int>{1, 4, 2, 3}));
  // The cached slots follow their entities through the swaps.
  for (int i = 0; i < filter.Count(); ++i) {
    // Comparing addresses catches a slot whose entity was moved while its cached component
    // reference still belongs to the previous one.
    EXPECT_EQ(&filter.Get1(i), &filter.GetEntity(i).Get<Position>());
    EXPECT_EQ(&filter.Get2(i), &filter.GetEntity(i).Get<Health>());
  }
}

TEST(Filter, ExistingEntitiesJoinANewFilter) {
  World world;
  Entity a = Make(world, 1);
  Make(world, 2).Get<Frozen>();
  auto& filter = world.GetFilter<Inc<Position, Health>, Exc<Frozen>>();
  ASSERT_EQ(filter.Count(), 1);
  EXPECT_EQ(filter.GetEntity(0), a);
}

TEST(Filter, OneLiveFilterPerCombination) {
  World world;
  auto& first = world.GetFilter<Inc<Position, Health>>();
  auto& again = world.GetFilter<Inc<Position, Health>>();
  EXPECT_EQ(&first, &again);
  // Writing out an empty Exc names the same filter as leaving it out. The casts let filters of
  // different types be compared by address.
  EXPECT_EQ(static_cast<void*>(&world.GetFilter<Inc<Position, Health>, Exc<>>()), static_cast<void*>(&first));
  // The order of the includes is part of the identity: it decides Get1 and Get2.
  auto& swapped = world.GetFilter<Inc<Health, Position>>();
  EXPECT_NE(static_cast<void*>(&swapped), static_cast<void*>(&first));
  EXPECT_NE(static_cast<void*>(&world.GetFilter<Inc<Position, Health>, Exc<Frozen>>()), static_cast<void*>(&first));
  Make(world, 9);
  ASSERT_EQ(swapped.Count(), 1);
  EXPECT_EQ(swapped.Get1(0).Value, 9);
  // Each world has its own.
  World other;
  EXPECT_NE(static_cast<void*>(&other.GetFilter<Inc<Position, Health>>()), static_cast<void*>(&first));
}

TEST(Filter, ExclusionLeavesOnGainAndJoinsOnLoss) {
  World world;
  auto& awake = world.GetFilter<Inc<Position>, Exc<Frozen, Velocity>>();
  Entity a = Make(world, 1);
  Entity b = Make(world, 2);
  EXPECT_EQ(Names(awake), (std::vector<int>{1, 2}));
  a.Get<Frozen>();
  EXPECT_EQ(Names(awake), (std::vector<int>{2}));
  // Velocity arrives before Frozen goes, so one exclusion holds at every moment and losing the
  // other must not let the entity in.
  a.Get<Velocity>();
  a.Del<Frozen>();
  EXPECT_EQ(Names(awake), (std::vector<int>{2}));  // still excluded by Velocity
  a.Del<Velocity>();
  EXPECT_EQ(Names(awake), (std::vector<int>{2, 1}));
  // Destroying an excluded entity must not let it pass through the filter.
  b.Get<Frozen>();
  {
    // Destroy takes the components away, and if Frozen went before Position the entity would match
    // for a moment. The named variable keeps the pass open until the closing brace, so the destroy
    // happens under the lock and its outcome is applied before the names are read.
    auto pass = awake.Iterate();
    b.Destroy();
  }
  EXPECT_EQ(Names(awake), (std::vector<int>{1}));
}

// What a change during a pass does to filter order, applied when the pass ends.
struct DeferredCase {
  std::string Name;
  std::function<void(std::vector<Entity>&)> During;  // runs inside a pass over entities 0, 1, 2
  std::vector<int> After;
  friend void PrintTo(const DeferredCase& c, std::ostream* os) { *os << c.Name; }
};

class DeferredMembership : public ::testing::TestWithParam<DeferredCase> {};

TEST_P(DeferredMembership, ChangesWaitForTheEndOfThePass) {
  World world;
  auto& filter = world.GetFilter<Inc<Position, Health>, Exc<Frozen>>();
  std::vector<Entity> entities;
  for (int name = 0; name < 3; ++name) entities.push_back(Make(world, name));
  std::vector<int> visited;
  for (int i : filter.Iterate()) {
    visited.push_back(filter.Get2(i).Value);
    // The change is made at the first slot, so the two later visits show that the old list is
    // still being walked.
    if (i == 0) GetParam().During(entities);
    EXPECT_EQ(filter.Count(), 3);  // nothing moves while the pass is open
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Names(filter), GetParam().After);
}

// In each case the filter starts as 0 1 2. Leave takes out 0 and moves 2 into its slot, giving 2
// 1. LeaveThenRejoin does not cancel out: 0 still gives up its slot and comes back at the end,
// giving 2 1 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeferredMembership,
    ::testing::Values(
        DeferredCase{"Join", [](std::vector<Entity>& e) { e.push_back(Make(*e[0].Owner, 3)); }, {0, 1, 2, 3}},
        DeferredCase{"Leave", [](std::vector<Entity>& e) { e[0].Del<Position>(); }, {2, 1}},
        DeferredCase{"ExcludedLeave", [](std::vector<Entity>& e) { e[1].Get<Frozen>(); }, {0, 2}},
        DeferredCase{"Destroy", [](std::vector<Entity>& e) { e[0].Destroy(); }, {2, 1}},
        DeferredCase{"JoinThenLeave",
                     [](std::vector<Entity>& e) {
                       // The entity matches only briefly during the pass, so it must never appear
                       // in the list.
                       Entity late = Make(*e[0].Owner, 3);
                       late.Get<Frozen>();
                     },
                     {0, 1, 2}},
        DeferredCase{"LeaveThenRejoin",
                     [](std::vector<Entity>& e) {
                       e[0].Get<Frozen>();
                       e[0].Del<Frozen>();
                     },
                     {2, 1, 0}},
        DeferredCase{"DestroyAndReuseTheId",
                     [](std::vector<Entity>& e) {
                       World& world = *e[0].Owner;
                       e[0].Destroy();
                       // The newcomer gets the id entity 0 just gave up. A filter that compared
                       // ids alone would see no change, but the old entity has to leave and the
                       // new one join: 2 1, then 2 1 7.
                       Make(world, 7);
                     },
                     {2, 1, 7}}),
    [](const auto& testCase) { return testCase.param.Name; });

TEST(Filter, NestedPassesApplyWhenTheOutermostEnds) {
  World world;
  auto& filter = world.GetFilter<Inc<Position, Health>>();
  Entity first = Make(world, 0);
  Make(world, 1);
  int inner = 0;
  for (int i : filter.Iterate()) {
    for (int j : filter.Iterate()) {
      (void)j;
      // Two outer steps with two inner steps each give 4, which holds only if neither the Del nor
      // the Make below alters the list early.
      ++inner;
      if (i == 0 && j == 0) {
        // The order in which these are applied shows in the result. Leaving first turns 0 1 into
        // 1, and the join then gives 1 2; joining first would end as 2 1.
        first.Del<Position>();
        Make(world, 2);
      }
    }
    EXPECT_EQ(filter.Count(), 2);  // the inner pass ended, the outer is still open
    EXPECT_TRUE(filter.IsLocked());
  }
  EXPECT_EQ(inner, 4);
  EXPECT_FALSE(filter.IsLocked());
  EXPECT_EQ(Names(filter), (std::vector<int>{1, 2}));
}

TEST(Filter, ExplicitLockDefersLikeAPass) {
  World world;
  auto& filter = world.GetFilter<Inc<Position, Health>>();
  // Needs a matching Unlock, since joins and leaves wait until then; the entity made next already
  // matches but is not listed.
  filter.Lock();
  Entity a = Make(world, 0);
  EXPECT_TRUE(filter.IsEmpty());
  filter.Unlock();
  ASSERT_EQ(filter.Count(), 1);
  EXPECT_EQ(filter.GetEntity(0), a);
}

TEST(Filter, EntitiesDestroyedDuringAPassGiveStaleHandles) {
  World world;
  auto& filter = world.GetFilter<Inc<Position, Health>>();
  Make(world, 0);
  Make(world, 1);
  int alive = 0;
  for (int i : filter.Iterate()) {
    // The destroyed entity keeps its slot until the pass ends, so a loop body that destroys
    // entities must check IsAlive before using a handle. Here slot 0 is stale and only slot 1 is
    // counted.
    if (i == 0) filter.GetEntity(0).Destroy();
    if (filter.GetEntity(i).IsAlive()) ++alive;
  }
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(filter.Count(), 1);
}

// Asks whether the call compiles at all, so a missing accessor turns into a false value that
// static_assert can test instead of a build error.
template <class F>
concept HasGet2 = requires(F& f) {
  f.Get2(0);
};
template <class F>
concept HasGet1 = requires(F& f) {
  f.Get1(0);
};

TEST(Filter, TagsMatchButKeepNoData) {
  using WithTags = Filter<Inc<Frozen, Position, Marked>>;
  // Tags still take up a number: Position is second in the list, so its accessor is Get2 and there
  // is no Get1.
  static_assert(!HasGet1<WithTags>, "a tag include gives no reference");
  static_assert(HasGet2<WithTags>);
  static_assert(!HasGet2<Filter<Inc<Position>>>);
  World world;
  auto& filter = world.GetFilter<Inc<Frozen, Position, Marked>>();
  Entity a = Make(world, 0);
  a.Get<Frozen>();
  EXPECT_TRUE(filter.IsEmpty());
  a.Get<Marked>();
  ASSERT_EQ(filter.Count(), 1);
  EXPECT_EQ(&filter.Get2(0), &a.Get<Position>());
  a.Del<Frozen>();
  EXPECT_TRUE(filter.IsEmpty());
}

TEST(Filter, RemoveAllTakesTheTypeFromEveryHolder) {
  World world;
  auto& frozen = world.GetFilter<Inc<Frozen>>();
  Entity keep = Make(world, 0);
  keep.Get<Frozen>();
  // Frozen is all this entity has, while keep also holds Health and Position, so RemoveAll must
  // end one and spare the other.
  Entity signal = world.NewEntity();
  signal.Get<Frozen>();
  world.RemoveAll<Frozen>();
  EXPECT_TRUE(frozen.IsEmpty());
  EXPECT_TRUE(keep.IsAlive());
  EXPECT_FALSE(keep.Has<Frozen>());
  EXPECT_FALSE(signal.IsAlive());  // its only component went
  world.RemoveAll<Velocity>();     // no pool yet: nothing to do
}

// Holders are found by scanning bits, 64 ids to a word: a few hundred entities
// with gaps cover whole words, partial words and empty ones.
TEST(Filter, ScansOverManyEntitiesFindEveryHolder) {
  World world;
  std::vector<Entity> entities;
  for (int name = 0; name < 300; ++name) {
    entities.push_back(Make(world, name));
    // In a fresh world the ids follow the names, so ids 128 to 191 fill the third 64-bit word
    // completely, while the other words have every third bit set and the last one stops at 299.
    if (name % 3 == 0 || (name >= 128 && name < 192)) entities.back().Get<Frozen>();
  }
  // Made only after the entities exist, so its content comes from scanning the holders and not
  // from joins seen one by one.
  auto& frozen = world.GetFilter<Inc<Frozen, Health>>();
  std::vector<int> expected;
  for (int name = 0; name < 300; ++name) {
    if (name % 3 == 0 || (name >= 128 && name < 192)) expected.push_back(name);
  }
  // A filter made late takes the existing holders in id order.
  std::vector<int> names;
  for (int i = 0; i < frozen.Count(); ++i) names.push_back(frozen.Get2(i).Value);
  EXPECT_EQ(names, expected);

  // The filter is live by now, so this also checks that a bulk removal empties it while the other
  // components keep all 300 entities alive.
  world.RemoveAll<Frozen>();
  EXPECT_TRUE(frozen.IsEmpty());
  for (const Entity& entity : entities) {
    EXPECT_FALSE(entity.Has<Frozen>());
    EXPECT_TRUE(entity.Has<Health>());
  }
  EXPECT_EQ(world.EntityCount(), 300);
}

}  // namespace
}  // namespace EcsTests
