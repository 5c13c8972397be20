/*
 * Checks how the player is guided: which object the arrow should point at, where the arrow is
 * drawn, and how a drag starts the first level. The target tests build a small world with planks
 * and staircases and look at which entity carries ArrowTarget after a run of the systems. The
 * placement tests leave the systems out and feed the widget directly, with SetOwnerPos and
 * SetTargetPos before Place. The drag tests send pointer input together with a hold entity, frame
 * by frame, and read the result from the play state and the direction the player faces.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/hud/ArrowStairs2D.h"
#include "game/hud/ArrowTargetSystem.h"
#include "game/hud/TutorialArrows.h"
#include "game/hud/TutorialArrowsSystem.h"
#include "game/scene_bridges/InputTags.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "tests/game/hud/HudTestRig.h"

namespace Tests {
namespace {

using Engine::Vec3;

// A level with one player, its staircase with id 0 and a rival's with id 1. The tests add planks
// and call Init themselves, because the level number has to be set before it. Three carried planks
// are the threshold at which the arrow moves on to the stairs.
class Guidance : public ::testing::Test {
 protected:
  Guidance() {
    tutorial.PlanksBeforeStairs = 3;
    rig.Group->Add<ArrowTargetSystem>(tutorial);
    player = rig.AddObject("Player", {0.0f, 0.0f, 0.0f});
    player.Get<Player>();
    holder = &rig.Objects.CreateObject("Holder", player.Get<Modules::ViewHub::SceneView>().SceneObject.Get());
    player.Get<PlankHolder>().HolderTransform = holder;
    stairs = rig.AddObject("Stairs", {0.0f, 0.0f, 20.0f});
    stairs.Get<Stairs>().Id = 0;
    rig.AddObject("RivalStairs", {5.0f, 0.0f, 20.0f}).Get<Stairs>().Id = 1;
  }
  Engine::Ecs::Entity AddPlank(const Vec3& at, bool active = true) {
    Engine::Ecs::Entity e = rig.AddObject("Plank", at, active);
    e.Get<Plank>();
    return e;
  }
  // The carried planks are counted as children of the holder, so bare objects will do. Calls add
  // up: 2 and then 1 make the threshold of 3.
  void Carry(int n) {
    for (int i = 0; i < n; ++i) rig.Objects.CreateObject("Carried", holder);
  }
  int Targets() { return rig.World.GetFilter<Engine::Ecs::Inc<ArrowTarget>>().Count(); }

  TutorialConfig tutorial;
  HudRig rig;
  Engine::Ecs::Entity player;
  Engine::SceneObject* holder = nullptr;
  Engine::Ecs::Entity stairs;
};

TEST_F(Guidance, OnTheFirstLevelTheArrowPointsAtTheNearestFreePlankThenAtTheStairs) {
  AddPlank({0.0f, 0.0f, 2.0f}).Get<Plank>().InHolder = true;  // someone's stack
  AddPlank({1.0f, 0.0f, 1.0f}, false);                        // hidden stock
  AddPlank({0.0f, -8.0f, 0.0f});                              // fell out
  // The stacked plank is 2 away and the hidden one about 1.41, both nearer than these two at 3.
  // Picking either would show that a plank which does not count was considered.
  const Engine::Ecs::Entity tieA = AddPlank({3.0f, 0.0f, 0.0f});
  const Engine::Ecs::Entity tieB = AddPlank({-3.0f, 0.0f, 0.0f});
  AddPlank({6.0f, 0.0f, 0.0f});
  rig.Group->Init();

  Carry(2);
  rig.Group->Run();
  EXPECT_TRUE(tieA.Has<ArrowTarget>()) << "the nearest counting plank; a tie keeps the earlier one";
  EXPECT_FALSE(tieB.Has<ArrowTarget>());
  EXPECT_EQ(Targets(), 1);

  Carry(1);
  rig.Group->Run();
  EXPECT_FALSE(tieA.Has<ArrowTarget>()) << "the threshold reached, the plank loses the arrow";
  EXPECT_TRUE(stairs.Has<ArrowTarget>()) << "and the player's staircase gets it in the same frame";
  EXPECT_EQ(Targets(), 1);
}

TEST_F(Guidance, OnLaterLevelsTheStairsAreTheTargetFromTheStart) {
  AddPlank({1.0f, 0.0f, 0.0f});
  // Levels count from 0, so 4 is a later one. The player carries nothing and a free plank lies 1
  // away, which on the first level would make that plank the target.
  rig.Progression->CurrentLevel = 4;
  rig.Group->Init();
  rig.Group->Run();
  EXPECT_TRUE(stairs.Has<ArrowTarget>());
  EXPECT_EQ(Targets(), 1);

  // The tag stays where it was put: another staircase that now has id 0 does not
  // get one too, and the targeted one keeps it.
  const Engine::Ecs::Entity other = rig.AddObject("LateStairs", {-5.0f, 0.0f, 20.0f});
  // The ids are changed after the tag was given, so a system that chose the staircase again in
  // each run would move the tag or add a second one.
  other.Get<Stairs>().Id = 0;
  stairs.Get<Stairs>().Id = 2;
  rig.Group->Run();
  EXPECT_TRUE(stairs.Has<ArrowTarget>()) << "kept";
  EXPECT_FALSE(other.Has<ArrowTarget>()) << "not added again";
  EXPECT_EQ(Targets(), 1);
}

// The arrow widget in front of a camera that looks along +z from (0, 10, -10).
class ArrowPlacement : public ::testing::Test {
 protected:
  ArrowPlacement() {
    // The pointer input is shared by the whole process. Resetting it clears what an earlier test
    // left, before its screen width is used for the distances here.
    Engine::MainInput().Reset();
    Engine::SceneObject& eye = rig.Objects.CreateObject("Camera");
    eye.GetTransform().SetPosition({0.0f, 10.0f, -10.0f});
    camera = &eye.AddComponent<Engine::Camera>();
    arrow = rig.Widget("prefabs/hud_arrow_stairs.json").GetComponent<ArrowStairs2D>();
  }
  // The world point that the camera shows `pixels` to the right of `world`, at the same depth.
  Vec3 RightOnScreen(const Vec3& world, float pixels) const {
    // The z of a screen point is its depth. It is kept while x moves, so converting back gives a
    // point at the owner's depth and the distance on screen is exactly the one asked for.
    Vec3 screen = camera->WorldToScreenPoint(world);
    screen.x += pixels;
    return camera->ScreenToWorldPoint(screen);
  }

  HudRig rig;
  Engine::Camera* camera = nullptr;
  ArrowStairs2D* arrow = nullptr;
};

TEST_F(ArrowPlacement, FadesAsTheTargetComesCloseOnScreen) {
  ASSERT_NE(arrow, nullptr);
  const float w = static_cast<float>(Engine::MainInput().ScreenWidth());
  const Vec3 owner(0.0f, 0.0f, 5.0f);
  arrow->SetOwnerPos(owner);

  // The arrow sits 0.1 of the width from the owner, so a target at 0.15 leaves 0.05 beyond it.
  // That fits an alpha of 0.05 / 0.1 = 0.5 for a plank, and 0.05 / 0.3, about 0.17, for the
  // staircase below.
  arrow->SetTargetPos(RightOnScreen(owner, 0.15f * w), false);
  arrow->Place();
  EXPECT_NEAR(arrow->ArrowCanvasGroup->Alpha, 0.5f, 1e-3f);
  const Vec3 at = arrow->GetTransform().Position();
  const Vec3 from = camera->WorldToScreenPoint(owner);
  EXPECT_NEAR(at.x - from.x, 0.1f * w, 0.5f) << "a tenth of the screen's width towards the target";
  EXPECT_NEAR(at.y, from.y, 0.5f);
  EXPECT_NEAR(arrow->GetTransform().EulerAngles().z, 270.0f, 0.1f) << "turned from up to the right";

  arrow->SetTargetPos(RightOnScreen(owner, 0.15f * w), true);
  arrow->Place();
  EXPECT_NEAR(arrow->ArrowCanvasGroup->Alpha, 0.05f / 0.3f, 1e-3f) << "the staircase's fade zone is wider";

  // At half the width the target is far outside the fade zone, and the alpha stops at 1.
  arrow->SetTargetPos(RightOnScreen(owner, 0.5f * w), false);
  arrow->Place();
  EXPECT_FLOAT_EQ(arrow->ArrowCanvasGroup->Alpha, 1.0f);

  arrow->SetActive(false);
  arrow->Place();
  EXPECT_EQ(arrow->GetTransform().Position(), arrow->DefaultPos()) << "rests where it was made without a target";
}

// The first level's drag start.
class DragStart : public ::testing::Test {
 protected:
  DragStart() {
    Engine::MainInput().Reset();
    rig.Group->Add<TutorialArrowsSystem>(colors);
    playerObject = &rig.Objects.CreateObject("Player");
    player = rig.Bind(*playerObject);
    player.Get<Player>();
    player.Get<ArrowOwner>();
    player.Get<Character>();
    // The player gets a real rigidbody, as the component holds a pointer to one and the start of
    // play works on a moving character.
    player.Get<Modules::UPhysics::RigidbodyComponent>().Rigidbody = &playerObject->AddComponent<Engine::Rigidbody>();
    Engine::SceneObject& widget = rig.Widget("prefabs/hud_tutorial_arrows.json");
    const Engine::Ecs::Entity screen = rig.World.NewEntity();
    screen.Get<Modules::EventGroup::GameState>();
    arrows = widget.GetComponent<TutorialArrows>();
    arrows->Init(rig.World, screen);
    rig.Group->Init();
    // The level waits in this state, and the drag has to lead from it into play.
    rig.EnterState<Modules::EventGroup::NextLevelState>();
  }
  // One frame of the pointer held at `p` (screen-relative).
  void HoldAt(Engine::Vec2 p) {
    Engine::Input& input = Engine::MainInput();
    const Engine::Vec2 pixels(p.x * static_cast<float>(input.ScreenWidth()),
                              p.y * static_cast<float>(input.ScreenHeight()));
    // The hold entity decides the pointer action: with none alive this is a new press, otherwise
    // the same press moves on. Destroying it in a test therefore makes the next call press again.
    input.Apply(hold.IsAlive() ? Engine::PointerAction::Move : Engine::PointerAction::Down, pixels);
    if (!hold.IsAlive()) {
      hold = rig.World.NewEntity();
      hold.Get<Modules::UserInput::OnScreenHold>();
    }
    rig.Group->Run();
  }
  int PlayStates() { return rig.World.GetFilter<Engine::Ecs::Inc<Modules::EventGroup::GamePlayState>>().Count(); }

  ColorConfig colors;
  HudRig rig;
  Engine::SceneObject* playerObject = nullptr;
  TutorialArrows* arrows = nullptr;
  Engine::Ecs::Entity player;
  Engine::Ecs::Entity hold;
};

TEST_F(DragStart, ADragLongerThanTheThresholdStartsPlayFacingTheDrag) {
  // From the screen's left edge, so that the drag's length comes out exactly 0.05.
  HoldAt({0.0f, 0.5f});
  EXPECT_EQ(arrows->Owner(), Engine::ObjectHandle(playerObject)) << "the tutorial arrows follow the player";
  HoldAt({0.05f, 0.5f});
  EXPECT_EQ(PlayStates(), 0) << "exactly 0.05 is not enough";
  // The drag is measured from where it began, not from the last frame: the pointer moved just 0.01
  // since the previous call, but 0.06 in all.
  HoldAt({0.06f, 0.5f});
  EXPECT_EQ(PlayStates(), 1);
  EXPECT_GT(Engine::Math::Dot(playerObject->GetTransform().Forward(), Vec3(1.0f, 0.0f, 0.0f)), 0.999f)
      << "a drag to the right runs along +x";
}

TEST_F(DragStart, OnlyTheFirstLevelWatchesTheDrag) {
  rig.Progression->CurrentLevel = 1;
  HoldAt({0.2f, 0.2f});
  // This drag covers 0.6 of the width, twelve times the threshold, so the level number alone keeps
  // play from starting.
  HoldAt({0.8f, 0.2f});
  EXPECT_EQ(PlayStates(), 0);
}

TEST_F(DragStart, ReleasingForgetsTheOrigin) {
  HoldAt({0.2f, 0.5f});
  hold.Destroy();
  // A frame without a hold lets the system see the release; pressing again at once would hide it.
  rig.Group->Run();
  // This point is 0.2 from the first press, well over the threshold, so an origin that was kept
  // would start play here.
  HoldAt({0.4f, 0.5f});  // a new press: a new origin
  EXPECT_EQ(PlayStates(), 0);
  HoldAt({0.4f, 0.7f});
  EXPECT_EQ(PlayStates(), 1);
  EXPECT_GT(Engine::Math::Dot(playerObject->GetTransform().Forward(), Vec3(0.0f, 0.0f, 1.0f)), 0.999f)
      << "an upward drag runs forward";
}

}  // namespace
}  // namespace Tests
