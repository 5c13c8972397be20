#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/PhysicsListeners.h"
#include "game/scene_bridges/Providers.h"
#include "game/scene_bridges/SceneView.h"
#include "game/scene_bridges/ViewElement.h"

namespace {

using Modules::UPhysics::Collidied;
using Modules::UPhysics::CollisionListener;
using Modules::UPhysics::RigidbodyComponent;
using Modules::UPhysics::RigidbodyRef;
using Modules::UPhysics::Triggered;
using Modules::UPhysics::TriggerListener;
using Modules::ViewHub::ViewElement;

constexpr float Dt = 1.0f / 60.0f;

struct PhysicsEventsTest : ::testing::Test {
  Engine::GameClock Clock;
  Engine::SceneManager Manager{Clock};
  Engine::Scene& Scene = Manager.GetScene();
  Engine::PhysicsWorld Physics{Scene};
  Engine::Ecs::World World;

  // A static slab, optionally bound to an entity; the collider sits on a child
  // object, as a step sits under its staircase.
  Engine::Ecs::Entity Slab(Engine::Vec3 position, bool bound, Engine::SceneObject** colliderObject = nullptr) {
    Engine::SceneObject& root = Scene.CreateObject("Slab");
    root.GetTransform().SetPosition(position);
    Engine::SceneObject& step = Scene.CreateObject("Step", &root);
    step.AddComponent<Engine::BoxCollider>().SetSize({2.0f, 1.0f, 2.0f});
    if (colliderObject != nullptr) *colliderObject = &step;
    if (!bound) return {};
    Engine::Ecs::Entity e = World.NewEntity();
    root.AddComponent<ViewElement>().Spawn(e, World);
    return e;
  }

  // A falling ball bound to an entity, with a rigid body reference and the listeners listed.
  Engine::Ecs::Entity Ball(Engine::Vec3 position, Engine::SceneObject** out = nullptr) {
    Engine::SceneObject& ball = Scene.CreateObject("Ball");
    ball.GetTransform().SetPosition(position);
    ball.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
    auto& body = ball.AddComponent<Engine::Rigidbody>();
    auto& element = ball.AddComponent<ViewElement>();
    auto& rbRef = ball.AddComponent<RigidbodyRef>();
    rbRef._rb = &body;
    auto& listener = ball.AddComponent<CollisionListener>();
    element._components = {&rbRef, &listener};
    Engine::Ecs::Entity e = World.NewEntity();
    element.Spawn(e, World);
    if (out != nullptr) *out = &ball;
    return e;
  }

  // Steps until `done` or a couple of simulated seconds have passed.
  template <class Done>
  bool StepUntil(Done done) {
    for (int i = 0; i < 150 && !done(); ++i) Physics.FixedStep(Dt);
    return done();
  }
};

TEST_F(PhysicsEventsTest, ContactsResolveTheOtherEntityThroughBoundAncestorsOrGiveNull) {
  Engine::Ecs::Entity stairs = Slab({0.0f, 0.0f, 0.0f}, true);
  Slab({10.0f, 0.0f, 0.0f}, false);
  Engine::SceneObject* ballObject = nullptr;
  Engine::Ecs::Entity ball = Ball({0.0f, 2.0f, 0.0f}, &ballObject);
  EXPECT_EQ(ball.Get<RigidbodyComponent>().Rigidbody.Get(), ballObject->GetComponent<Engine::Rigidbody>());

  ASSERT_TRUE(StepUntil([&] { return ball.Has<Collidied>(); }));
  EXPECT_EQ(ball.Get<Collidied>().Other, stairs);
  EXPECT_EQ(ball.Get<Collidied>().Collision.GameObject()->Name(), "Step");
  // The slab's entity has no listener: its side of the contact is not recorded.
  EXPECT_FALSE(stairs.Has<Collidied>());

  // The frame's end clears it; a fall onto the unbound slab records a null other.
  Engine::Ecs::SystemGroup endFrame(World, "EndFrame");
  Modules::UPhysics::UPhysicsProvider provider;
  provider.SetName("UPhysics");
  auto group = provider.GetSystems(World, endFrame, endFrame);
  EXPECT_EQ(group->Name(), "UPhysics");
  endFrame.Init();
  endFrame.Run();
  EXPECT_FALSE(ball.Has<Collidied>());

  ballObject->GetTransform().SetPosition({10.0f, 2.0f, 0.0f});
  ballObject->GetComponent<Engine::Rigidbody>()->SetVelocity(Engine::Vec3(0.0f));
  ASSERT_TRUE(StepUntil([&] { return ball.Has<Collidied>(); }));
  EXPECT_TRUE(ball.Get<Collidied>().Other.IsNull());
}

TEST_F(PhysicsEventsTest, TwoContactsBeforeTheNextFrameLeaveTheLaterOne) {
  Engine::Ecs::Entity first = Slab({0.0f, 0.0f, 0.0f}, true);
  Engine::Ecs::Entity second = Slab({10.0f, 0.0f, 0.0f}, true);
  Engine::Ecs::Entity third = Slab({-10.0f, 0.0f, 0.0f}, true);
  Engine::SceneObject* ballObject = nullptr;
  Engine::Ecs::Entity ball = Ball({0.0f, 2.0f, 0.0f}, &ballObject);

  // A second listener whose collider sits on a child of its body's object, as a
  // character's does: its one contact is its own record.
  Engine::SceneObject& runner = Scene.CreateObject("Runner");
  runner.GetTransform().SetPosition({-10.0f, 2.0f, 0.0f});
  runner.AddComponent<Engine::Rigidbody>();
  Engine::SceneObject& feet = Scene.CreateObject("Feet", &runner);
  feet.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
  auto& element = runner.AddComponent<ViewElement>();
  auto& listener = runner.AddComponent<CollisionListener>();
  element._components = {&listener};
  Engine::Ecs::Entity bystander = World.NewEntity();
  element.Spawn(bystander, World);

  ASSERT_TRUE(StepUntil([&] { return ball.Has<Collidied>() && bystander.Has<Collidied>(); }));
  ASSERT_EQ(ball.Get<Collidied>().Other, first);
  ASSERT_EQ(bystander.Get<Collidied>().Other, third);

  ballObject->GetTransform().SetPosition({10.0f, 2.0f, 0.0f});
  ballObject->GetComponent<Engine::Rigidbody>()->SetVelocity(Engine::Vec3(0.0f));
  ASSERT_TRUE(StepUntil([&] { return ball.Get<Collidied>().Other == second; }));
  // Three contacts, one record per listening entity: the ball's later contact
  // replaced its first, and did not reach the other listener's.
  auto& recorded = World.GetFilter<Engine::Ecs::Inc<Collidied>, Engine::Ecs::Exc<>>();
  EXPECT_EQ(recorded.Count(), 2);
  EXPECT_EQ(bystander.Get<Collidied>().Other, third);
}

TEST_F(PhysicsEventsTest, ATriggerEntryRecordsTheEnteringColliderAndItsEntity) {
  Engine::SceneObject& zone = Scene.CreateObject("Zone");
  auto& box = zone.AddComponent<Engine::BoxCollider>();
  box.SetSize({4.0f, 1.0f, 4.0f});
  box.SetIsTrigger(true);
  auto& element = zone.AddComponent<ViewElement>();
  auto& listener = zone.AddComponent<TriggerListener>();
  element._components = {&listener};
  Engine::Ecs::Entity zoneEntity = World.NewEntity();
  element.Spawn(zoneEntity, World);

  Engine::SceneObject* ballObject = nullptr;
  Engine::Ecs::Entity ball = Ball({0.0f, 3.0f, 0.0f}, &ballObject);
  ASSERT_TRUE(StepUntil([&] { return zoneEntity.Has<Triggered>(); }));
  EXPECT_EQ(zoneEntity.Get<Triggered>().Other, ball);
  EXPECT_EQ(zoneEntity.Get<Triggered>().Collider.Get(), ballObject->GetComponent<Engine::SphereCollider>());
}

}  // namespace
