#include "game/game_flow/PauseSystem.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "game/game_flow/ScreenIds.h"
#include "game/screens/ScreenRequest.h"

namespace Modules::Rungmark {

Engine::GameClock& PauseSystem::Clock() const { return _clock != nullptr ? *_clock : Engine::Clock(); }
Engine::Input& PauseSystem::Pointer() const { return _input != nullptr ? *_input : Engine::MainInput(); }

void PauseSystem::Run() {
  Engine::Input& input = Pointer();
  // Under an ad or the privacy card, back belongs to the card.
  const bool back = input.BackPressed() && !input.HeldBack();
  bool pause = input.FocusLost();
  bool resume = false;
  for (int i : _requests->Iterate()) {
    (_requests->Get1(i).Pause ? pause : resume) = true;
    _requests->GetEntity(i).Destroy();
  }
  const bool racing = !_gameplay->IsEmpty() && _leaving->IsEmpty();

  if (!_paused->IsEmpty()) {
    if (!racing) {
      EndPause(false);
    } else if (resume || (back && !pause)) {
      EndPause(true);
    } else {
      // Held at zero every paused frame: the window coming back from the
      // background puts back the scale it saw when it went.
      Clock().SetTimeScale(0.0);
      input.HoldBackForThisFrame();
    }
    return;
  }
  if (racing && _starting->IsEmpty() && (pause || back)) StartPause();
}

void PauseSystem::StartPause() {
  Engine::GameClock& clock = Clock();
  // Paused as the window went away, the clock already reads 0: the race resumes at normal speed.
  const double scale = clock.TimeScale() > 0.0 ? clock.TimeScale() : 1.0;
  _world->NewEntity().Get<GamePaused>().TimeScaleBefore = scale;
  clock.SetTimeScale(0.0);
  Pointer().HoldBackForThisFrame();
  UICoreECS::RequestScreen(*_world, UI::Id(UI::Layers::MainLayer), UI::Id(UI::MainScreens::Pause));
}

void PauseSystem::EndPause(bool hideCard) {
  double scale = 1.0;
  for (int i : _paused->Iterate()) {
    scale = _paused->Get1(i).TimeScaleBefore;
    _paused->GetEntity(i).Destroy();
  }
  Clock().SetTimeScale(scale);
  if (hideCard) UICoreECS::RequestScreen(*_world, UI::Id(UI::Layers::MainLayer), UI::NoScreen);
}

std::unique_ptr<Engine::Ecs::SystemGroup> PauseSystemsProvider::GetSystems(Engine::Ecs::World& world,
                                                                           Engine::Ecs::SystemGroup&,
                                                                           Engine::Ecs::SystemGroup&) {
  auto group = std::make_unique<Engine::Ecs::SystemGroup>(world, Name());
  group->Add<PauseSystem>();
  return group;
}

}  // namespace Modules::Rungmark
