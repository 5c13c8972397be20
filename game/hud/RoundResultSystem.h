// Fills the result cards: when a staircase has won it notes who won (by the name
// on that competitor's progress bar), how far the player's staircase got and the
// coins picked up since the level started, and keeps the coin lines current while
// the card shows (coins still flying land after the win).
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/game_flow/GameStates.h"
#include "game/hud/HudViews.h"
#include "game/hud/RoundResultCard.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"

class RoundResultSystem final : public Engine::Ecs::IRunSystem {
 public:
  explicit RoundResultSystem(const StairsConfig& stairs) : _stairsConfig(stairs) {}
  void Run() override;

  const RoundSummary& Summary() const { return _summary; }

 private:
  void Note(int winner);

  const StairsConfig& _stairsConfig;
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<RoundResultCardView>> _views{this, "_views"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<WinInfo>> _winners{this, "_winners"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<PlayerProgressBarView>> _bars{this, "_bars"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Stairs>> _stairs{this, "_stairs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Player, Character>> _player{this, "_player"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelConfig>> _levelConfig{this, "_levelConfig"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::NextLevelState>> _levelStart{this, "_levelStart"};

  RoundSummary _summary;
  int _coinsAtStart = 0;
  bool _noted = false;
};
