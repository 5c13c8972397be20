// The camera module's systems: one entity per registered camera at start, and
// switch requests applied once a frame.
#pragma once

#include <vector>

#include "engine/ecs/Inject.h"
#include "engine/ecs/System.h"
#include "game/cameras/CameraBindings.h"
#include "game/cameras/CameraComponents.h"

namespace Modules::CameraUtils {

class CamerasInitSystem final : public Engine::Ecs::IInitSystem {
 public:
  explicit CamerasInitSystem(std::vector<CameraIDEntry> cameras) : _cameras(std::move(cameras)) {}
  void Init() override;

 private:
  std::vector<CameraIDEntry> _cameras;
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
};

class CameraSwitchSystem final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<SwitchCameraTag>> _requests{this, "_requests"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<VirtualCamera>> _cameras{this, "_cameras"};
};

}  // namespace Modules::CameraUtils
