/*
 * Runs each spawner through a fixed series of gates: hide the stock once, wait for a shortage,
 * respect the upper limit, wait out the timer, then try one random spot. PlanksPointer marks the
 * next stock plank and only moves forward, so a spawner is finished when it reaches the end of the
 * list.
 */
#include "game/race/PlankSpawnerSystem.h"

#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"

int PlankSpawnerSystem::CountFreePlanks() {
  int count = 0;
  for (int i : _planks->Iterate()) {
    const Engine::SceneObject* object = _planks->Get2(i).SceneObject.Get();
    if (!_planks->Get1(i).InHolder && object != nullptr && object->ActiveInHierarchy()) ++count;
  }
  return count;
}

uint32_t PlankSpawnerSystem::BlockingMask(Engine::PhysicsWorld& physics) {
  if (!_blockingMask) _blockingMask = physics.Layers().GetMask({"Plank", "Wall"});
  return *_blockingMask;
}

void PlankSpawnerSystem::Run() {
  const float dt = _time->DeltaTime;
  for (int i : _spawners->Iterate()) {
    PlankSpawner& spawner = _spawners->Get1(i);
    if (!spawner.Inited) {
      for (const Engine::ObjectHandle& stock : spawner.PlanksGO) {
        if (Engine::SceneObject* object = stock.Get()) object->SetActive(false);
      }
      spawner.Inited = true;
      continue;
    }

    // Counted anew for each spawner, as one earlier in the loop may just have revealed a plank.
    const int free = CountFreePlanks();
    // The trigger latches. With a trigger of 3 and a maximum of 6, restocking starts at 3 free
    // planks, then goes on whenever 6 or fewer are free.
    if (free <= spawner.PlanksNumberTrigger) {
      spawner.Triggered = true;
    } else if (!spawner.Triggered) {
      continue;
    }
    if (free > spawner.MaxSpawnNumber) continue;
    if (spawner.PlanksPointer >= static_cast<int>(spawner.PlanksGO.size())) continue;
    // The delay runs only while the gates above are open. After a blocked spot it is already
    // spent, so the retry comes on the next frame.
    if (spawner.Timer > 0.0f) {
      spawner.Timer -= dt;
      continue;
    }

    Engine::SceneObject* stock = spawner.PlanksGO[static_cast<size_t>(spawner.PlanksPointer)].Get();
    if (stock == nullptr) {
      // A stock plank destroyed by other means: skip it rather than stall the spawner.
      ++spawner.PlanksPointer;
      continue;
    }
    Engine::Transform& t = stock->GetTransform();
    const float r1 = Engine::Random::Range(-spawner.RandomZone.x, spawner.RandomZone.x);
    const float r2 = Engine::Random::Range(-spawner.RandomZone.y, spawner.RandomZone.y);
    // The halving makes RandomZone a full width: 2 gives offsets from -1 to 1. Its y spreads along
    // world z.
    const Engine::Vec3 spot = t.Position() + Engine::Vec3(0.5f * r1, 0.0f, 0.5f * r2);

    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::For(stock->GetScene());
    if (physics != nullptr &&
        !physics->OverlapBox(spot, ClearanceHalfExtents, t.Rotation(), BlockingMask(*physics)).empty()) {
      continue;  // taken: another random spot next frame
    }
    stock->SetActive(true);
    t.SetPosition(spot);
    ++spawner.PlanksPointer;
    spawner.Timer = spawner.TimerLatency;
  }
}
