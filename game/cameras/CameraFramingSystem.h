// Keeps the player's staircase and the way to it on screen during play: each frame
// it fits the play camera's follow offset (CameraFraming.h) to the player, the pad
// and top step of the player's staircase and the runners close by, and eases the
// camera towards it. It runs after the camera focus has been moved onto the
// player; outside play it leaves the camera to the focus system's end framing.
#pragma once

#include "engine/ecs/Ecs.h"
#include "engine/scene/Handles.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/cameras/CameraComponents.h"
#include "game/cameras/CameraFraming.h"
#include "game/cameras/CameraFramingConfig.h"
#include "game/frame/TimeService.h"
#include "game/game_flow/GameStates.h"
#include "game/race/CameraFocusSystem.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/SceneView.h"

namespace Modules::CameraUtils {

class CameraFramingSystem final : public Engine::Ecs::IRunSystem {
 public:
  CameraFramingSystem(const CameraFramingConfig& config, const CameraFocusConfig& focus)
      : _config(config), _focusConfig(focus) {}
  void Run() override;

  // What the system would ask of the camera this frame; public for tests.
  FramingRequest Request(const Engine::VirtualCamera& camera, const Engine::Vec3& target) const;

 private:
  using SceneView = ViewHub::SceneView;

  Engine::VirtualCamera* PlayCamera() const;

  const CameraFramingConfig& _config;
  const CameraFocusConfig& _focusConfig;
  Engine::Ecs::Inject<Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<CameraFocus>> _focus{this, "_focus"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Player, Character, SceneView>> _player{this, "_player"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, SceneView>> _characters{this, "_characters"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Stairs>> _stairs{this, "_stairs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<EventGroup::GamePlayState>> _gameplay{this, "_gameplay"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<EventGroup::NextLevelState>> _levelStart{this, "_levelStart"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<VirtualCamera>> _cameras{this, "_cameras"};

  Engine::Vec3 _offset{0.0f};
  bool _framing = false;  // false until the first frame of play: then it snaps
};

}  // namespace Modules::CameraUtils
