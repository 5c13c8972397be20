// Creates the first game state when the game group is initialised, so the very
// first frame already enters NextLevelState.
#pragma once

#include "engine/ecs/Inject.h"

namespace Modules::Rungmark {

class GameInit final : public Engine::Ecs::IInitSystem {
 public:
  void Init() override;

 private:
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
};

}  // namespace Modules::Rungmark
