/*
 * Gathers the player's object, colour and carried height once per run, then hands them to the tags
 * and to the cone of the staircase whose Id matches the player's. Both show while a gameplay or
 * next-level state exists; otherwise the tags get a null owner and the cone is switched off.
 */
#include "game/hud/PlayerMarkerSystem.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/race/RaceAiViews.h"

void PlayerMarkerSystem::PlaceCone(const Stairs& stairs, const Engine::Color& color, bool show) {
  Engine::SceneObject* cone = stairs.Arrow.Get();
  if (cone == nullptr) return;
  if (cone->ActiveSelf() != show) cone->SetActive(show);
  if (!show) return;
  if (auto* renderer = cone->GetComponent<Engine::MeshRenderer>(); renderer && renderer->Color != color) {
    renderer->SetColor(color);
  }
  const Engine::Transform* steps = RaceAi::TransformOf(stairs.HolderTransform);
  if (steps == nullptr) return;
  // Where the next step goes: one offset past the top step (or the anchor itself).
  Engine::Vec3 next = steps->Position();
  // The last child counts as the top step, so steps must be added to the holder in building order.
  // Offset is relative to the holder, hence the turn by its rotation.
  if (steps->ChildCount() > 0) {
    const Engine::Transform& top = steps->GetChild(steps->ChildCount() - 1);
    next = top.Position() + steps->Rotation() * stairs.Offset;
  }
  cone->GetTransform().SetPosition(next + Engine::Vec3(0.0f, ConeLift, 0.0f));
}

void PlayerMarkerSystem::Run() {
  const bool play = !_gameplay->IsEmpty() || !_levelStart->IsEmpty();
  Engine::ObjectHandle owner;
  Engine::Color color = Engine::Color::White();
  int playerId = -1;
  float carriedTop = -1.0e9f;
  if (!_player->IsEmpty()) {
    if (const Engine::Transform* stack = RaceAi::TransformOf(_player->Get4(0).HolderTransform);
        stack != nullptr && stack->ChildCount() > 0) {
      // World height of the last plank in the stack; with no planks the very low default stays and
      // the tag sits over the head.
      carriedTop = stack->GetChild(stack->ChildCount() - 1).Position().y;
    }
    const Character& character = _player->Get2(0);
    owner = _player->Get3(0).SceneObject;
    playerId = character.Id;
    // An id outside the colour table leaves the tag and cone white.
    if (character.ColorId >= 0 && character.ColorId < static_cast<int>(_colors.ProgressBars.size())) {
      color = _colors.ProgressBars[character.ColorId];
    }
  }
  for (int i : _views->Iterate()) {
    PlayerMarker* view = _views->Get1(i).View.Get();
    if (view == nullptr) continue;
    view->SetOwner(play ? owner : Engine::ObjectHandle(), carriedTop);
    view->SetColor(color);
  }
  // Without a player entity the id stays -1, and the cones keep their last state.
  if (playerId < 0) return;
  for (int i : _stairs->Iterate()) {
    const Stairs& stairs = _stairs->Get1(i);
    if (stairs.Id == playerId) PlaceCone(stairs, color, play);
  }
}
