/*
 * Runs the progress bar and level number systems against the shipped widgets and checks what ends
 * up in their images and labels. Each test puts components into the rig's world, runs the group
 * once per simulated frame, then reads the widget back. Widgets are bound to the world through
 * Init before the group itself is initialised. The progress bar tests share a fixture whose target
 * of 20 planks applies until a test adds a LevelConfig. State changes between runs show when names
 * and colours are held and when they are drawn again.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/hud/HudViews.h"
#include "game/hud/LevelNumber.h"
#include "game/hud/LevelNumberSystem.h"
#include "game/hud/PlayerProgressBar.h"
#include "game/hud/PlayerProgressBarSystem.h"
#include "tests/game/hud/HudTestRig.h"

namespace Tests {
namespace {

class ProgressBars : public ::testing::Test {
 protected:
  // The settings are filled in before the system is added and the bars are bound before
  // Group->Init, so both are complete when the system starts.
  ProgressBars() {
    colors.ProgressBars = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
    stairsConfig.MaxPlanks = 20;
    names.SetNames({"Ann", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"});
    rig.Group->Add<PlayerProgressBarSystem>(stairsConfig, colors, names);
    Engine::SceneObject& hud = rig.Widget("prefabs/hud_progress_bars.json");
    const Engine::Ecs::Entity screen = rig.World.NewEntity();
    screen.Get<Modules::EventGroup::GameState>();  // stands in for the screen's record
    for (PlayerProgressBar* bar : hud.GetComponentsInChildren<PlayerProgressBar>(true)) {
      bar->Init(rig.World, screen);
      bars.push_back(bar);
    }
    rig.Group->Init();
  }
  // Tests keep the returned reference and write to it between runs to play a change in the race.
  // The id selects the bar with the same PlayerId.
  Stairs& AddStairs(int id, int colorId, int planks) {
    Stairs& s = rig.World.NewEntity().Get<Stairs>();
    s.Id = id;
    s.ColorId = colorId;
    s.Planks = planks;
    return s;
  }
  // Throws when no bar has the id, so a missing slot fails the test with a message instead of
  // dereferencing null.
  PlayerProgressBar& Bar(int playerId) {
    for (PlayerProgressBar* bar : bars) {
      if (bar->PlayerId == playerId) return *bar;
    }
    throw std::runtime_error("no bar for that slot");
  }
  static float Fill(PlayerProgressBar& bar) { return bar.Image->FillAmount; }
  static const std::string& Name(PlayerProgressBar& bar) { return bar.Text->Text; }
  // Reads the first activated object alone; at() throws if the prefab lists none.
  static bool Shown(PlayerProgressBar& bar) { return bar.GOForAcivate.at(0)->ActiveSelf(); }

  ColorConfig colors;
  StairsConfig stairsConfig;
  NamesList names;
  HudRig rig;
  std::vector<PlayerProgressBar*> bars;
};

TEST_F(ProgressBars, TheShippedHudHasABarForEveryCompetitorSlot) {
  // A set ignores order, so the bars may come in any sequence in the prefab.
  std::set<int> slots;
  for (PlayerProgressBar* bar : bars) {
    slots.insert(bar->PlayerId);
    EXPECT_TRUE(bar->Image) << "slot " << bar->PlayerId;
    EXPECT_TRUE(bar->Text) << "slot " << bar->PlayerId;
    EXPECT_FALSE(bar->GOForAcivate.empty());
  }
  EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ProgressBars, FillFromTheStaircasesAgainstTheLevelsTarget) {
  AddStairs(0, 2, 7);
  Stairs& rival = AddStairs(1, 4, 12);
  // The level's 10 must win over the fixture's 20: 7 / 10 gives 0.7 and 12 / 10 gives 1.2, where
  // 20 would give 0.35 and 0.6.
  rig.World.NewEntity().Get<LevelConfig>().PlanksForWin = 10;
  rig.Group->Run();

  EXPECT_FLOAT_EQ(Fill(Bar(0)), 0.7f);
  EXPECT_FLOAT_EQ(Fill(Bar(1)), 1.2f) << "overfilled, passed on unchanged";
  // ColorId, not the slot number, is the index into the colour list: slot 0 has colour 2 and slot
  // 1 has colour 4.
  EXPECT_EQ(Bar(0).Image->Color, colors.ProgressBars[2]);
  EXPECT_EQ(Bar(1).Image->Color, colors.ProgressBars[4]);
  EXPECT_FALSE(Name(Bar(0)).empty());
  EXPECT_TRUE(Shown(Bar(0)));
  EXPECT_TRUE(Shown(Bar(1)));
  // No Stairs entity carries these ids, so their bars must stay hidden, empty and unnamed.
  for (int slot : {2, 3, 4, 5}) {
    EXPECT_FALSE(Shown(Bar(slot))) << slot;
    EXPECT_FLOAT_EQ(Fill(Bar(slot)), 0.0f);
    EXPECT_TRUE(Name(Bar(slot)).empty()) << "a slot nobody races in gets no name";
  }

  // Names and colours stay for the level; progress follows every frame.
  const std::string name = Name(Bar(1));
  // Both values change, but only the planks may show: the fill drops to 3 / 10 while the colour
  // stays at entry 4.
  rival.Planks = 3;
  rival.ColorId = 0;
  rig.Group->Run();
  EXPECT_FLOAT_EQ(Fill(Bar(1)), 0.3f);
  EXPECT_EQ(Name(Bar(1)), name);
  EXPECT_EQ(Bar(1).Image->Color, colors.ProgressBars[4]);
}

TEST_F(ProgressBars, WithoutLevelSettingsTheStairsTargetIsTheDenominator) {
  // No LevelConfig exists here, so MaxPlanks divides: 5 / 20 = 0.25.
  AddStairs(0, 0, 5);
  rig.Group->Run();
  EXPECT_FLOAT_EQ(Fill(Bar(0)), 0.25f);
}

TEST_F(ProgressBars, TheNextLevelFreezesTheBarsAndTheLevelAfterGetsNewNames) {
  Stairs& player = AddStairs(0, 1, 4);
  rig.Group->Run();
  // A marker that is not in the names list, so any newly drawn name is sure to differ from it.
  Bar(0).SetName("kept");

  rig.EnterState<Modules::EventGroup::NextLevelState>();
  // With the bars frozen, the fill stays at the earlier 4 / 20 = 0.2 although 8 planks are now
  // there.
  player.Planks = 8;
  player.ColorId = 3;
  rig.Group->Run();
  EXPECT_FLOAT_EQ(Fill(Bar(0)), 0.2f) << "not refreshed during the next-level state";
  EXPECT_EQ(Name(Bar(0)), "kept");

  // Leaving the next-level state lets the bars update again: 8 / 20 = 0.4, with a new name and the
  // colour set during the freeze.
  rig.EnterState<Modules::EventGroup::GamePlayState>();
  rig.Group->Run();
  EXPECT_FLOAT_EQ(Fill(Bar(0)), 0.4f);
  EXPECT_NE(Name(Bar(0)), "kept");
  EXPECT_EQ(Bar(0).Image->Color, colors.ProgressBars[3]);
}

TEST(LevelLabel, ShowsTheOneBasedLevelNumber) {
  HudRig rig;
  rig.Group->Add<LevelNumberSystem>();
  Engine::SceneObject& widget = rig.Widget("prefabs/hud_level_number.json");
  const Engine::Ecs::Entity screen = rig.World.NewEntity();
  screen.Get<Modules::EventGroup::GameState>();
  LevelNumber* label = widget.GetComponent<LevelNumber>();
  ASSERT_NE(label, nullptr);
  // Binding the label puts a LevelNumberView on the screen entity, and this happens before the
  // group's Init.
  label->Init(rig.World, screen);
  EXPECT_TRUE(screen.Has<LevelNumberView>());
  rig.Group->Init();

  rig.Group->Run();
  EXPECT_EQ(label->TextComponent->Text, "Level 1");
  // The counter starts from zero, so 11 is shown as 12.
  rig.Progression->CurrentLevel = 11;
  rig.Group->Run();
  EXPECT_EQ(label->TextComponent->Text, "Level 12");
  // Adding one to the largest int would overflow, so the expected text is a capped number.
  rig.Progression->CurrentLevel = 2147483647;  // set by hand past what the store lets in
  rig.Group->Run();
  EXPECT_EQ(label->TextComponent->Text, "Level 1000000");
}

}  // namespace
}  // namespace Tests
