// Objects that leave play shrink to nothing and switch off, on real scene objects.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/ecs/Ecs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/TimeService.h"
#include "game/hazards/VanishingSystem.h"
#include "game/scene_bridges/SceneView.h"

using Engine::Vec3;
using Modules::ViewHub::SceneView;

namespace {

// The members depend on their order: the manager is built on the clock, the scene reference on the
// manager, and the system group on the world.
struct VanishRig {
  Engine::GameClock Clock;
  Engine::SceneManager Manager{Clock};
  Engine::Scene& TheScene = Manager.GetScene();
  Engine::Ecs::World Ecs;
  std::shared_ptr<Modules::Utils::TimeService> Time = std::make_shared<Modules::Utils::TimeService>();
  Engine::Ecs::SystemGroup Root{Ecs, "Root"};

  VanishRig() {
    // The time service is registered before Init so that the system can find it. Frame later
    // changes the step through the same shared object.
    Root.AddService(Time);
    Root.Add<VanishingSystem>();
    Root.Init();
  }
  // A bound plank of local scale `scale` that starts vanishing over `latency` seconds.
  Engine::Ecs::Entity Plank(const Vec3& scale, float latency) {
    Engine::SceneObject& object = TheScene.CreateObject("Plank");
    object.GetTransform().SetLocalScale(scale);
    Engine::Ecs::Entity e = Ecs.NewEntity();
    SceneView& view = e.Get<SceneView>();
    view.SceneObject = object.Handle();
    view.Transform = &object.GetTransform();
    Vanishing& v = e.Get<Vanishing>();
    v.DefaultScale = scale;
    v.Latency = latency;
    // The timer starts at the full latency and the scale follows Timer / Latency, so a plank
    // begins at its default scale and shrinks from there.
    v.Timer = latency;
    return e;
  }
  void Frame(float dt) {
    Time->DeltaTime = dt;
    Root.Run();
  }
};

Engine::SceneObject& ObjectOf(Engine::Ecs::Entity e) { return *e.Get<SceneView>().SceneObject.Get(); }

}  // namespace

TEST(VanishingTest, ShrinksLinearlyThenHidesInTheFrameThatUsesUpTheTimer) {
  VanishRig rig;
  const Vec3 full(2.0f, 1.0f, 4.0f);
  Engine::Ecs::Entity plank = rig.Plank(full, 0.5f);
  Engine::SceneObject& object = ObjectOf(plank);
  // Each step takes 0.125 from 0.5 seconds, so the timer reads 0.375, 0.25 and 0.125, which are
  // 0.75, 0.5 and 0.25 of the latency. These values are exact in binary, so the scales can be
  // compared without a tolerance.
  for (float fraction : {0.75f, 0.5f, 0.25f}) {
    rig.Frame(0.125f);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(object.GetTransform().LocalScale(), full * fraction);
  }
  rig.Frame(0.125f);  // Timer 0.125 <= 0.125: off, with the last scale kept
  EXPECT_FALSE(object.ActiveSelf());
  EXPECT_EQ(object.GetTransform().LocalScale(), full * 0.25f);
  EXPECT_FALSE(plank.Has<Vanishing>());
  EXPECT_TRUE(plank.Has<SceneView>());  // still bound
}

TEST(VanishingTest, ALongStepHidesAtOnceAndOthersInThePassStillShrink) {
  VanishRig rig;
  Engine::Ecs::Entity quick = rig.Plank(Vec3(1.0f), 0.1f);
  // The slow plank is created between two that end in the same frame. Losing its neighbours during
  // the pass must not make the system skip it: 1 - 0.25 leaves 0.75 of its scale.
  Engine::Ecs::Entity slow = rig.Plank(Vec3(1.0f), 1.0f);
  Engine::Ecs::Entity last = rig.Plank(Vec3(1.0f), 0.2f);
  rig.Frame(0.25f);
  EXPECT_FALSE(ObjectOf(quick).ActiveSelf());
  EXPECT_EQ(ObjectOf(quick).GetTransform().LocalScale(), Vec3(1.0f));  // no last scale change
  EXPECT_FALSE(ObjectOf(last).ActiveSelf());
  EXPECT_TRUE(ObjectOf(slow).ActiveSelf());
  EXPECT_EQ(ObjectOf(slow).GetTransform().LocalScale(), Vec3(0.75f));
}
