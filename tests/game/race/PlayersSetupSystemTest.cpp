/*
 * Runs PlayersSetupSystem in a real scene and reads back the ids, tags, colours and staircases it
 * hands out. A test adds characters and staircases, enters NextLevelState and runs a frame; the
 * results are then read from the components. Where several characters are set up, the checks do
 * not assume which of them becomes the player.
 */
#include "game/race/PlayersSetupSystem.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "tests/game/race/RaceCoreRig.h"

namespace {

using Tests::RaceCoreRig;

struct SetupRig : RaceCoreRig {
  // The base is built first, so the system group exists when the system is added, and the system
  // must be in the group before Init. Three colours give indices 0 to 2, enough for the largest
  // test here.
  SetupRig() : colors(Colors(3)) {
    Add<PlayersSetupSystem>(*colors);
    Init();
  }
  std::shared_ptr<ColorConfig> colors;
};

TEST(PlayersSetupSystem, PairsEachCharacterWithNearestFreeStairsAndPaintsBoth) {
  SetupRig rig;
  auto a = rig.AddCharacter("A", {-6.0f, 0.0f, 0.0f});
  auto b = rig.AddCharacter("B", {6.0f, 0.0f, 0.0f});
  // Both staircases are nearer to A than to B: A takes the nearest, B what is left.
  Engine::Ecs::Entity near = rig.AddStairs({-5.0f, 0.0f, 3.0f});
  // From A the distances are about 3.2 and 5.0, from B about 11.4 and 8.5, so this pairing comes
  // out whichever character chooses first.
  Engine::Ecs::Entity far = rig.AddStairs({-2.0f, 0.0f, 3.0f});
  rig.EnterState<Modules::EventGroup::NextLevelState>();
  rig.Frame();

  EXPECT_EQ(near.Get<Stairs>().Id, a.Data().Id);
  EXPECT_EQ(far.Get<Stairs>().Id, b.Data().Id);
  EXPECT_EQ(near.Get<Stairs>().ColorId, a.Data().ColorId);
  EXPECT_EQ((std::set<int>{a.Data().Id, b.Data().Id}), (std::set<int>{0, 1}));
  EXPECT_NE(a.Data().ColorId, b.Data().ColorId);

  for (const auto* r : {&a, &b}) {
    const Character& c = r->Data();
    EXPECT_EQ(c.Renderer.Get()->SharedMaterial(), rig.colors->Players[static_cast<size_t>(c.ColorId)].Get());
    EXPECT_EQ(c.AoeRenderer.Get()->SharedMaterial(), rig.colors->PlayersAoe[static_cast<size_t>(c.ColorId)].Get());
    const bool player = c.Id == 0;
    EXPECT_EQ(r->Entity.Has<Player>(), player);
    EXPECT_EQ(r->Entity.Has<ArrowOwner>(), player);
    EXPECT_EQ(r->Entity.Has<NPC>(), !player);
    EXPECT_EQ(c.Agent.Get()->Enabled(), !player);
    if (!player) {
      EXPECT_EQ(r->Entity.Get<NPC>().Agent, c.Agent);
    }
  }
  // Either character may have drawn id 0, so the player's staircase is found through its owner's
  // id.
  Engine::Ecs::Entity playerStairs = near.Get<Stairs>().Id == 0 ? near : far;
  Engine::Ecs::Entity rivalStairs = near.Get<Stairs>().Id == 0 ? far : near;
  EXPECT_TRUE(playerStairs.Get<Stairs>().Arrow.Get()->ActiveSelf());
  EXPECT_FALSE(rivalStairs.Get<Stairs>().Arrow.Get()->ActiveSelf());
  const Stairs& s = playerStairs.Get<Stairs>();
  EXPECT_EQ(s.Renderers[0].Get()->SharedMaterial(), rig.colors->Planks[static_cast<size_t>(s.ColorId)].Get());
}

TEST(PlayersSetupSystem, TooFewStairsLeavesTheRestOutWithAnError) {
  Engine::Log::ScopedCapture log;
  SetupRig rig;
  auto a = rig.AddCharacter("A", {0.0f, 0.0f, 0.0f});
  auto b = rig.AddCharacter("B", {2.0f, 0.0f, 0.0f});
  auto c = rig.AddCharacter("C", {4.0f, 0.0f, 0.0f});
  rig.AddStairs({0.0f, 0.0f, 4.0f});
  // C stands closest to this staircase, 4 m against about 4.5 m for B, yet B comes earlier and
  // finds the first one taken.
  rig.AddStairs({4.0f, 0.0f, 4.0f});
  rig.EnterState<Modules::EventGroup::NextLevelState>();
  rig.Frame();

  EXPECT_EQ(log->Count(Engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "Not enough stairs!"));
  // Staircases are claimed in filter order, so the last character is the one left out.
  EXPECT_NE(a.Data().Id, -1);
  EXPECT_NE(b.Data().Id, -1);
  EXPECT_EQ(c.Data().Id, -1);
  EXPECT_FALSE(c.Entity.Has<Player>() || c.Entity.Has<NPC>());
  EXPECT_NE(a.Data().Id, b.Data().Id);
  EXPECT_LT(std::max(a.Data().Id, b.Data().Id), 3);  // ids come from 0..N-1, N = 3 characters
  EXPECT_NE(a.Data().ColorId, b.Data().ColorId);

  // Set up once per level start: later frames neither log again nor redraw.
  const int id = a.Data().Id;
  // The rig leaves the state entity in place and C still has id -1, so the system itself must know
  // that this level start is done.
  rig.Frames(3);
  EXPECT_EQ(log->Count(Engine::LogLevel::Error), 1u);
  EXPECT_EQ(a.Data().Id, id);
}

TEST(PlayersSetupSystem, IdleOutsideLevelStartAndSetsUpLateCharacters) {
  SetupRig rig;
  rig.AddStairs({0.0f, 0.0f, 4.0f});
  rig.AddStairs({3.0f, 0.0f, 4.0f});
  auto early = rig.AddCharacter("Early", {0.0f, 0.0f, 0.0f});
  rig.Frame();
  EXPECT_EQ(early.Data().Id, -1);  // no level start yet

  // A level start whose characters are not there yet waits for them.
  early.Entity.Del<Character>();
  rig.EnterState<Modules::EventGroup::NextLevelState>();
  // This run finds nobody to set up and must not use up the level start.
  rig.Frame();
  auto late = rig.AddCharacter("Late", {0.0f, 0.0f, 0.0f});
  rig.Frame();
  // With one character the ids run from 0 to 0, so Late must be the player.
  EXPECT_EQ(late.Data().Id, 0);
  EXPECT_TRUE(late.Entity.Has<Player>());
}

}  // namespace
