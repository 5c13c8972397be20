// The world and the scene kept in step: poses written back, objects moved by
// code, the world's own lifetime, and content-made components.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

// The crate hangs under a holder that is turned 90 degrees and scaled by 2, so a pose written back
// from the simulation has to be converted into the parent's space. An unscaled or unrotated parent
// would hide a mistake in that conversion.
TEST(SyncTest, ABodyUnderAMovedParentLandsWhereItsSimulationPutIt) {
  PhysicsRig rig;
  rig.Ground();
  SceneObject& holder = rig.Make("Holder", {10, 0, 0});
  holder.GetTransform().SetRotation(Math::Euler(0, 90, 0));
  holder.GetTransform().SetLocalScale({2, 2, 2});
  // The position is in world space: x is expected to be 10 still after the fall, which a
  // holder-local 10 would not give.
  SceneObject& crate = rig.Make("Crate", {10, 3, 0}, &holder);
  crate.AddComponent<BoxCollider>();  // 2 m across under the parent's scale
  crate.AddComponent<Rigidbody>();
  rig.Steps(120);
  EXPECT_NEAR(crate.GetTransform().Position().y, 1.0f, 0.02f);
  EXPECT_NEAR(crate.GetTransform().Position().x, 10.0f, 0.02f);
  // World height 1.0 divided by the holder's scale of 2 gives 0.5.
  EXPECT_NEAR(crate.GetTransform().LocalPosition().y, 0.5f, 0.01f);  // in the holder's space
}

TEST(SyncTest, TheWorldAdoptsWhatTheSceneHasAndLetsGoWhenItEnds) {
  GameClock clock;
  SceneManager manager(clock);
  Scene& scene = manager.GetScene();
  SceneObject& ball = scene.CreateObject("Ball");
  auto& collider = ball.AddComponent<SphereCollider>();
  auto& body = ball.AddComponent<Rigidbody>();
  SceneObject& hidden = scene.CreateObject("Hidden");
  hidden.AddComponent<SphereCollider>();
  hidden.SetActive(false);
  // Enabled physics components do not bring a world into being; the lookup stays null until one is
  // constructed for the scene.
  EXPECT_EQ(PhysicsWorld::For(scene), nullptr);
  {
    PhysicsWorld world(scene);
    EXPECT_EQ(PhysicsWorld::For(scene), &world);
    EXPECT_EQ(world.BodyCount(), 1u);
    // The inactive object's collider is left out, so the count is 1 and not 2.
    EXPECT_EQ(world.ColliderCount(), 1u);
    EXPECT_TRUE(body.IsSimulated());
    // With gravity off the motion is purely along x: 1 m/s over one 0.5 s step moves the ball 0.5
    // m, the value checked after the world has gone.
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    world.FixedStep(0.5f);
    // Waking an object while the world lives adds its collider at once, with no step in between.
    hidden.SetActive(true);
    EXPECT_EQ(world.ColliderCount(), 2u);
  }
  EXPECT_EQ(PhysicsWorld::For(scene), nullptr);
  EXPECT_FALSE(body.IsSimulated());
  EXPECT_FALSE(collider.IsSimulated());
  EXPECT_EQ(body.Velocity(), Vec3(1, 0, 0));  // kept from the world
  EXPECT_NEAR(ball.GetTransform().Position().x, 0.5f, 1e-5f);
  // The scene still tears down cleanly (the components' OnDisable finds no world).
}

// The reverse order of the test above. The scene is held by pointer so that it can be destroyed
// while the world, declared after it, is still alive; the world's own destructor then runs with no
// scene left.
TEST(SyncTest, ASceneGoingFirstTakesItsBodiesOutOfTheWorld) {
  GameClock clock;
  auto scene = std::make_unique<Scene>(clock);
  PhysicsWorld world(*scene);
  scene->CreateObject("Ball").AddComponent<SphereCollider>();
  EXPECT_EQ(world.ColliderCount(), 1u);
  scene.reset();
  EXPECT_EQ(world.ColliderCount(), 0u);
}

TEST(SyncTest, ContentMakesThemByNameWithTheirFields) {
  RegisterPhysicsTypes();
  RegisterPhysicsTypes();  // twice is harmless
  const auto* rbType = ComponentTypes().Find("Rigidbody");
  // An assert, because the pointer is dereferenced in the checks below.
  ASSERT_NE(rbType, nullptr);
  for (const char* name : {"Mass", "Drag", "AngularDrag", "UseGravity", "IsKinematic", "Constraints"}) {
    EXPECT_NE(rbType->FindField(name), nullptr) << name;
  }
  EXPECT_EQ(rbType->FindField("Mass")->Default, FieldValue(1.0f));
  EXPECT_EQ(rbType->FindField("Constraints")->EnumValueOf("FreezeRotation"),
            static_cast<int>(RigidbodyConstraints::FreezeRotation));
  for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"}) {
    const auto* d = ComponentTypes().Find(type);
    ASSERT_NE(d, nullptr) << type;
    EXPECT_NE(d->FindField("IsTrigger"), nullptr) << type;
    EXPECT_NE(d->FindField("Center"), nullptr) << type;
  }
  EXPECT_NE(ComponentTypes().Find("CapsuleCollider")->FindField("Direction")->EnumValueOf("Z"), std::nullopt);

  // Built as content would (fields set before the object wakes), then copied.
  PhysicsRig rig;
  rig.Ground();
  // The last argument creates the object inactive, so the components added below do not wake until
  // SetActive(true), when their fields are already set.
  SceneObject& crate = rig.TheScene.CreateObject("Crate", nullptr, false);
  crate.GetTransform().SetPosition({0, 3, 0});
  std::unique_ptr<SceneComponent> box = ComponentTypes().Create("BoxCollider");
  ASSERT_TRUE(ComponentTypes().Find("BoxCollider")->FindField("Size")->Set(*box, FieldValue(Vec3(2, 2, 2))));
  crate.AddComponent(std::move(box));
  std::unique_ptr<SceneComponent> rb = ComponentTypes().Create("Rigidbody");
  // Constraints is a set of flags, so its value is given as a list, here with one entry.
  ASSERT_TRUE(rbType->FindField("Constraints")
                  ->Set(*rb, FieldValue(FieldValueList{static_cast<int>(RigidbodyConstraints::FreezeRotation)})));
  crate.AddComponent(std::move(rb));
  crate.SetActive(true);
  SceneObject& copy = rig.TheScene.Instantiate(crate);
  // Moved 5 m aside so that the two 2 m boxes do not overlap and each falls to the ground on its
  // own.
  copy.GetTransform().SetPosition({5, 3, 0});
  rig.Steps(120);
  for (SceneObject* o : {&crate, &copy}) {
    // Half of the 2 m Size is 1.0. The copy reaches the same height only if it carried the field
    // over too.
    EXPECT_NEAR(o->GetTransform().Position().y, 1.0f, 0.02f) << o->Name();
    EXPECT_EQ(PhysicsRig::BodyOf(*o).Constraints(), RigidbodyConstraints::FreezeRotation);
  }
}

}  // namespace
}  // namespace Tests
