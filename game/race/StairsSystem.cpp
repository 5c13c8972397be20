/*
 * Each frame, Run counts a staircase's steps from the children of its anchor, lets matching
 * characters in range unload, and stores the total in Planks. Unload passes the running count from
 * one holder to the next. Hiding previews comes last because it reads the stored total.
 */
#include "game/race/StairsSystem.h"

#include <algorithm>

#include "game/hazards/Vanishing.h"
#include "game/race/RaceScene.h"
#include "game/race/WinTarget.h"

void StairsSystem::ShowGhosts(Stairs& stairs, int target) {
  if (stairs.GhostsInited) return;
  // Set whatever the Id is, so the owner's id must be assigned before the first call.
  stairs.GhostsInited = true;
  if (stairs.Id != 0) return;  // previews are for the player only
  const int count = std::min(static_cast<int>(stairs.Ghosts.size()), target);
  for (int i = 0; i < count; ++i) {
    Engine::SceneObject* ghost = stairs.Ghosts[static_cast<size_t>(i)].Get();
    if (ghost == nullptr) continue;
    ghost->SetActive(true);
    ghost->GetTransform().SetLocalPosition(stairs.Offset * static_cast<float>(i));
  }
}

void StairsSystem::HideLaidGhosts(const Stairs& stairs) {
  // A laid step takes its preview's place exactly: both showing would fight over
  // the same surface, so the ghost goes as its step comes.
  const int laid = std::min(static_cast<int>(stairs.Ghosts.size()), stairs.Planks);
  for (int i = 0; i < laid; ++i) {
    Engine::SceneObject* ghost = stairs.Ghosts[static_cast<size_t>(i)].Get();
    if (ghost != nullptr && ghost->ActiveSelf()) ghost->SetActive(false);
  }
}

int StairsSystem::Unload(const PlankHolder& holder, Stairs& stairs, int steps, int target) {
  Engine::Transform* anchor = RaceScene::TransformOf(holder.HolderTransform);
  Engine::Transform* stepAnchor = RaceScene::TransformOf(stairs.HolderTransform);
  if (anchor == nullptr || stepAnchor == nullptr) return steps;
  Engine::Transform* container = anchor->Parent() == nullptr ? nullptr : anchor->Parent()->Parent();

  // Both branches move child 0 to another parent, so the child count falls until the loop ends.
  // With 8 steps laid, a target of 10 and 5 planks carried, two become steps and three vanish.
  while (anchor->ChildCount() > 0) {
    Engine::Transform& plank = anchor->GetChild(0);  // bottom first: it becomes the lowest new step
    const Engine::Ecs::Entity entity = RaceScene::OwnEntityOf(plank.Object());
    const bool bound = entity.IsAlive();
    if (steps < target) {
      plank.SetParent(stepAnchor, true);
      RaceScene::SetInPhysics(plank.Object(), true);  // a fixed step now
      ++steps;
      if (bound) {
        Lerp& lerp = entity.Get<Lerp>();
        // The plank is already a child here, so the count includes it. As the fifth step it gets
        // Offset * 4, which is (0, 1.2, 2) for an offset of (0, 0.3, 0.5).
        lerp.TargetPos = stairs.Offset * static_cast<float>(stepAnchor->ChildCount() - 1);
        lerp.TargetRot = Engine::Math::Identity;
      }
    } else {
      plank.SetParent(container, true);
      if (bound) {
        Vanishing& vanishing = entity.Get<Vanishing>();
        vanishing.Latency = OverflowVanishTime;
        vanishing.Timer = OverflowVanishTime;
        // Read after the change of parent, so the scale is relative to the new one.
        vanishing.DefaultScale = plank.LocalScale();
      }
    }
  }
  return steps;
}

void StairsSystem::Run() {
  const int target = WinTarget(*_levelConfigs, _stairsConfig);
  for (int s : _stairs->Iterate()) {
    Stairs& stairs = _stairs->Get1(s);
    ShowGhosts(stairs, target);
    const Engine::Transform* stepAnchor = RaceScene::TransformOf(stairs.HolderTransform);
    int steps = stepAnchor == nullptr ? 0 : stepAnchor->ChildCount();

    const Engine::Transform* center = RaceScene::TransformOf(stairs.Center);
    if (center != nullptr) {
      for (int h : _holders->Iterate()) {
        if (_holders->Get1(h).Id != stairs.Id) continue;
        const Engine::Transform* body = RaceScene::TransformOf(_holders->Get3(h));
        // The distance is three-dimensional, so height counts too; standing exactly on the radius
        // is inside.
        if (body == nullptr || glm::distance(body->Position(), center->Position()) > stairs.Radius) continue;
        steps = Unload(_holders->Get2(h), stairs, steps, target);
      }
    }
    stairs.Planks = steps;
    HideLaidGhosts(stairs);
  }
}
