/*
 * Plays a pointer script against the tap tracker and reads back, frame by frame, how many entities
 * carry the tap-down, hold and tap-up tags. Pointer actions go into the fixture's input object,
 * the tracker reads that same object when the root group runs, and the tags land in the fixture's
 * world, where filters count them. The last test takes the other route: a listener bound to an
 * entity turns a pointer callback into a component at once, and the next run of the root group
 * clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/scene_bridges/InputTags.h"
#include "game/scene_bridges/Providers.h"
#include "game/scene_bridges/TapTrackerSystem.h"
#include "game/scene_bridges/UPointerListener.h"
#include "game/scene_bridges/ViewElement.h"

namespace {

using namespace Modules::UserInput;
using Engine::PointerAction;

struct TouchInputTest : ::testing::Test {
  Engine::Input Pointer;
  Engine::Ecs::World World;
  Engine::Ecs::SystemGroup Root{World, "Root"};

  void SetUp() override {
    Root.Add<TapTrackerSystem>(&Pointer);
    Root.Init();
  }
  template <class Tag>
  int Count() {
    return World.GetFilter<Engine::Ecs::Inc<Tag>, Engine::Ecs::Exc<>>().Count();
  }
  // One frame: the pointer does `action` (or nothing), then the tracker runs.
  std::string Frame(const char* action = "") {
    // The new input frame has to open before the action is applied, and the tracker has to run
    // after it, or the signals would lag the script by a frame.
    Pointer.BeginFrame();
    const std::string a = action;
    if (a == "down") Pointer.Apply(PointerAction::Down, {10.0f, 10.0f});
    if (a == "up") Pointer.Apply(PointerAction::Up, {10.0f, 10.0f});
    if (a == "tap") {
      Pointer.Apply(PointerAction::Down, {10.0f, 10.0f});
      Pointer.Apply(PointerAction::Up, {10.0f, 10.0f});
    }
    Root.Run();
    // The digits are tap-down, hold and tap-up in that order, so "110" means pressed and held with
    // no release. The text compares cleanly only while each count stays below 10.
    return std::to_string(Count<OnScreenTapDown>()) + std::to_string(Count<OnScreenHold>()) +
           std::to_string(Count<OnScreenTapUp>());
  }
};

// Each row: the pointer's action in a frame, then the tap-down, hold and tap-up
// signal counts after the tracker's run.
TEST_F(TouchInputTest, SignalsFollowThePointerFrameByFrame) {
  struct Step {
    const char* Action;
    const char* Signals;
  };
  // The first press is held for four frames: the tap-down lasts one frame while the hold count
  // stays at 1. The second is released in the very next frame.
  const std::vector<Step> steps = {
      {"", "000"},   {"down", "110"}, {"", "010"},     {"", "010"},   {"", "010"},
      {"up", "001"}, {"", "000"},     {"down", "110"}, {"up", "001"},
  };
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(Frame(steps[i].Action), steps[i].Signals) << "frame " << i;
}

TEST_F(TouchInputTest, APressRightAfterAPressRemovesTheOldTapDownInsteadOfAddingOne) {
  EXPECT_EQ(Frame("tap"), "101");   // pressed and released within one frame: no hold
  EXPECT_EQ(Frame("down"), "010");  // the old tap-down was still there, so it goes
  // The hold goes on, and the tap-down that was removed is not made up for later.
  EXPECT_EQ(Frame(""), "010");
}

TEST(UserInputProviderTest, PointerDownOnAnObjectIsSeenNextFrameOnceAndClearedAtTheEnd) {
  Engine::GameClock clock;
  Engine::SceneManager manager{clock};
  Engine::SceneObject& button = manager.GetScene().CreateObject("Button");
  auto& element = button.AddComponent<Modules::ViewHub::ViewElement>();
  auto& listener = button.AddComponent<UPointerListener>();
  element._components = {&listener};

  Engine::Ecs::World world;
  Engine::Ecs::Entity entity = world.NewEntity();
  element.Spawn(entity, world);
  EXPECT_EQ(listener.Bound(), entity);

  Engine::Ecs::SystemGroup root(world, "Root");
  Engine::Ecs::SystemGroup& endFrame = root.Add(std::make_unique<Engine::Ecs::SystemGroup>(world, "EndFrame"));
  UserInputSystems provider;
  provider.SetName("Input");
  // The returned group is asked only for its name and is not added to root, so the clearing
  // checked below comes from what the provider put into endFrame or root.
  auto group = provider.GetSystems(world, endFrame, root);
  EXPECT_EQ(group->Name(), "Input");
  root.Init();

  listener.OnPointerDown({});
  listener.OnPointerDown({});
  auto& pressed = world.GetFilter<Engine::Ecs::Inc<PointerDown>, Engine::Ecs::Exc<>>();
  // Two callbacks before a run still leave one PointerDown, because the entity holds a single
  // component of that type.
  EXPECT_EQ(pressed.Count(), 1);
  EXPECT_EQ(pressed.GetEntity(0), entity);
  root.Run();
  EXPECT_EQ(pressed.Count(), 0);
}

}  // namespace
