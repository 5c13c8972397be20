/*
 * Gives the arrows their tint and owner, then, only on level 0 in the next-level state, watches a
 * hold for the drag that creates the gameplay state. The first frame of a hold stores its origin
 * and later frames measure from there, so a slow drag counts as much as a quick one.
 */
#include "game/hud/TutorialArrowsSystem.h"

#include "engine/input/Input.h"
#include "game/hud/TutorialArrows.h"
#include "game/race/RaceAiViews.h"

void TutorialArrowsSystem::Tint(const TutorialArrowsView& view) {
  TutorialArrows* arrows = view.View.Get();
  // Reads the first player entry directly, so the caller must check that there is one.
  const int colorId = _player->Get4(0).ColorId;
  if (arrows == nullptr || colorId < 0 || static_cast<size_t>(colorId) >= _colorConfig.ProgressBars.size()) return;
  for (const auto& handle : arrows->ArrowImages) {
    if (Engine::Ui::Image* image = handle.Get()) image->Color = _colorConfig.ProgressBars[static_cast<size_t>(colorId)];
  }
}

void TutorialArrowsSystem::Run() {
  if (_views->IsEmpty()) return;
  if (!_gameplay->IsEmpty()) _colorSeted = false;

  for (int v : _views->Iterate()) {
    const TutorialArrowsView& view = _views->Get1(v);
    if (!_colorSeted && !_nextLevel->IsEmpty() && !_player->IsEmpty()) {
      Tint(view);
      _colorSeted = true;
    }
    if (!_owners->IsEmpty()) {
      if (TutorialArrows* arrows = view.View.Get()) arrows->SetOwner(_owners->Get2(0).SceneObject);
    }
  }

  if (_nextLevel->IsEmpty() || _progression->CurrentLevel != 0) return;
  if (_hold->IsEmpty()) {
    // Letting go forgets the origin; the next press starts a new measurement.
    _lastFrameHold = false;
    return;
  }
  const Engine::Input& input = Engine::MainInput();
  const Engine::Vec2 screen(static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight()));
  // Each axis is divided by its own size: at 1080 by 1920, a length of 0.05 is 54 pixels across or
  // 96 along the height.
  const Engine::Vec2 p = input.PointerPosition() / screen;
  if (!_lastFrameHold) {
    _holdOrigin = p;
    _lastFrameHold = true;
    return;
  }
  const Engine::Vec2 delta = p - _holdOrigin;
  if (Engine::Math::Magnitude(delta) <= StartDragLength) return;

  Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::GamePlayState>(*_world);
  if (_player->IsEmpty()) return;
  // The length test above guarantees a non-zero vector to normalise.
  const Engine::Vec2 d = Engine::Math::Normalize(delta);
  if (Engine::Transform* player = RaceAi::TransformOf(_player->Get3(0))) {
    // Pointer y becomes world z, so the runner turns on the ground plane.
    player->SetRotation(Engine::Math::LookRotation(Engine::Vec3(d.x, 0.0f, d.y)));
  }
}
