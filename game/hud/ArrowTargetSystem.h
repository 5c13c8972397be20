// Chooses what the guidance arrow points at: on the first level the nearest
// free plank until the player carries enough, otherwise the player's staircase.
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/levels/LevelProgressionInfo.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/SceneView.h"

class ArrowTargetSystem final : public Engine::Ecs::IRunSystem {
 public:
  explicit ArrowTargetSystem(const TutorialConfig& config) : _config(config) {}
  void Run() override;

 private:
  void TargetNearestPlank();
  void ClearTargets(bool keepStairs);

  const TutorialConfig& _config;
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Stairs>> _stairs{this, "_stairs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Plank, Modules::ViewHub::SceneView>> _planks{this, "_planks"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Player, Modules::ViewHub::SceneView, PlankHolder>> _player{this,
                                                                                                        "_player"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<ArrowTarget>> _targets{this, "_targets"};
  Engine::Ecs::Inject<Modules::LevelSpawner::LevelProgressionInfo> _progression{this, "_progression"};
  int _playerPlanks = 0;
};
