// What keeps a round going when the course gives way: the moat's catcher puts
// fallen runners back on the nearest landing spot, and a platform's body
// follows its animated slab and mirrors whether the slab is there.
#include <gtest/gtest.h>

#include "game/hazards/FallCatcher.h"
#include "game/hazards/PlatformTrigger.h"
#include "tests/game/hazards/HazardRig.h"

namespace Tests {
namespace {

using Engine::Vec3;

// Drops a runner and a plank into catcher volumes and moves a slab that a platform body follows,
// then reads transforms, speeds and collider states after real frames. Each test builds its
// catcher or deck inactive, wires the references, activates it, and only then initialises the rig
// and runs frames. The runner must end up at the nearer of two spots with its speed gone, while
// the plank must fall through as if nothing were there.
TEST(FallCatcherTest, ARunnerThatDropsInIsPutBackAtRestOnTheNearestSpot) {
  HazardRig rig;
  // The rig's ground ends at z = 6; the catcher waits below the drop beyond it.
  Engine::SceneObject& catcher = rig.Scene.Objects.CreateObject("Catcher", rig.Container, false);
  catcher.SetLayer(Engine::PhysicsLayers::IgnoreRaycast);
  catcher.GetTransform().SetPosition({0.0f, -4.0f, 8.0f});
  auto& box = catcher.AddComponent<Engine::BoxCollider>();
  // Centred on y = -4 and 2 m high, the volume spans y from -5 to -3 and z from 6 to 10, so a
  // runner released at y = 3, z = 8 has to fall about 6 m to reach it.
  box.SetSize({10.0f, 2.0f, 4.0f});
  box.SetIsTrigger(true);
  Engine::SceneObject& near = rig.Scene.Objects.CreateObject("Near", rig.Container);
  near.GetTransform().SetPosition({1.0f, 0.05f, 5.0f});
  Engine::SceneObject& far = rig.Scene.Objects.CreateObject("Far", rig.Container);
  far.GetTransform().SetPosition({-4.0f, 0.05f, 5.0f});
  auto& fc = catcher.AddComponent<FallCatcher>();
  // The far spot comes first, so simply taking the first entry would fail. Both spots share y and
  // z; from a fall at about x = 1.5, Near is 0.5 m away in x and Far 5.5 m.
  fc.LandingSpots = {&far, &near};
  catcher.SetActive(true);

  HazardRig::Runner r = rig.AddRunner("A", {1.5f, 3.0f, 8.0f}, 1);  // past the ground's edge
  rig.Init();
  const float t = rig.RunUntil(
      [&] {
        return Engine::Math::Distance(r.Object->GetTransform().Position(), near.GetTransform().Position()) < 0.2f;
      },
      3.0f);
  ASSERT_GT(t, 0.0f) << "never put back";
  // A fall of several metres would leave a speed far above this, so a low value in the frame of
  // arrival shows that the velocity was cleared along with the move.
  EXPECT_LT(Engine::Math::Magnitude(r.Body->Velocity()), 0.5f);
  rig.Frames(30);
  EXPECT_NEAR(r.Object->GetTransform().Position().y, 0.0f, 0.15f) << "stands on the ground again";
}

TEST(FallCatcherTest, PlanksAndOtherBodiesAreLeftToFall) {
  HazardRig rig;
  Engine::SceneObject& catcher = rig.Scene.Objects.CreateObject("Catcher", rig.Container, false);
  catcher.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
  auto& box = catcher.AddComponent<Engine::BoxCollider>();
  // Centred on y = 3, the volume hangs between y = 2.5 and 3.5, so a plank released at y = 5 has
  // to cross it on the way down.
  box.SetSize({4.0f, 1.0f, 4.0f});
  box.SetIsTrigger(true);
  Engine::SceneObject& spot = rig.Scene.Objects.CreateObject("Spot", rig.Container);
  spot.GetTransform().SetPosition({5.0f, 0.05f, 0.0f});
  catcher.AddComponent<FallCatcher>().LandingSpots = {&spot};
  catcher.SetActive(true);
  Engine::Ecs::Entity plank = rig.AddPlank({0.0f, 5.0f, 0.0f});
  rig.Init();
  rig.Frames(90);
  // The only landing spot is at x = 5, so a plank that had been put back would be far outside this
  // range.
  EXPECT_LT(std::abs(HazardRig::ObjectOf(plank).GetTransform().Position().x), 0.5f);
}

TEST(RigidPlatformTest, TheBodyFollowsTheSlabAndMirrorsItsCollider) {
  HazardRig rig;
  Engine::SceneObject& slab = rig.Scene.Objects.CreateObject("Slab", rig.Container);
  slab.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
  auto& slabCollider = slab.AddComponent<Engine::BoxCollider>();
  // Triggers give no contact response, so the slab and the deck can share one place without
  // pushing each other.
  slabCollider.SetIsTrigger(true);
  Engine::SceneObject& deck = rig.Scene.Objects.CreateObject("Deck", rig.Container, false);
  deck.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
  auto& body = deck.AddComponent<Engine::Rigidbody>();
  body.SetIsKinematic(true);
  auto& deckCollider = deck.AddComponent<Engine::BoxCollider>();
  auto& follow = deck.AddComponent<RigidPlatform>();
  follow.rBody = &body;
  follow.thisCollider = &deckCollider;
  follow.otherCollider = &slabCollider;
  follow.otherTransform = &slab;
  deck.SetActive(true);
  rig.Init();
  rig.Frame();
  // Both y and z change, so following the slab in height alone would not pass.
  slab.GetTransform().SetPosition({2.0f, -3.0f, 1.0f});
  rig.Frames(3);
  EXPECT_NEAR(deck.GetTransform().Position().y, -3.0f, 1e-3f);
  EXPECT_NEAR(deck.GetTransform().Position().z, 1.0f, 1e-3f);
  EXPECT_TRUE(deckCollider.Enabled());
  // Only the object is switched off; the slab's collider component is left as it was. The deck
  // must mirror the inactive object too, within one frame in each direction.
  slab.SetActive(false);
  rig.Frame();
  EXPECT_FALSE(deckCollider.Enabled()) << "the slab is gone, so is the deck's collider";
  slab.SetActive(true);
  rig.Frame();
  EXPECT_TRUE(deckCollider.Enabled());
}

}  // namespace
}  // namespace Tests
