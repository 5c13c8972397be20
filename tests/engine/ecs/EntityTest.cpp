/*
 * Checks the life of an entity handle: ids are handed out, freed and reused, and an id that comes
 * back carries a different generation, which tells old handles from new ones. Get adds a component
 * or returns the one already there, and losing the last component ends the entity just as Destroy
 * does. Queries on a dead or null handle answer false, while Get, Del and Destroy on one end the
 * process, so those are checked with death tests. Each test builds its own World, so ids start
 * from 0 again.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ecs/World.h"
#include "tests/engine/ecs/TestComponents.h"

namespace EcsTests {
namespace {

using Engine::Ecs::Entity;
using Engine::Ecs::World;

// Adds one component right away, because an entity lives by its components; Health is then the
// only thing keeping it alive.
Entity Spawn(World& world) {
  Entity entity = world.NewEntity();
  entity.Get<Health>();
  return entity;
}

struct ReuseCase {
  std::vector<int> Destroyed;  // ids destroyed, in order, out of 0..4
  std::vector<int> NextIds;    // ids handed out by the following NewEntity calls
  friend void PrintTo(const ReuseCase& c, std::ostream* os) {
    *os << "destroy " << ::testing::PrintToString(c.Destroyed) << " then " << ::testing::PrintToString(c.NextIds);
  }
};

class EntityReuse : public ::testing::TestWithParam<ReuseCase> {};

// Freed ids work as a stack, and a new id is made only once the stack is empty. Destroying 1 then
// 3 gives back 3, then 1, then the unused id 5.
TEST_P(EntityReuse, LastFreedIdComesBackFirstAndOldHandlesGoStale) {
  World world;
  std::vector<Entity> original;
  for (int i = 0; i < 5; ++i) original.push_back(Spawn(world));
  for (int id : GetParam().Destroyed) original[static_cast<size_t>(id)].Destroy();

  for (int expected : GetParam().NextIds) {
    Entity fresh = Spawn(world);
    EXPECT_EQ(fresh.Id, expected);
    // Ids from 5 up had no earlier holder in this test, so there is no old handle to compare with.
    if (expected < 5) {
      const Entity& old = original[static_cast<size_t>(expected)];
      EXPECT_NE(fresh.Gen, old.Gen);
      EXPECT_NE(fresh, old);
      EXPECT_FALSE(old.IsAlive());
      EXPECT_FALSE(old.Has<Health>());
      EXPECT_TRUE(fresh.IsAlive());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, EntityReuse,
                         ::testing::Values(ReuseCase{{1, 3}, {3, 1, 5}}, ReuseCase{{0, 1, 2}, {2, 1, 0, 5}},
                                           ReuseCase{{4}, {4, 5}}, ReuseCase{{}, {5, 6}}));

TEST(Entity, StaleHandleStaysStaleAcrossManyReuses) {
  World world;
  Entity first = Spawn(world);
  first.Destroy();
  // 16-bit generations wrap, but no handle matches again before 65536 reuses.
  for (int i = 0; i < 1000; ++i) {
    // The one freed id is the only one waiting for reuse, so each round gets it back with another
    // generation and first must keep failing to match.
    Entity next = Spawn(world);
    EXPECT_EQ(next.Id, first.Id);
    EXPECT_FALSE(first.IsAlive());
    next.Destroy();
  }
  EXPECT_EQ(world.EntityCount(), 0);
}

TEST(Entity, GetOrAddReturnsTheSameValueAndFreshValuesAreZero) {
  World world;
  Entity a = world.NewEntity();
  Position& position = a.Get<Position>();
  EXPECT_EQ(position.X, 0.0f);
  position = {1, 2, 3};
  // Comparing addresses shows that the second Get found the existing value; a fresh one would also
  // have lost the 3 in Z.
  EXPECT_EQ(&a.Get<Position>(), &position);
  EXPECT_EQ(a.Get<Position>().Z, 3.0f);

  // Values are stored by entity id, so the storage comes back with the id: the
  // next holder of that id must not see the old value.
  a.Destroy();
  Entity b = world.NewEntity();
  ASSERT_EQ(b.Id, a.Id);
  Position& reused = b.Get<Position>();
  // The same address proves the storage really was reused, so the zeros below come from a reset
  // and not from untouched memory.
  EXPECT_EQ(&reused, &position);
  EXPECT_EQ(reused.X, 0.0f);
  EXPECT_EQ(reused.Y, 0.0f);
  EXPECT_EQ(reused.Z, 0.0f);
}

TEST(Entity, ReferencesSurviveThousandsOfOtherAddsAndRemoves) {
  World world;
  Entity holder = world.NewEntity();
  // This reference is held across all the adds below, so component storage must grow without
  // moving the values it already holds.
  Position& kept = holder.Get<Position>();
  kept = {7, 8, 9};
  std::vector<Entity> others;
  for (int i = 0; i < 10000; ++i) {
    others.push_back(world.NewEntity());
    others.back().Get<Position>().X = static_cast<float>(i);
  }
  // Position is the only component of these entities, so this also ends every second one and frees
  // its id.
  for (size_t i = 0; i < others.size(); i += 2) others[i].Del<Position>();
  EXPECT_EQ(&holder.Get<Position>(), &kept);
  EXPECT_EQ(kept.X, 7.0f);
  EXPECT_EQ(kept.Z, 9.0f);
  // The survivors kept their own values too.
  for (size_t i = 1; i < others.size(); i += 2) ASSERT_EQ(others[i].Get<Position>().X, static_cast<float>(i));
}

TEST(Entity, LivesWhileItHoldsAComponent) {
  World world;
  Entity entity = world.NewEntity();
  entity.Get<Position>();
  entity.Get<Frozen>();
  entity.Get<Health>();
  // Names come back in the order the components were added, tags such as Frozen included.
  EXPECT_EQ(world.ComponentNames(entity),
            (std::vector<std::string>{"EcsTests::Position", "EcsTests::Frozen", "EcsTests::Health"}));
  entity.Del<Velocity>();  // absent: nothing happens
  entity.Del<Frozen>();
  EXPECT_TRUE(entity.IsAlive());
  EXPECT_FALSE(entity.Has<Frozen>());
  entity.Del<Position>();
  EXPECT_TRUE(entity.IsAlive());
  // Health is the last component left, so this Del ends the entity without any call to Destroy.
  entity.Del<Health>();
  EXPECT_FALSE(entity.IsAlive());
  EXPECT_EQ(world.EntityCount(), 0);

  Entity other = Spawn(world);
  other.Get<Position>();
  other.Get<Frozen>();
  EXPECT_EQ(world.EntityCount(), 1);
  other.Destroy();
  EXPECT_FALSE(other.IsAlive());
  EXPECT_EQ(world.EntityCount(), 0);
  // Destroy removed every value: the next holder starts empty.
  Entity next = Spawn(world);
  EXPECT_FALSE(next.Has<Position>());
  EXPECT_FALSE(next.Has<Frozen>());
}

// Distinct component types in bulk, for entities with many of them.
template <int N>
struct Numbered {
  int Value;
};

TEST(Entity, ManyComponentTypesKeepTheirOrderAndValues) {
  World world;
  Entity small = world.NewEntity();
  small.Get<Health>().Value = 5;
  small.Get<Position>().X = 6;
  Entity big = world.NewEntity();
  // The fold below runs left to right, so names is filled in the same order as the components are
  // added.
  std::vector<std::string> names;
  // More types than an entity's list first has room for, so every list widens.
  [&]<int... N>(std::integer_sequence<int, N...>) {
    ((big.Get<Numbered<N>>().Value = N * 10,
      names.push_back("EcsTests::(anonymous namespace)::Numbered<" + std::to_string(N) + ">")),
     ...);
  }
  (std::make_integer_sequence<int, 12>{});
  EXPECT_EQ(world.ComponentNames(big), names);
  EXPECT_EQ(world.ComponentNames(small), (std::vector<std::string>{"EcsTests::Health", "EcsTests::Position"}));
  EXPECT_EQ(big.Get<Numbered<0>>().Value, 0);
  EXPECT_EQ(big.Get<Numbered<11>>().Value, 110);
  EXPECT_EQ(small.Get<Health>().Value, 5);

  big.Del<Numbered<3>>();
  // Removal closes the gap and keeps the order of the rest, unlike a filter, which moves its last
  // entry into the hole: after 3 goes, 4 stands at index 3.
  names.erase(names.begin() + 3);
  EXPECT_EQ(world.ComponentNames(big), names);
  EXPECT_EQ(big.Get<Numbered<4>>().Value, 40);

  // Destroy goes through the whole list: the next holder of the id starts empty.
  big.Destroy();
  Entity reused = world.NewEntity();
  ASSERT_EQ(reused.Id, big.Id);
  reused.Get<Health>();
  EXPECT_FALSE(reused.Has<Numbered<0>>());
  EXPECT_FALSE(reused.Has<Numbered<11>>());
  EXPECT_EQ(world.ComponentNames(reused), std::vector<std::string>{"EcsTests::Health"});
}

TEST(EntityDeath, MoreEntitiesThanTheWorldAllowsIsAProgrammerError) {
  World world(Engine::Ecs::WorldConfig{.Entities = 4, .MaxEntities = 4});
  std::vector<Entity> entities;
  for (int i = 0; i < 4; ++i) entities.push_back(Spawn(world));
  // Freed ids come back, so the limit is on entities alive at once.
  entities[1].Destroy();
  // Takes the id just freed, so four entities are alive again and the limit of 4 is reached
  // exactly.
  Spawn(world);
  // The statement runs in a child process, so the world in this process is left as it was.
  EXPECT_DEATH(world.NewEntity(), "raise WorldConfig.MaxEntities");
}

TEST(Entity, NullHandle) {
  Entity null = Engine::Ecs::NullEntity;
  EXPECT_TRUE(null.IsNull());
  // No World exists yet at this point, so these queries have to answer from the handle alone.
  EXPECT_FALSE(null.IsAlive());
  EXPECT_FALSE(null.Has<Position>());
  World world;
  EXPECT_FALSE(world.IsAlive(null));
  EXPECT_NE(Spawn(world), null);
}

TEST(Entity, HandlesOfAnotherWorldDoNotMatch) {
  World first;
  World second;
  Entity a = Spawn(first);
  Entity b = Spawn(second);
  // Both worlds hand out the same first id, so an equal id must not be enough for handles to match
  // or for second to accept a.
  EXPECT_EQ(a.Id, b.Id);
  EXPECT_NE(a, b);
  EXPECT_FALSE(second.IsAlive(a));
}

using StaleOperation = void (*)(const Entity&);

class StaleHandleDeath : public ::testing::TestWithParam<StaleOperation> {};

TEST_P(StaleHandleDeath, OperationsOnADestroyedEntityAreProgrammerErrors) {
  World world;
  Entity stale = Spawn(world);
  stale.Destroy();
  Spawn(world);  // reuses the id with a new generation
  // The id has a living holder again, so the check must look at the generation; an id that is
  // merely in use would let the operation hit the new entity.
  EXPECT_DEATH(GetParam()(stale), "dead or null entity");
  EXPECT_DEATH(GetParam()(Engine::Ecs::NullEntity), "dead or null entity");
}

INSTANTIATE_TEST_SUITE_P(Operations, StaleHandleDeath,
                         ::testing::Values([](const Entity& e) { e.Get<Health>(); },
                                           [](const Entity& e) { e.Del<Health>(); },
                                           [](const Entity& e) { e.Destroy(); }));

}  // namespace
}  // namespace EcsTests
