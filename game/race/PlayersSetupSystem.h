// Level start: gives every character a competitor id and a colour, pairs it with
// the nearest free staircase, paints both, and makes id 0 the player's character.
#pragma once

#include <vector>

#include "engine/ecs/Ecs.h"
#include "game/game_flow/GameStates.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/SceneView.h"

class PlayersSetupSystem final : public Engine::Ecs::IRunSystem {
 public:
  explicit PlayersSetupSystem(const ColorConfig& colors) : _colors(colors) {}
  void Run() override;

 private:
  using SceneView = Modules::ViewHub::SceneView;

  static int Draw(std::vector<int>& pool);
  void Paint(Character& character, Stairs& stairs) const;

  const ColorConfig& _colors;
  bool playersReady = false;
  std::vector<int> idPool;
  std::vector<int> colorIdPool;
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, SceneView>> _characters{this, "_characters"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Stairs, SceneView>> _stairs{this, "_stairs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::NextLevelState>> _levelStart{this, "_levelStart"};
};
