// The pause of a race. Escape, the phone's back button, a pad's Start, the HUD's
// pause button and the window going to the background pause a race in play:
// the game clock stands still (time scale 0), the pause card shows, and the race
// gets no pointer until it resumes. Back again, or the card's resume button,
// resumes it; a restart from the card, or any other state, ends the pause and
// leaves the screens to the game's flow.
//
// It runs in a group of its own ahead of the input group, so that the race's
// systems in the same frame already read the pointer as up.
#pragma once

#include "engine/ecs/Ecs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "game/frame/ISystemsProvider.h"
#include "game/game_flow/GameStates.h"
#include "game/game_flow/PauseComponents.h"

namespace Engine {
class GameClock;
class Input;
}  // namespace Engine

namespace Modules::Rungmark {

class PauseSystem final : public Engine::Ecs::IRunSystem {
 public:
  // The engine's clock and pointer unless others are given (a test's).
  explicit PauseSystem(Engine::GameClock* clock = nullptr, Engine::Input* input = nullptr)
      : _clock(clock), _input(input) {}
  void Run() override;

 private:
  void StartPause();
  void EndPause(bool hideCard);
  Engine::GameClock& Clock() const;
  Engine::Input& Pointer() const;

  Engine::GameClock* _clock;
  Engine::Input* _input;

  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<PauseRequest>> _requests{this, "_requests"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<GamePaused>> _paused{this, "_paused"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<EventGroup::GamePlayState>> _gameplay{this, "_gameplay"};
  // A race that starts this frame: its screens are still being set up.
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<EventGroup::GamePlayState, EventGroup::StateEnter>> _starting{this,
                                                                                                           "_starting"};
  // Any other state entered this frame (the finish, a restart): the race is over.
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<EventGroup::GameState, EventGroup::StateEnter>,
                            Engine::Ecs::Exc<EventGroup::GamePlayState>>
      _leaving{this, "_leaving"};
};

// The settings asset listed on the game scene that contributes the pause group.
class PauseSystemsProvider : public Engine::SettingsAsset, public Root::ECS::ISystemsProvider {
 public:
  static void Describe(Engine::FieldList<PauseSystemsProvider>&) {}
  std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world, Engine::Ecs::SystemGroup& endFrame,
                                                       Engine::Ecs::SystemGroup& mainSystems) override;
};

}  // namespace Modules::Rungmark
