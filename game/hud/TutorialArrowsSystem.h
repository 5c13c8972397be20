// The first level's start: while the level waits, the tutorial arrows follow the
// player, and a press-and-drag starts play facing the drag direction.
#pragma once

#include "engine/core/Math.h"
#include "engine/ecs/Ecs.h"
#include "game/game_flow/GameStates.h"
#include "game/hud/HudViews.h"
#include "game/levels/LevelProgressionInfo.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/InputTags.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/SceneView.h"

class TutorialArrowsSystem final : public Engine::Ecs::IRunSystem {
 public:
  // A drag must be longer than this, in screen-relative units, to start play.
  static constexpr float StartDragLength = 0.05f;

  explicit TutorialArrowsSystem(const ColorConfig& colorConfig) : _colorConfig(colorConfig) {}
  void Run() override;

 private:
  void Tint(const TutorialArrowsView& view);

  const ColorConfig& _colorConfig;
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<TutorialArrowsView>> _views{this, "_views"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<ArrowOwner, Modules::ViewHub::SceneView>> _owners{this, "_owners"};
  Engine::Ecs::InjectFilter<
      Engine::Ecs::Inc<Player, Modules::UPhysics::RigidbodyComponent, Modules::ViewHub::SceneView, Character>>
      _player{this, "_player"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::UserInput::OnScreenHold>> _hold{this, "_hold"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::NextLevelState>> _nextLevel{this, "_nextLevel"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::GamePlayState>> _gameplay{this, "_gameplay"};
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::Inject<Modules::LevelSpawner::LevelProgressionInfo> _progression{this, "_progression"};
  bool _lastFrameHold = false;
  Engine::Vec2 _holdOrigin{0.0f};
  bool _colorSeted = false;
};
