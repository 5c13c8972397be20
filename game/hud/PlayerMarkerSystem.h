// Makes the player's runner unmistakable: the "YOU" tag follows the player's
// runner in the player's colour, and the cone over the player's staircase takes
// that colour too and hangs over the end of the staircase, where the next step
// goes, so a runner on the pad stays clear of it; it hides once a staircase has
// won, when the winner climbs.
#pragma once

#include "engine/ecs/Ecs.h"
#include "engine/scene/Handles.h"
#include "game/game_flow/GameStates.h"
#include "game/hud/PlayerMarker.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/SceneView.h"

class PlayerMarkerSystem final : public Engine::Ecs::IRunSystem {
 public:
  // The cone's height above the next step's place.
  static constexpr float ConeLift = 2.4f;

  explicit PlayerMarkerSystem(const ColorConfig& colors) : _colors(colors) {}
  void Run() override;

 private:
  using SceneView = Modules::ViewHub::SceneView;

  void PlaceCone(const Stairs& stairs, const Engine::Color& color, bool show);

  const ColorConfig& _colors;
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<PlayerMarkerView>> _views{this, "_views"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Player, Character, SceneView, PlankHolder>> _player{this, "_player"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Stairs>> _stairs{this, "_stairs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::GamePlayState>> _gameplay{this, "_gameplay"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::NextLevelState>> _levelStart{this, "_levelStart"};
};
