// The point the virtual cameras follow: on the player during play and level
// start, on the last winner afterwards, with the play or end framing offset.
#pragma once

#include "engine/ecs/Ecs.h"
#include "engine/scene/Handles.h"
#include "engine/scene/Scene.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/cameras/CameraComponents.h"
#include "game/game_flow/GameStates.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/SceneView.h"

// On an entity of its own, one per world: the focus point's object.
struct CameraFocus {
  Engine::ObjectHandle Transform;
};

class CameraFocusSystem final : public Engine::Ecs::IInitSystem, public Engine::Ecs::IRunSystem {
 public:
  // `scene` is where the focus point lives: by default the scene of the first
  // virtual camera, else the running application's scene.
  explicit CameraFocusSystem(const CameraFocusConfig& config, Engine::Scene* scene = nullptr)
      : _config(config), _scene(scene) {}
  void Init() override;
  void Run() override;

 private:
  using SceneView = Modules::ViewHub::SceneView;

  Engine::Scene* FocusScene();

  const CameraFocusConfig& _config;
  Engine::Scene* _scene;
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<CameraFocus>> _focus{this, "_focus"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, SceneView>> _characters{this, "_characters"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::GamePlayState>> _gameplay{this, "_gameplay"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::NextLevelState>> _levelStart{this, "_levelStart"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<WinInfo>> _winners{this, "_winners"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::CameraUtils::VirtualCamera>> _cameras{this, "_cameras"};

  // The camera whose fixed-offset follow body gets the framing offsets.
  Engine::ComponentHandle<Engine::VirtualCamera> _camera;
  bool _lastStateIsGameplay = false;
  int _lastWin = 0;
};
