/*
 * Moves the ArrowTarget tag between entities, which is how ArrowStairsSystem learns where to
 * point. Plank mode tags from scratch on each run; stairs mode leaves an existing stairs tag alone
 * and tags only when none remains.
 */
#include "game/hud/ArrowTargetSystem.h"

#include "game/race/RaceAiViews.h"

using Modules::ViewHub::SceneView;

void ArrowTargetSystem::Run() {
  _playerPlanks = _player->IsEmpty() ? 0 : RaceAi::ChildCountOf(_player->Get3(0).HolderTransform);

  // With PlanksBeforeStairs at 5, four planks still lead to a plank and the fifth switches to the
  // stairs; losing one switches back.
  if (_playerPlanks < _config.PlanksBeforeStairs && _progression->CurrentLevel == 0) {
    TargetNearestPlank();
    return;
  }

  ClearTargets(true);
  if (!_targets->IsEmpty()) return;
  for (int i : _stairs->Iterate()) {
    if (_stairs->Get1(i).Id == 0) _stairs->GetEntity(i).Get<ArrowTarget>();
  }
}

void ArrowTargetSystem::ClearTargets(bool keepStairs) {
  for (int i : _targets->Iterate()) {
    Engine::Ecs::Entity entity = _targets->GetEntity(i);
    if (keepStairs && entity.Has<Stairs>()) continue;
    entity.Del<ArrowTarget>();
  }
}

void ArrowTargetSystem::TargetNearestPlank() {
  // Leaving before the clear keeps the current tag in place.
  if (_player->IsEmpty() || _planks->IsEmpty()) return;
  ClearTargets(false);

  const Engine::Vec3 from = RaceAi::PositionOf(_player->Get2(0));
  // The starting value is also a range limit: planks at 9999 or farther are not chosen.
  float best = 9999.0f;
  Engine::Ecs::Entity nearest;
  for (int i : _planks->Iterate()) {
    if (_planks->Get1(i).InHolder) continue;
    const SceneView& view = _planks->Get2(i);
    const Engine::SceneObject* object = RaceAi::ObjectOf(view);
    if (object == nullptr || !object->ActiveInHierarchy()) continue;
    const Engine::Vec3 at = object->GetTransform().Position();
    if (at.y < Plank::MinY) continue;
    const float d = Engine::Math::Distance(from, at);
    if (d < best) {
      best = d;
      nearest = _planks->GetEntity(i);
    }
  }
  if (nearest.IsAlive()) nearest.Get<ArrowTarget>();
}
