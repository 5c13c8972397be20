// Fills each competitor's progress bar from its staircase, and gives the bars
// their colours and random names once per level.
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/game_flow/GameStates.h"
#include "game/hud/HudViews.h"
#include "game/hud/NamesList.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"

class PlayerProgressBarSystem final : public Engine::Ecs::IRunSystem {
 public:
  PlayerProgressBarSystem(const StairsConfig& stairsConfig, const ColorConfig& colorConfig, const NamesList& names)
      : _stairsConfig(stairsConfig), _colorConfig(colorConfig), _names(names) {}
  void Run() override;

 private:
  // The three settings objects are held by reference, so they must outlive the system.
  const StairsConfig& _stairsConfig;
  const ColorConfig& _colorConfig;
  const NamesList& _names;
  // Each bar registers on an entity of its own, so one screen can add several entries here.
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<PlayerProgressBarView>> _views{this, "_views"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Stairs>> _stairs{this, "_stairs"};
  // The first entry supplies the plank target; with none, StairsConfig's MaxPlanks is used.
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelConfig>> _levelConfigs{this, "_levelConfigs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::NextLevelState>> _nextLevel{this, "_nextLevel"};
  // True once this level's bars have been dressed. Without it each run would draw new random
  // names; the next-level state clears it.
  bool _namesAndColorsChanged = false;
};
