// The layer table and the collision matrix, in the world.
#include <gtest/gtest.h>

#include "engine/content/LayerTable.h"
#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

// Checks PhysicsLayers first on its own, as names, masks and a symmetric table of pairs, and then
// inside a world that got it through SetLayers. The world tests pass the table in before they
// create objects, drop something onto ground on layer 8 and judge by height alone. A rest height
// near 0.5 means the pair collided, and a height below zero means it fell through.
TEST(LayersTest, NamesMasksAndTheMatrix) {
  PhysicsLayers layers;
  EXPECT_EQ(layers.Name(0), "Default");
  EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(layers.DefaultRaycastLayers(), ~PhysicsLayers::MaskOf(2));
  layers.SetName(8, "Obstacle");
  layers.SetName(20, "Wall");
  EXPECT_EQ(layers.NameToLayer("Wall"), 20);
  EXPECT_EQ(layers.NameToLayer("Nothing"), -1);
  EXPECT_EQ(layers.NameToLayer(""), -1);  // unnamed layers are not found by an empty name
  {
    Log::ScopedCapture capture;
    // The unknown name adds no bit to the mask and is reported as a warning instead.
    EXPECT_EQ(layers.GetMask({"Obstacle", "Wall", "Nothing"}), (1u << 8) | (1u << 20));
    EXPECT_TRUE(capture.Sink().Contains(LogLevel::Warning, "'Nothing'"));
  }
  EXPECT_TRUE(layers.Collides(3, 9));
  layers.SetCollides(9, 3, false);
  EXPECT_FALSE(layers.Collides(3, 9));
  EXPECT_FALSE(layers.Collides(9, 3));
  // One cleared pair costs layer 3 one bit: its mask keeps the other 31.
  EXPECT_EQ(layers.CollisionMask(3), ~(1u << 9));
}

TEST(LayersTest, TakesTheProjectsTableAsContentReadIt) {
  LayerTable table;
  table.SetName(14, "KnockTrigger");
  table.SetCollides(14, 0, false);
  table.SetInDefaultRaycast(14, false);
  const PhysicsLayers layers = PhysicsLayers::FromTable(table);
  EXPECT_EQ(layers.NameToLayer("KnockTrigger"), 14);
  EXPECT_EQ(layers.Name(0), "Default");
  EXPECT_FALSE(layers.Collides(0, 14));
  EXPECT_TRUE(layers.Collides(14, 14));
  EXPECT_EQ(layers.DefaultRaycastLayers(), table.DefaultRaycastMask());
  EXPECT_EQ(layers.DefaultRaycastLayers() & PhysicsLayers::MaskOf(14), 0u);
  // Nothing in this test touches layer 2, so its absence from the ray mask comes from the table's
  // defaults.
  EXPECT_EQ(layers.DefaultRaycastLayers() & PhysicsLayers::MaskOf(2), 0u);
}

TEST(LayersTest, TheMatrixDecidesWhatCollides) {
  for (const bool collide : {true, false}) {
    PhysicsLayers layers;
    // The run with true is the control: it shows that the pair's flag, not the setup, lets the
    // ball through.
    layers.SetCollides(8, 9, collide);
    PhysicsRig rig;
    rig.Physics.SetLayers(layers);
    rig.Ground(0.0f, 8);
    SceneObject& ball = rig.Ball({0, 2, 0}, 0.5f, 9);
    rig.Steps(120);
    if (collide) {
      EXPECT_NEAR(PhysicsRig::Y(ball), 0.5f, 0.02f);
    } else {
      // Two seconds of free fall cover about 19.6 m, so a ball that misses the ground is far below
      // this bound.
      EXPECT_LT(PhysicsRig::Y(ball), -2.0f);
    }
  }
}

TEST(LayersTest, ACollidersLayerIsItsObjectsEvenWhenThatChanges) {
  PhysicsLayers layers;
  layers.SetCollides(8, 9, false);
  PhysicsRig rig;
  rig.Physics.SetLayers(layers);
  rig.Ground(0.0f, 8);
  SceneObject& ball = rig.Ball({0, 0.5f, 0}, 0.5f, 0);
  rig.Steps(300);
  ASSERT_NEAR(PhysicsRig::Y(ball), 0.5f, 0.02f);
  ball.SetLayer(9);  // it sleeps; the change still counts at the next step
  rig.Steps(30);
  // Half a second of free fall is about 1.2 m, which takes the ball from 0.5 to roughly -0.7.
  EXPECT_LT(PhysicsRig::Y(ball), -0.5f);
}

TEST(LayersTest, PartsOfOneBodyCollideByTheirOwnLayers) {
  PhysicsLayers layers;
  layers.SetCollides(8, 9, false);
  PhysicsRig rig;
  rig.Physics.SetLayers(layers);
  rig.Ground(0.0f, 8);
  // A post whose lower half is on a layer the ground ignores: it sinks until its
  // upper half (default layer) lands.
  SceneObject& post = rig.Make("Post", {0, 3, 0});
  // With rotation free the post could tip over, and the upper part's height would no longer tell
  // which part landed.
  post.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
  SceneObject& lower = rig.Make("Lower", {0, 3, 0}, &post, 9);
  lower.AddComponent<BoxCollider>();
  SceneObject& upper = rig.Make("Upper", {0, 4, 0}, &post, 0);
  upper.AddComponent<BoxCollider>();
  rig.Steps(180);
  EXPECT_NEAR(upper.GetTransform().Position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace Tests
