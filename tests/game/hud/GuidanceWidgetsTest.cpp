// The player's guidance around the race: the tutorial hand's loop, when a lost
// round counts as close, the YOU tag and the staircase cone, and what the result
// card is told about a round.
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/hazards/CoinSystems.h"
#include "game/hud/DragHint.h"
#include "game/hud/PlayerMarker.h"
#include "game/hud/PlayerMarkerSystem.h"
#include "game/hud/PlayerProgressBar.h"
#include "game/hud/RoundResultCard.h"
#include "game/hud/RoundResultSystem.h"
#include "tests/game/hud/HudTestRig.h"

namespace Tests {
namespace {

using Engine::Vec2;
using Engine::Vec3;

TEST(DragHintLoop, PressesDragsLiftsAndStartsAgain) {
  DragHint hint;
  hint.From = {-100.0f, 0.0f};
  hint.To = {100.0f, 0.0f};
  hint.Period = 2.0f;
  hint.PressScale = 0.8f;
  struct Case {
    float time;
    float x;
    float scale;
  };
  // The times follow one loop of 2 seconds: pressing until 0.3, dragging until 1.3, then lifting.
  // At 0.8 half of the one-second drag is done, which is x = 0, and 2.8 wraps round to the same
  // 0.8.
  const Case cases[] = {
      {0.0f, -100.0f, 1.0f}, {0.3f, -100.0f, 0.8f},  // pressed at the start
      {0.8f, 0.0f, 0.8f},                            // half way through the drag
      {1.3f, 100.0f, 0.8f},  {1.45f, 100.0f, 0.9f},  // at the end, lifting
      {1.9f, -100.0f, 1.0f}, {2.8f, 0.0f, 0.8f},     // back at the start, and again
  };
  for (const Case& c : cases) {
    const DragHint::Pose pose = hint.At(c.time);
    EXPECT_NEAR(pose.Position.x, c.x, 1e-3f) << "t = " << c.time;
    EXPECT_NEAR(pose.Scale, c.scale, 1e-3f) << "t = " << c.time;
  }
  // The start value lies left of the whole path, so the first comparison passes and the later ones
  // compare neighbouring samples.
  float last = -1000.0f;
  for (float t = 0.3f; t <= 1.3f; t += 0.05f) {
    EXPECT_GE(hint.At(t).Position.x, last) << "the drag only goes one way";
    last = hint.At(t).Position.x;
  }
}

TEST(RoundSummaryClose, OnlyALossWithTheStaircaseNearTheTopIsClose) {
  struct Case {
    bool won;
    int planks, target;
    bool close;
  };
  // The limit is included: 15 / 20 is exactly 0.75 and counts, while 14 / 20 = 0.7 does not. A
  // full staircase still counts when the round is lost, a win does not, and a target of 0 gives
  // false instead of a division by zero.
  const Case cases[] = {{false, 15, 20, true}, {false, 14, 20, false}, {false, 20, 20, true},
                        {true, 20, 20, false}, {false, 0, 1, false},   {false, 3, 0, false}};
  for (const Case& c : cases) {
    RoundSummary s;
    s.PlayerWon = c.won;
    s.PlayerPlanks = c.planks;
    s.Target = c.target;
    EXPECT_EQ(s.WasClose(0.75f), c.close) << c.planks << "/" << c.target << (c.won ? " won" : " lost");
  }
}

// A player with a carried stack and its staircase, two laid steps and the cone.
struct MarkerBench {
  MarkerBench() {
    Engine::SceneObject& eye = rig.Objects.CreateObject("Camera");
    eye.GetTransform().SetPosition({0.0f, 10.0f, -10.0f});
    // The camera looks down at 45 degrees, so points higher in the world also come out higher on
    // the screen, which the check of the tag against the stack relies on.
    eye.GetTransform().SetRotation(Engine::Math::Euler({45.0f, 0.0f, 0.0f}));
    camera = &eye.AddComponent<Engine::Camera>();
    tag = rig.Widget("prefabs/hud_you_tag.json").GetComponent<PlayerMarker>();
    tag->Init(rig.World, rig.World.NewEntity());

    player = rig.AddObject("Player", {0.0f, 0.0f, 5.0f});
    player.Get<Player>();
    // The colour id is an index into ProgressBars, so 1 must give the second colour. Using the
    // first by mistake would turn the cone and the tag red.
    player.Get<Character>().ColorId = 1;
    Engine::SceneObject& stack = rig.Objects.CreateObject("Stack");
    for (int i = 0; i < 6; ++i) {
      // Six planks stand 0.3 apart from height 1, so the top one is at 1 + 0.3 * 5 = 2.5. The tag
      // has to clear that height and not just the player's own position.
      rig.Objects.CreateObject("Carried", &stack).GetTransform().SetPosition({0.0f, 1.0f + 0.3f * i, 5.0f});
    }
    player.Get<PlankHolder>().HolderTransform = &stack;

    Engine::Ecs::Entity stairs = rig.AddObject("Stairs", {-4.0f, 0.0f, 12.0f});
    Stairs& s = stairs.Get<Stairs>();
    s.Id = 0;
    s.Offset = {0.0f, 0.28f, 0.36f};
    Engine::SceneObject& steps = rig.Objects.CreateObject("Steps");
    steps.GetTransform().SetPosition({-4.0f, 0.1f, 13.2f});
    for (int i = 0; i < 2; ++i) {
      // Step i lies i offsets from the holder, so with steps 0 and 1 laid the next place is at two
      // offsets.
      rig.Objects.CreateObject("Step", &steps).GetTransform().SetLocalPosition(s.Offset * float(i));
    }
    s.HolderTransform = &steps;
    cone = &rig.Objects.CreateObject("Cone");
    cone->AddComponent<Engine::MeshRenderer>();
    s.Arrow = cone;

    colors.ProgressBars = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.5f, 1.0f, 1.0f}};
    rig.Group->Add<PlayerMarkerSystem>(colors);
    rig.Group->Init();
  }

  HudRig rig;
  Engine::Camera* camera = nullptr;
  PlayerMarker* tag = nullptr;
  Engine::Ecs::Entity player;
  Engine::SceneObject* cone = nullptr;
  ColorConfig colors;
};

TEST(PlayerMarkerSystem, TheTagRidesOverTheStackAndTheConeHangsOverTheNextStepInThePlayersColour) {
  MarkerBench b;
  b.rig.EnterState<Modules::EventGroup::GamePlayState>();
  b.rig.Group->Run();
  // The system hands the tag its target and Place moves it on the screen, so the run has to come
  // first.
  b.tag->Place();

  EXPECT_TRUE(b.cone->ActiveSelf());
  EXPECT_EQ(b.cone->GetComponent<Engine::MeshRenderer>()->Color, b.colors.ProgressBars[1]);
  // The next step is at (-4, 0.1 + 0.56, 13.2 + 0.72), that is (-4, 0.66, 13.92). The cone hangs
  // ConeLift above it.
  const Vec3 nextStep = Vec3(-4.0f, 0.1f, 13.2f) + 2.0f * Vec3(0.0f, 0.28f, 0.36f);
  const Vec3 coneAt = b.cone->GetTransform().Position();
  EXPECT_NEAR(glm::distance(coneAt, nextStep + Vec3(0.0f, PlayerMarkerSystem::ConeLift, 0.0f)), 0.0f, 1e-4f);

  const Vec3 stackTop = b.camera->WorldToScreenPoint({0.0f, 1.0f + 0.3f * 5, 5.0f});
  const Vec3 tagAt = b.tag->GetTransform().Position();
  EXPECT_GT(tagAt.y, stackTop.y) << "over the top plank, not hidden in the stack";
  EXPECT_NEAR(tagAt.x, stackTop.x, 1.0f);
  EXPECT_EQ(b.tag->Group->Alpha, 1.0f);
  const auto& tinted = b.tag->Tinted;
  ASSERT_FALSE(tinted.empty());
  // Blue and red are checked because they tell the two colours apart: the player's has blue 1 and
  // red 0, the other one the reverse.
  EXPECT_EQ(tinted[0]->Color.b, 1.0f);
  EXPECT_EQ(tinted[0]->Color.r, 0.0f);

  // A staircase has won: the winner climbs, so the cone goes and so does the tag.
  b.rig.EnterState<Modules::EventGroup::EndGameState>();
  b.rig.Group->Run();
  b.tag->Place();
  EXPECT_FALSE(b.cone->ActiveSelf());
  EXPECT_EQ(b.tag->Group->Alpha, 0.0f);
}

TEST(RoundResultSystem, TellsTheCardWhoWonHowFarThePlayerGotAndTheCoinsOfTheRound) {
  // A store in memory keeps the coin total of this test away from any file and from totals written
  // by other tests.
  Engine::Prefs::Install(Engine::PrefsStore::InMemory());
  Engine::Prefs::Store().SetInt(CollectableSystem::StoreKey, 40);
  HudRig rig;
  StairsConfig stairsConfig;
  stairsConfig.MaxPlanks = 12;
  Engine::Ecs::Entity player = rig.World.NewEntity();
  player.Get<Player>();
  player.Get<Character>().Id = 0;
  for (int id : {0, 2}) {
    Stairs& s = rig.World.NewEntity().Get<Stairs>();
    s.Id = id;
    // The rival's staircase reaches the maximum of 12 and the player's stops at 10, so the card
    // has to report the player's count and not the winner's.
    s.Planks = id == 0 ? 10 : 12;
  }
  Engine::SceneObject& barObject = rig.Objects.CreateObject("Bar");
  Engine::Ui::Label& name = barObject.AddComponent<Engine::Ui::Label>();
  name.Text = "Maximiliana";
  PlayerProgressBar& bar = barObject.AddComponent<PlayerProgressBar>();
  bar.Text = &name;
  // The winner's name is found through the progress bar that carries the winner's id, and read
  // from that bar's label.
  bar.PlayerId = 2;
  bar.Init(rig.World, rig.World.NewEntity());
  RoundResultSystem& system = rig.Group->Add<RoundResultSystem>(stairsConfig);
  rig.Group->Init();

  rig.EnterState<Modules::EventGroup::NextLevelState>();
  // This run takes the coin total at the start of the round, 40. The store changes before the
  // first run in play, so a total taken there would already be 46 and the round would show 0
  // coins.
  rig.Group->Run();
  rig.EnterState<Modules::EventGroup::GamePlayState>();
  Engine::Prefs::Store().SetInt(CollectableSystem::StoreKey, 46);
  rig.Group->Run();
  // The winner is recorded before the end state is entered, so the run that follows finds both.
  rig.World.NewEntity().Get<WinInfo>().WinPlayerId = 2;
  rig.EnterState<Modules::EventGroup::EndGameState>();
  rig.Group->Run();

  const RoundSummary& s = system.Summary();
  EXPECT_FALSE(s.PlayerWon);
  EXPECT_EQ(s.WinnerName, "Maximiliana");
  EXPECT_EQ(s.PlayerPlanks, 10);
  EXPECT_EQ(s.Target, 12) << "no level settings: the staircase maximum";
  // 10 of 12 planks is about 0.83, above the limit of 0.75, and the player lost, so the round
  // counts as close.
  EXPECT_TRUE(s.WasClose(0.75f));
  EXPECT_EQ(s.RoundCoins, 6);
  EXPECT_EQ(s.TotalCoins, 46);
}

}  // namespace
}  // namespace Tests
