// Feeds the guidance arrow with its target's and the player's positions during
// play, and tints it with the player's colour once per level.
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/game_flow/GameStates.h"
#include "game/hud/HudViews.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/SceneView.h"

class ArrowStairsSystem final : public Engine::Ecs::IRunSystem {
 public:
  explicit ArrowStairsSystem(const ColorConfig& colorConfig) : _colorConfig(colorConfig) {}
  void Run() override;

 private:
  const ColorConfig& _colorConfig;
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<ArrowStairsView>> _views{this, "_views"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<ArrowTarget, Modules::ViewHub::SceneView>> _targets{this, "_targets"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<ArrowOwner, Modules::ViewHub::SceneView>> _owners{this, "_owners"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::GamePlayState>> _gameplay{this, "_gameplay"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::NextLevelState>> _nextLevel{this, "_nextLevel"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Player, Character>> _player{this, "_player"};
  bool _colorSeted = false;
};
