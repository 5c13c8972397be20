/*
 * Puts carriers with loaded stacks near staircases, runs StairsSystem for a frame and checks where
 * the planks went. A carrier within the radius of the staircase that has its id hands over its
 * stack: planks up to the target become steps, the rest get Vanishing. The target is MaxPlanks
 * unless a LevelConfig entity sets another. Systems run before physics in a frame, so a carrier is
 * judged where the test put it.
 */
#include "game/race/StairsSystem.h"

#include <gtest/gtest.h>

#include "game/hazards/Vanishing.h"
#include "tests/game/race/RaceCoreRig.h"

namespace {

using Tests::RaceCoreRig;

struct StairsRig : RaceCoreRig {
  StairsRig() : colors(Colors(2)) {
    stairsConfig.MaxPlanks = 4;
    Add<StairsSystem>(stairsConfig, *colors);
    Init();
  }
  Runner Carrier(int id, const Engine::Vec3& at, int planks) {
    std::string name = "C";  // appended, not "C" + ...: g++ 12 warns falsely about the insert
    name += std::to_string(id);
    Runner r = AddCharacter(name, at);
    MakeCompetitor(r, id);
    for (int i = 0; i < planks; ++i) {
      // Planks start 5 m away and 1 m apart in height, then Load hangs them on the holder. Child
      // order is therefore creation order, and carried keeps the same order, bottom first.
      Engine::Ecs::Entity p = AddPlank(at + Engine::Vec3(0.0f, 3.0f + static_cast<float>(i), 5.0f));
      Load(r, p);
      carried.push_back(p);
    }
    return r;
  }
  StairsConfig stairsConfig;
  std::shared_ptr<ColorConfig> colors;
  std::vector<Engine::Ecs::Entity> carried;
};

TEST(StairsSystem, UnloadsUpToTheTargetAndTheOverflowVanishes) {
  StairsRig rig;
  Engine::Ecs::Entity stairs = rig.AddStairs({0.0f, 0.0f, 0.0f});
  stairs.Get<Stairs>().Id = 0;
  auto other = rig.Carrier(1, {0.5f, 0.0f, 0.0f}, 2);  // in the zone, but not its staircase
  rig.Frame();
  EXPECT_EQ(other.Anchor().ChildCount(), 2);
  EXPECT_EQ(stairs.Get<Stairs>().Planks, 0);

  // The list grows over calls, so it is emptied to make index 0 the owner's bottom plank.
  rig.carried.clear();
  auto owner = rig.Carrier(0, {0.0f, 0.0f, 1.0f}, 6);
  rig.Frame();
  const Stairs& s = stairs.Get<Stairs>();
  EXPECT_EQ(s.Planks, 4);
  EXPECT_EQ(owner.Anchor().ChildCount(), 0);
  const Engine::Transform& steps = *RaceCoreRig::ObjectOf(stairs).GetTransform().Find("Steps");
  ASSERT_EQ(steps.ChildCount(), 4);
  for (int i = 0; i < 4; ++i) {
    // Bottom plank first: the old stack order becomes the step order.
    Engine::Ecs::Entity p = rig.carried[static_cast<size_t>(i)];
    EXPECT_EQ(&steps.GetChild(i), &RaceCoreRig::ObjectOf(p).GetTransform());
    // Step i rests at i times Offset: zero for the first and (0, 0.9, 1.5) for the fourth.
    EXPECT_EQ(p.Get<Lerp>().TargetPos, s.Offset * static_cast<float>(i));
    EXPECT_TRUE(p.Get<Plank>().InHolder);
    EXPECT_TRUE(rig.InPhysics(p)) << i;  // a fixed step collides again
  }
  for (int i = 4; i < 6; ++i) {
    Engine::Ecs::Entity p = rig.carried[static_cast<size_t>(i)];
    ASSERT_TRUE(p.Has<Vanishing>()) << i;
    EXPECT_FLOAT_EQ(p.Get<Vanishing>().Timer, 0.5f);
    EXPECT_FLOAT_EQ(p.Get<Vanishing>().Latency, 0.5f);
    EXPECT_EQ(p.Get<Vanishing>().DefaultScale, Engine::Vec3(1.0f));
    EXPECT_EQ(RaceCoreRig::ObjectOf(p).GetTransform().Parent(), &rig.Container->GetTransform());
    EXPECT_FALSE(rig.InPhysics(p)) << i;  // the overflow vanishes without landing anywhere
  }
}

TEST(StairsSystem, LevelSettingsSetTheTargetAndGhostsShowOnThePlayersStairsOnly) {
  StairsRig rig;
  // Takes the place of the rig's MaxPlanks of 4, with which the third plank below would be laid
  // instead of vanishing.
  rig.World.NewEntity().Get<LevelConfig>().PlanksForWin = 2;
  Engine::Ecs::Entity mine = rig.AddStairs({0.0f, 0.0f, 0.0f}, 1.5f, 3);
  Engine::Ecs::Entity theirs = rig.AddStairs({8.0f, 0.0f, 0.0f}, 1.5f, 3);
  mine.Get<Stairs>().Id = 0;
  theirs.Get<Stairs>().Id = 1;
  auto shown = [](const Stairs& s) {
    std::vector<bool> active;
    for (const auto& g : s.Ghosts) active.push_back(g.Get()->ActiveSelf());
    return active;
  };
  // Out of the zone: the previews of the two steps to win show.
  auto carrier = rig.Carrier(0, {0.0f, 0.0f, 5.0f}, 1);
  rig.Frame();
  EXPECT_EQ(shown(mine.Get<Stairs>()), (std::vector<bool>{true, true, false}));
  // Ghost i has the same place as step i, so ghost 1 stands at one Offset.
  EXPECT_EQ(mine.Get<Stairs>().Ghosts[1].Get()->GetTransform().LocalPosition(), mine.Get<Stairs>().Offset);
  for (const auto& g : theirs.Get<Stairs>().Ghosts) EXPECT_FALSE(g.Get()->ActiveSelf());
  // The flag is set for the rival's staircase too, although its ghosts stay hidden.
  EXPECT_TRUE(theirs.Get<Stairs>().GhostsInited);

  // A laid step takes its ghost's place; the next preview stays.
  carrier.Object->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
  rig.Frame();
  EXPECT_EQ(mine.Get<Stairs>().Planks, 1);
  EXPECT_EQ(shown(mine.Get<Stairs>()), (std::vector<bool>{false, true, false}));

  rig.carried.clear();
  // One step is missing, so the first plank is laid and the second is overflow. The earlier
  // carrier still stands in the zone, but its stack is empty.
  rig.Carrier(0, {0.0f, 0.0f, 0.0f}, 2);
  rig.Frame();
  EXPECT_EQ(mine.Get<Stairs>().Planks, 2);
  EXPECT_TRUE(rig.carried[1].Has<Vanishing>());
  EXPECT_EQ(shown(mine.Get<Stairs>()), (std::vector<bool>{false, false, false}));
}

TEST(StairsSystem, OnlyACarrierWithinTheZoneUnloads) {
  struct Zone {
    const char* Name;
    float Radius;
    Engine::Vec3 Carrier;  // from the zone's centre
    bool Unloads;
  };
  // The edge belongs to the zone, and distance is measured in three dimensions: (1.2, 1, 0) is
  // about 1.56 from the centre, outside 1.5, though it would be inside on the flat.
  const Zone rows[] = {
      {"Inside", 1.5f, {1.4f, 0.0f, 0.0f}, true},
      {"OnTheEdge", 1.5f, {0.0f, 0.0f, 1.5f}, true},
      {"JustOutside", 1.5f, {1.6f, 0.0f, 0.0f}, false},
      {"AWiderZone", 3.0f, {2.5f, 0.0f, 0.0f}, true},
      {"OutsideAWiderZone", 3.0f, {0.0f, 0.0f, -3.1f}, false},
      {"HeightCounts", 1.5f, {1.2f, 1.0f, 0.0f}, false},
  };
  for (const Zone& row : rows) {
    // A new rig for each row keeps planks laid in one case out of the next.
    StairsRig rig;
    Engine::Ecs::Entity stairs = rig.AddStairs({0.0f, 0.0f, 0.0f}, row.Radius);
    stairs.Get<Stairs>().Id = 0;
    auto carrier = rig.Carrier(0, row.Carrier, 2);
    rig.Frame();
    EXPECT_EQ(carrier.Anchor().ChildCount(), row.Unloads ? 0 : 2) << row.Name;
    EXPECT_EQ(stairs.Get<Stairs>().Planks, row.Unloads ? 2 : 0) << row.Name;
  }
}

}  // namespace
