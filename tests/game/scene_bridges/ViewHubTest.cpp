/*
 * Checks the tie between scene objects and entities that spawning a view template makes. Spawn
 * puts a SceneView on the entity and an EntityRef on the object, initialises the listed components
 * and then takes the template off the object. From there lifetime runs one way: losing the entity,
 * its SceneView or the whole world takes the object along, while losing the object leaves the
 * entity alive. FindEntity goes back from an object to its entity. Removals are checked after the
 * scene's end of frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/scene_bridges/SceneView.h"
#include "game/scene_bridges/ViewElement.h"

namespace {

using Modules::ViewHub::EntityRef;
using Modules::ViewHub::SceneView;
using Modules::ViewHub::ViewComponent;
using Modules::ViewHub::ViewElement;

struct Speed {
  float Value = 0.0f;
};
// Carries no data; it gives an entity a component that has nothing to do with the view.
struct Keep {};

// A template that adds its own component after the base binding, like the race's.
class SpeedTemplate final : public ViewElement {
 public:
  float Value = 3.0f;
  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override {
    // The base call makes the binding itself; without it the entity would get a Speed but no
    // SceneView.
    ViewElement::OnSpawn(entity, world);
    entity.Get<Speed>().Value = Value;
  }
};

// Keeps the arguments of the latest EntityInit and counts the calls, so a test can tell "not
// called" from "called twice".
class Probe final : public ViewComponent {
 public:
  void EntityInit(Engine::Ecs::Entity entity, Engine::Ecs::World&, bool parentOnScene) override {
    Seen = entity;
    ParentOnScene = parentOnScene;
    ++Calls;
  }
  Engine::Ecs::Entity Seen;
  bool ParentOnScene = false;
  int Calls = 0;
};

struct ViewHubTest : ::testing::Test {
  Engine::GameClock Clock;
  Engine::SceneManager Manager{Clock};
  Engine::Scene& Scene = Manager.GetScene();
  Engine::Ecs::World World;

  void EndFrame() { Scene.EndOfFrame(); }
};

TEST_F(ViewHubTest, SpawnBindsBothWaysInitialisesOnlyListedComponentsAndDropsTheTemplate) {
  Engine::SceneObject& object = Scene.CreateObject("Runner");
  auto& element = object.AddComponent<SpeedTemplate>();
  auto& listed = object.AddComponent<Probe>();
  // Same type on the same object, but left out of _components: the list decides what is
  // initialised, not what the object carries.
  auto& unlisted = object.AddComponent<Probe>();
  element._components = {&listed};

  Engine::Ecs::Entity entity = World.NewEntity();
  element.Spawn(entity, World);

  ASSERT_TRUE(entity.Has<SceneView>());
  EXPECT_EQ(entity.Get<SceneView>().SceneObject.Get(), &object);
  EXPECT_EQ(entity.Get<SceneView>().Transform, &object.GetTransform());
  EXPECT_FLOAT_EQ(entity.Get<Speed>().Value, 3.0f);
  ASSERT_NE(object.GetComponent<EntityRef>(), nullptr);
  EXPECT_EQ(object.GetComponent<EntityRef>()->Entity, entity);
  EXPECT_EQ(listed.Calls, 1);
  EXPECT_EQ(listed.Seen, entity);
  // The object was created without a parent, and the flag still arrives as true.
  EXPECT_TRUE(listed.ParentOnScene);
  EXPECT_EQ(unlisted.Calls, 0);

  // A second spawn of the same template does nothing: it has left its object.
  Engine::Ecs::Entity other = World.NewEntity();
  other.Get<Keep>();
  element.Spawn(other, World);
  EXPECT_FALSE(other.Has<SceneView>());
  EXPECT_EQ(listed.Calls, 1);
  // The template component is deleted by this point, so the element reference must not be used
  // after it.
  EndFrame();
  EXPECT_EQ(object.GetComponent<SpeedTemplate>(), nullptr);
  EXPECT_NE(object.GetComponent<EntityRef>(), nullptr);
  EXPECT_EQ(object.GetComponents<Probe>().size(), 2u);
}

TEST_F(ViewHubTest, NestedTemplatesOwnTheirObjectsAndTheOuterOwnsBoth) {
  Engine::SceneObject& outer = Scene.CreateObject("Outer");
  Engine::SceneObject& inner = Scene.CreateObject("Inner", &outer);
  Engine::Ecs::Entity outerEntity = World.NewEntity();
  Engine::Ecs::Entity innerEntity = World.NewEntity();
  outer.AddComponent<ViewElement>().Spawn(outerEntity, World);
  inner.AddComponent<ViewElement>().Spawn(innerEntity, World);
  EXPECT_NE(outerEntity, innerEntity);
  EXPECT_EQ(Modules::ViewHub::FindEntity(&inner), innerEntity);

  // Handles are taken while the objects exist, since the plain references cannot be asked anything
  // once the objects are gone.
  const Engine::ObjectHandle outerHandle = outer.Handle();
  const Engine::ObjectHandle innerHandle = inner.Handle();
  // Destruction goes down the object tree and not up: the inner object goes and the outer one
  // stays.
  innerEntity.Destroy();
  EndFrame();
  EXPECT_FALSE(innerHandle.IsAlive());
  EXPECT_TRUE(outerHandle.IsAlive());

  // Again with a fresh inner object: destroying the outer entity takes both objects.
  Engine::SceneObject& second = Scene.CreateObject("Inner2", outerHandle.Get());
  Engine::Ecs::Entity secondEntity = World.NewEntity();
  second.AddComponent<ViewElement>().Spawn(secondEntity, World);
  const Engine::ObjectHandle secondHandle = second.Handle();
  outerEntity.Destroy();
  EndFrame();
  EXPECT_FALSE(outerHandle.IsAlive());
  EXPECT_FALSE(secondHandle.IsAlive());
  // The second object went as a child of the outer one, not through its own entity. That entity
  // lives on with a SceneView whose handle gives null, so code that reads SceneView has to expect
  // a null object.
  ASSERT_TRUE(secondEntity.IsAlive());
  EXPECT_EQ(secondEntity.Get<SceneView>().SceneObject.Get(), nullptr);
}

TEST_F(ViewHubTest, RemovingSceneViewDestroysTheObjectButTheEntityLives) {
  Engine::SceneObject& object = Scene.CreateObject("Plank");
  Engine::Ecs::Entity entity = World.NewEntity();
  entity.Get<Keep>();
  object.AddComponent<ViewElement>().Spawn(entity, World);
  const Engine::ObjectHandle handle = object.Handle();

  // Removing the component is enough to destroy the object; the entity itself is not destroyed and
  // keeps its Keep.
  entity.Del<SceneView>();
  EndFrame();
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_TRUE(entity.IsAlive());
}

TEST_F(ViewHubTest, DestroyingTheWorldDestroysBoundObjects) {
  Engine::SceneObject& object = Scene.CreateObject("Plank");
  const Engine::ObjectHandle handle = object.Handle();
  {
    // This world is local, so it ends at the closing brace while the fixture's scene lives on.
    // Nobody destroys the entity by hand: the world's end has to reach the object.
    Engine::Ecs::World world;
    object.AddComponent<ViewElement>().Spawn(world.NewEntity(), world);
  }
  EndFrame();
  EXPECT_FALSE(handle.IsAlive());
}

TEST_F(ViewHubTest, FindEntityLooksAtTheObjectThenItsNearestBoundAncestor) {
  Engine::SceneObject& root = Scene.CreateObject("Root");
  Engine::SceneObject& body = Scene.CreateObject("Body", &root);
  Engine::SceneObject& hand = Scene.CreateObject("Hand", &body);
  Engine::SceneObject& loose = Scene.CreateObject("Loose");
  Engine::Ecs::Entity rootEntity = World.NewEntity();
  Engine::Ecs::Entity bodyEntity = World.NewEntity();
  root.AddComponent<ViewElement>().Spawn(rootEntity, World);
  body.AddComponent<ViewElement>().Spawn(bodyEntity, World);

  EXPECT_EQ(Modules::ViewHub::FindEntity(&root), rootEntity);
  // Hand has no entity of its own, so the search climbs: Body is bound and answers before Root is
  // reached.
  EXPECT_EQ(Modules::ViewHub::FindEntity(&hand), bodyEntity);
  EXPECT_EQ(Modules::ViewHub::FindEntity(&hand.GetTransform()), bodyEntity);
  EXPECT_TRUE(Modules::ViewHub::FindEntity(&loose).IsNull());
  // The cast picks the overload for scene objects, as a bare nullptr could also mean a transform.
  // A null object gives a null entity, the same answer as for an unbound one.
  EXPECT_TRUE(Modules::ViewHub::FindEntity(static_cast<const Engine::SceneObject*>(nullptr)).IsNull());
}

}  // namespace
