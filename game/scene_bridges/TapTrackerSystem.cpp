/*
 * Polls the pointer once per run and keeps the signal entities in step with it.
 */
#include "game/scene_bridges/TapTrackerSystem.h"

#include "engine/input/Input.h"

namespace Modules::UserInput {

void TapTrackerSystem::Run() {
  const Engine::Input& input = _input != nullptr ? *_input : Engine::MainInput();

  // Old tap-up signals go before a new one is made, so each lasts one run.
  for (int i : _up->Iterate()) _up->GetEntity(i).Del<OnScreenTapUp>();
  if (input.PointerUp()) _ecsWorld->NewEntity().Get<OnScreenTapUp>();

  if (input.PointerDown() && _down->IsEmpty()) {
    _ecsWorld->NewEntity().Get<OnScreenTapDown>();
  } else {
    for (int i : _down->Iterate()) _down->GetEntity(i).Del<OnScreenTapDown>();
  }

  if (input.Pointer()) {
    // A long press keeps a single hold entity.
    if (_filter->IsEmpty()) _ecsWorld->NewEntity().Get<OnScreenHold>();
  } else {
    for (int i : _filter->Iterate()) _filter->GetEntity(i).Destroy();
  }
}

}  // namespace Modules::UserInput
