// The system that feeds the guidance arrow: which target it gets, in which
// states, from which owner, and when the arrow takes the player's colour.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/hud/ArrowStairs2D.h"
#include "game/hud/ArrowStairsSystem.h"
#include "tests/game/hud/HudTestRig.h"

namespace Tests {
namespace {

using Engine::Vec3;

enum class Phase { None, NextLevel, Play };
enum class Aim { Nothing, Plank, Stairs, PlankThenStairs };

const Engine::Color Neutral{0.3f, 0.3f, 0.3f, 1.0f};
const Vec3 OwnerAt{0.0f, 0.0f, 5.0f};
const Vec3 PlankAt{3.0f, 0.0f, 8.0f};
const Vec3 StairsAt{-4.0f, 0.0f, 12.0f};

// The arrow widget of a HUD screen, in front of a camera that looks along +z
// from (0, 10, -10), fed by the system.
struct ArrowBench {
  ArrowBench() {
    Engine::MainInput().Reset();
    Engine::SceneObject& eye = rig.Objects.CreateObject("Camera");
    eye.GetTransform().SetPosition({0.0f, 10.0f, -10.0f});
    camera = &eye.AddComponent<Engine::Camera>();
    arrow = rig.Widget("prefabs/hud_arrow_stairs.json").GetComponent<ArrowStairs2D>();
    arrow->ArrowImage->Color = Neutral;
    arrow->Init(rig.World, rig.World.NewEntity());
    colors.ProgressBars = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    rig.Group->Add<ArrowStairsSystem>(colors);
    rig.Group->Init();
  }
  Engine::Ecs::Entity AddPlayer(bool owner) {
    Engine::Ecs::Entity e = rig.AddObject("Player", OwnerAt);
    e.Get<Player>();
    e.Get<Character>().ColorId = 1;
    if (owner) e.Get<ArrowOwner>();
    return e;
  }
  void Enter(Phase phase) {
    if (phase == Phase::NextLevel) rig.EnterState<Modules::EventGroup::NextLevelState>();
    if (phase == Phase::Play) rig.EnterState<Modules::EventGroup::GamePlayState>();
    if (phase == Phase::None) {
      auto& states = rig.World.GetFilter<Engine::Ecs::Inc<Modules::EventGroup::GameState>>();
      std::vector<Engine::Ecs::Entity> gone;
      for (int i : states.Iterate()) gone.push_back(states.GetEntity(i));
      for (Engine::Ecs::Entity e : gone) e.Destroy();
    }
  }
  // Where the placement puts the arrow for this owner and target.
  Vec3 PlacedFor(const Vec3& owner, const Vec3& target) const {
    const float w = static_cast<float>(Engine::MainInput().ScreenWidth());
    const Vec3 o = camera->WorldToScreenPoint(owner);
    return o + Engine::Math::Normalize(camera->WorldToScreenPoint(target) - o) * (0.1f * w);
  }

  HudRig rig;
  ColorConfig colors;
  Engine::Camera* camera = nullptr;
  ArrowStairs2D* arrow = nullptr;
};

struct Feed {
  const char* Name;
  Phase State;
  Aim Target;
  bool Owner;      // the player carries ArrowOwner
  bool HasTarget;  // the arrow is placed by a target afterwards
  bool IsStairs;   // and that target is a staircase
  Vec3 AimedFrom;  // the owner point the arrow is placed from
  Vec3 AimedAt;    // the target point
};

TEST(ArrowStairsSystem, TargetsReachTheArrowOnlyDuringPlay) {
  const Vec3 stale{7.0f, 0.0f, 30.0f};  // where the arrow was fed before
  const Feed rows[] = {
      {"InPlayAPlank", Phase::Play, Aim::Plank, true, true, false, OwnerAt, PlankAt},
      {"InPlayTheStairs", Phase::Play, Aim::Stairs, true, true, true, OwnerAt, StairsAt},
      {"TheFirstTargetCounts", Phase::Play, Aim::PlankThenStairs, true, true, false, OwnerAt, PlankAt},
      {"WithoutAnOwnerTheOwnerPointStays", Phase::Play, Aim::Stairs, false, true, true, stale, StairsAt},
      {"InPlayWithoutATarget", Phase::Play, Aim::Nothing, true, false, false, {}, {}},
      {"BeforePlay", Phase::NextLevel, Aim::Stairs, true, false, false, {}, {}},
      {"InNoState", Phase::None, Aim::Plank, true, false, false, {}, {}},
  };
  for (const Feed& row : rows) {
    ArrowBench bench;
    bench.AddPlayer(row.Owner);
    if (row.Target == Aim::Plank || row.Target == Aim::PlankThenStairs) {
      bench.rig.AddObject("Plank", PlankAt).Get<ArrowTarget>();
    }
    if (row.Target == Aim::Stairs || row.Target == Aim::PlankThenStairs) {
      Engine::Ecs::Entity stairs = bench.rig.AddObject("Stairs", StairsAt);
      stairs.Get<Stairs>();
      stairs.Get<ArrowTarget>();
    }
    bench.Enter(row.State);
    // Fed before, and the other way round from what the row expects.
    bench.arrow->SetOwnerPos(stale);
    bench.arrow->SetTargetPos({-7.0f, 0.0f, 30.0f}, !row.IsStairs);
    bench.arrow->SetActive(!row.HasTarget);

    bench.rig.Group->Run();
    EXPECT_EQ(bench.arrow->HasTarget(), row.HasTarget) << row.Name;
    if (!row.HasTarget) continue;
    EXPECT_EQ(bench.arrow->TargetIsStairs(), row.IsStairs) << row.Name;
    bench.arrow->Place();
    const Vec3 placed = bench.arrow->GetTransform().Position();
    const Vec3 want = bench.PlacedFor(row.AimedFrom, row.AimedAt);
    EXPECT_NEAR(placed.x, want.x, 0.5f) << row.Name;
    EXPECT_NEAR(placed.y, want.y, 0.5f) << row.Name;
  }
}

// Frame by frame through three levels: the arrow takes the player's colour once
// per level, in play only.
TEST(ArrowStairsSystem, TakesThePlayersColourOncePerLevelInPlay) {
  ArrowBench bench;
  Engine::Ecs::Entity player = bench.AddPlayer(true);
  const Engine::Color red = bench.colors.ProgressBars[0];
  const Engine::Color green = bench.colors.ProgressBars[1];
  const Engine::Color blue = bench.colors.ProgressBars[2];
  struct Frame {
    Phase State;
    int ColorId;
    Engine::Color Expected;
  };
  const Frame frames[] = {
      {Phase::NextLevel, 1, Neutral},  // not before play
      {Phase::Play, 1, green},         // the first frame of play
      {Phase::Play, 2, green},         // once: a later change is not followed
      {Phase::NextLevel, 0, green},    // the next level starts: nothing yet
      {Phase::Play, 0, red},           // and in its play the new colour comes
      {Phase::Play, 2, red},          {Phase::None, 2, red}, {Phase::NextLevel, 2, red}, {Phase::Play, 2, blue},
  };
  int n = 0;
  for (const Frame& f : frames) {
    bench.Enter(f.State);
    player.Get<Character>().ColorId = f.ColorId;
    bench.rig.Group->Run();
    EXPECT_EQ(bench.arrow->ArrowImage->Color, f.Expected) << "frame " << n;
    ++n;
  }
}

}  // namespace
}  // namespace Tests
