// Staircases: a character inside the drop-off zone of its own staircase unloads
// its whole stack there as steps, up to the win target; planks beyond the
// target vanish. Also shows the step previews on the player's staircase once.
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/SceneView.h"

class StairsSystem final : public Engine::Ecs::IRunSystem {
 public:
  static constexpr float OverflowVanishTime = 0.5f;

  StairsSystem(const StairsConfig& stairsConfig, const ColorConfig& colors)
      : _stairsConfig(stairsConfig), _colors(colors) {}
  void Run() override;

 private:
  using SceneView = Modules::ViewHub::SceneView;

  static void ShowGhosts(Stairs& stairs, int target);
  static void HideLaidGhosts(const Stairs& stairs);
  // Moves the stack of `holder` onto `stairs`; returns the new step count.
  static int Unload(const PlankHolder& holder, Stairs& stairs, int steps, int target);

  const StairsConfig& _stairsConfig;
  [[maybe_unused]] const ColorConfig& _colors;  // staircases are painted at set-up
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, PlankHolder, SceneView>> _holders{this, "_holders"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Stairs>> _stairs{this, "_stairs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelConfig>> _levelConfigs{this, "_levelConfigs"};
};
