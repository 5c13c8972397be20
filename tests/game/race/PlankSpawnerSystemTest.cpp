#include "game/race/PlankSpawnerSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "tests/game/race/RaceCoreRig.h"

namespace {

using Tests::RaceCoreRig;

struct SpawnerRig : RaceCoreRig {
  SpawnerRig() {
    Add<PlankSpawnerSystem>();
    Init();
  }
  Engine::Ecs::Entity Spawner(int stock, int trigger, int maxSpawn, float latency, Engine::Vec2 zone = {0.0f, 0.0f}) {
    Engine::Ecs::Entity e = World.NewEntity();
    Engine::SceneObject& o = Scene.Objects.CreateObject("Spawner", Container);
    e.Get<Modules::ViewHub::SceneView>().SceneObject = &o;
    PlankSpawner& s = e.Get<PlankSpawner>();
    for (int i = 0; i < stock; ++i) {
      Engine::Ecs::Entity p = AddPlank({-10.0f + 3.0f * static_cast<float>(i), 0.05f, -4.0f});
      stockPlanks.push_back(p);
      s.PlanksGO.push_back(&ObjectOf(p));
    }
    s.PlanksNumberTrigger = trigger;
    s.MaxSpawnNumber = maxSpawn;
    s.TimerLatency = latency;
    s.RandomZone = zone;
    return e;
  }
  int Revealed() const {
    int n = 0;
    for (auto p : stockPlanks) n += ObjectOf(p).ActiveSelf() ? 1 : 0;
    return n;
  }
  std::vector<Engine::Ecs::Entity> stockPlanks;
};

TEST(PlankSpawnerSystem, HidesItsStockThenRevealsOnePerLatencyWhileFreePlanksAreFew) {
  SpawnerRig rig;
  for (int i = 0; i < 3; ++i) rig.AddPlank({static_cast<float>(i) * 3.0f, 0.05f, 3.0f});  // three free planks
  Engine::Ecs::Entity e = rig.Spawner(3, 3, 4, 0.5f);
  rig.Frame();
  EXPECT_EQ(rig.Revealed(), 0);
  EXPECT_TRUE(e.Get<PlankSpawner>().Inited);

  // Three free planks is at the trigger: it starts at once, and reveals while
  // there are at most four free.
  rig.Frame();
  EXPECT_TRUE(e.Get<PlankSpawner>().Triggered);
  EXPECT_EQ(rig.Revealed(), 1);
  int frames = 0;
  while (rig.Revealed() < 2 && frames < 100) rig.Frame(), ++frames;
  EXPECT_NEAR(frames * RaceCoreRig::Dt, 0.5f, 1.5f * RaceCoreRig::Dt);
  rig.Frames(60);
  EXPECT_EQ(rig.Revealed(), 2);  // five free now: above the limit
  EXPECT_EQ(e.Get<PlankSpawner>().PlanksPointer, 2);
}

TEST(PlankSpawnerSystem, BlockedSpotIsRetriedEveryFrame) {
  SpawnerRig rig;
  Engine::Ecs::Entity e = rig.Spawner(1, 5, 5, 10.0f);
  Engine::SceneObject& wall =
      rig.Scene.AddBox("Wall", {-10.0f, 1.0f, -4.0f}, {1.0f, 2.0f, 1.0f}, RaceCoreRig::WallLayer);
  rig.Scene.Physics->SyncFromScene();
  rig.Frames(5);
  EXPECT_EQ(rig.Revealed(), 0);
  EXPECT_TRUE(e.Get<PlankSpawner>().Triggered);
  EXPECT_LE(e.Get<PlankSpawner>().Timer, 0.0f);
  wall.SetActive(false);
  rig.Frame();
  rig.Frame();
  EXPECT_EQ(rig.Revealed(), 1);
}

// A revealed plank lands within half the random zone of its stock spot, on each
// axis by its own half, at the stock's height.
TEST(PlankSpawnerSystem, RevealsWithinHalfTheRandomZone) {
  const Engine::Vec2 zones[] = {{4.0f, 2.0f}, {0.0f, 3.0f}, {6.0f, 0.0f}};
  for (const Engine::Vec2& zone : zones) {
    SpawnerRig rig;
    Engine::Ecs::Entity e = rig.Spawner(1, 0, 5, 0.0f, zone);
    Engine::Transform& stock = RaceCoreRig::ObjectOf(rig.stockPlanks[0]).GetTransform();
    const Engine::Vec3 home = stock.Position();
    rig.Frame();  // hides the stock
    float reachX = 0.0f;
    float reachZ = 0.0f;
    for (int trial = 0; trial < 200; ++trial) {
      // Hide it again at its spot, and let the spawner reveal it once more.
      PlankSpawner& spawner = e.Get<PlankSpawner>();
      spawner.PlanksPointer = 0;
      spawner.Timer = 0.0f;
      stock.Object().SetActive(false);
      stock.SetPosition(home);
      rig.Time->DeltaTime = RaceCoreRig::Dt;
      rig.Group->Run();
      ASSERT_TRUE(stock.Object().ActiveSelf()) << zone.x << ", " << zone.y << " trial " << trial;
      const Engine::Vec3 offset = stock.Position() - home;
      EXPECT_LE(std::abs(offset.x), 0.5f * zone.x + 1e-5f);
      EXPECT_LE(std::abs(offset.z), 0.5f * zone.y + 1e-5f);
      EXPECT_NEAR(offset.y, 0.0f, 1e-6f);
      reachX = std::max(reachX, std::abs(offset.x));
      reachZ = std::max(reachZ, std::abs(offset.z));
    }
    // Two hundred draws come near the ends of the half zone.
    EXPECT_GE(reachX, 0.45f * zone.x) << zone.x << ", " << zone.y;
    EXPECT_GE(reachZ, 0.45f * zone.y) << zone.x << ", " << zone.y;
  }
}

}  // namespace
