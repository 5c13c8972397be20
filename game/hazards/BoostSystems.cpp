/*
 * A boost passes through these three systems as components on entities. A RandomBoostSpawn point
 * places its hidden pickup on the ground and shows it, then loses its own component. A shown
 * pickup trades its Boost record for a Boosted component on the characters that reach it, and the
 * time left in Boosted drives the HUD until the component is removed.
 */
#include "game/hazards/BoostSystems.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "game/hud/BoostTimer.h"
#include "game/race/RaceAiViews.h"

// Counts only entities that still carry Boost, so a taken pickup frees its slot even though its
// bound object is not switched off.
int BoostSpawnSystem::CountVisible() {
  int count = 0;
  for (int i : _boosts->Iterate()) {
    const Engine::SceneObject* object = RaceAi::ObjectOf(_boosts->Get2(i));
    if (object != nullptr && object->ActiveInHierarchy()) ++count;
  }
  return count;
}

void BoostSpawnSystem::Run() {
  // Every boost that belongs to a spawn point is hidden from the level's first frame.
  for (int i : _spawns->Iterate()) {
    RandomBoostSpawn& spawn = _spawns->Get1(i);
    if (spawn.Inited) continue;
    Engine::SceneObject* boost = spawn.BoostGO.Get();
    spawn.Boost = boost != nullptr ? boost->GetComponent<Modules::ViewHub::EntityRef>() : nullptr;
    const Modules::ViewHub::EntityRef* ref = spawn.Boost.Get();
    // Prefer the object bound to the boost's entity, because its active state is what CountVisible
    // and BoostSystem test; BoostGO itself is the fallback.
    if (ref != nullptr && ref->Entity.IsAlive() && ref->Entity.Has<SceneView>()) {
      if (Engine::SceneObject* bound = RaceAi::ObjectOf(ref->Entity.Get<SceneView>())) bound->SetActive(false);
    } else if (boost != nullptr) {
      boost->SetActive(false);
    }
    spawn.Inited = true;
  }

  // One timer serves all points. It starts at zero, so the first drop needs no wait, and it also
  // runs down while two boosts are visible.
  if (timer > 0.0f) timer -= _time->DeltaTime;
  if (_gameplay->IsEmpty() || _spawns->IsEmpty() || timer > 0.0f) return;
  if (CountVisible() >= MaxVisible) return;

  // Always the first point in the filter: a used one loses its component and drops out, leaving
  // the rest for later passes.
  const Engine::Ecs::Entity point = _spawns->GetEntity(0);
  RandomBoostSpawn& spawn = _spawns->Get1(0);
  Engine::SceneObject* boost = spawn.BoostGO.Get();
  const Engine::SceneObject* self = RaceAi::ObjectOf(_spawns->Get2(0));
  if (boost == nullptr || self == nullptr) {
    // Nothing to place: the point is spent rather than blocking the ones behind it.
    point.Del<RandomBoostSpawn>();
    return;
  }
  const Engine::Vec2 r = Engine::Random::InsideUnitCircle() * spawn.Radius;
  const Engine::Vec3 s = self->GetTransform().Position();
  Engine::PhysicsWorld* physics = Engine::PhysicsWorld::For(self->GetScene());
  const auto hit = physics != nullptr
                       ? physics->Raycast(Engine::Vec3(s.x + r.x, s.y, s.z + r.y), -Engine::Math::Up, DropRayLength)
                       : std::nullopt;
  // A miss or a hit on another layer keeps the point, and the next try in half a second draws a
  // new offset.
  if (!hit || hit->Layer != Engine::PhysicsLayers::Default) {
    timer = RetryDelay;
    return;
  }
  boost->GetTransform().SetPosition(hit->Point + Engine::Vec3(0.0f, HoverHeight, 0.0f));
  boost->SetActive(true);
  point.Del<RandomBoostSpawn>();
  timer = NextSpawnDelay;
}

void BoostSystem::Run() {
  for (int b : _boosts->Iterate()) {
    const Engine::SceneObject* object = RaceAi::ObjectOf(_boosts->Get2(b));
    if (object == nullptr || !object->ActiveInHierarchy()) continue;
    Boost& boost = _boosts->Get1(b);
    Engine::SceneObject* model = boost.Renderer.Get();
    const Engine::Vec3 at = model != nullptr ? model->GetTransform().Position() : object->GetTransform().Position();
    bool taken = false;
    // No early exit here: everyone within reach gets the boost from the same pickup.
    for (int c : _characters->Iterate()) {
      if (Engine::Math::Distance(RaceAi::PositionOf(_characters->Get2(c)), at) > Reach) continue;
      Boosted& boosted = _characters->GetEntity(c).Get<Boosted>();
      // Set, not added: a character with 4 s left goes back to 10 s, not 14 s.
      boosted.Timer = BoostTime;
      boosted.TotalTime = BoostTime;
      taken = true;
    }
    if (!taken) continue;
    if (model != nullptr) model->SetActive(false);
    if (Engine::ParticleEffect* fx = boost.ParticleSystem.Get()) fx->Play();
    _boosts->GetEntity(b).Del<Boost>();
  }

  const float dt = _time->DeltaTime;
  for (int i : _boosted->Iterate()) {
    Boosted& boosted = _boosted->Get1(i);
    boosted.Timer -= dt;
    if (boosted.Timer <= 0.0f) _boosted->GetEntity(i).Del<Boosted>();
  }
}

void BoostTimerSystem::Run() {
  if (_views->IsEmpty()) return;
  // These defaults stand when no player is boosted and switch the view off. With 2.5 s left of 10
  // s, progress is 0.25.
  float progress = 0.0f;
  bool active = false;
  for (int i : _boostedPlayer->Iterate()) {
    const Boosted& boosted = _boostedPlayer->Get1(i);
    progress = boosted.TotalTime > 0.0f ? std::max(boosted.Timer, 0.0f) / boosted.TotalTime : 0.0f;
    active = boosted.Timer > 0.0f;
  }
  for (int i : _views->Iterate()) {
    BoostTimer* view = _views->Get1(i).View.Get();
    if (view == nullptr) continue;
    view->SetProgress(progress);
    view->SetActive(active);
  }
}
