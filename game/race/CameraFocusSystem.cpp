/*
 * Keeps one invisible point in the scene and lets the virtual cameras follow it, so changing the
 * target means moving the point and not rewiring cameras. `Init` creates the point and attaches
 * the cameras; without a scene it makes none, and `Run` then returns before any positioning.
 */
#include "game/race/CameraFocusSystem.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/race/RaceAiViews.h"

Engine::Scene* CameraFocusSystem::FocusScene() {
  if (_scene != nullptr) return _scene;
  for (int i : _cameras->Iterate()) {
    if (Engine::VirtualCamera* camera = _cameras->Get1(i).Camera.Get()) return &camera->GetScene();
  }
  Engine::Application* app = Engine::Application::Current();
  return app == nullptr ? nullptr : &app->Scenes().GetScene();
}

void CameraFocusSystem::Init() {
  Engine::Scene* scene = FocusScene();
  if (scene == nullptr) {
    Engine::Log::Warning("CameraFocusSystem: no scene to put the camera focus in");
    return;
  }
  Engine::SceneObject& point = scene->CreateObject("CameraFocus");
  _world->NewEntity().Get<CameraFocus>().Transform = &point;

  for (int i : _cameras->Iterate()) {
    Engine::VirtualCamera* camera = _cameras->Get1(i).Camera.Get();
    if (camera == nullptr) continue;
    camera->SetFollow(&point);
    _camera = camera;
  }
}

void CameraFocusSystem::Run() {
  // Remembered because the end framing still needs the winner's id after the WinInfo entity is
  // gone.
  if (!_winners->IsEmpty()) _lastWin = _winners->Get1(0).WinPlayerId;

  const bool play = !_gameplay->IsEmpty() || !_levelStart->IsEmpty();
  // The offset is written only when the state flips. The flag starts as false, so the first write
  // comes with the first play or level start.
  if (play != _lastStateIsGameplay) {
    _lastStateIsGameplay = play;
    if (Engine::VirtualCamera* camera = _camera.Get()) {
      camera->SetFollowOffset(play ? _config.GameplayFollowOffset : _config.EndgameFollowOffset);
    }
  }

  if (_characters->IsEmpty() || _focus->IsEmpty()) return;
  Engine::Transform* focus = RaceAi::TransformOf(_focus->Get1(0).Transform);
  if (focus == nullptr) return;
  const int id = play ? 0 : _lastWin;
  for (int i : _characters->Iterate()) {
    // If no character has this id, the point stays where it was.
    if (_characters->Get1(i).Id == id) focus->SetPosition(RaceAi::PositionOf(_characters->Get2(i)));
  }
}
