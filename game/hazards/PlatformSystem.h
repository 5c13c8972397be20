// Falling platforms: once a platform's trigger has counted its passes, the
// platform trembles for its tremor time and then falls; its animator plays both
// and brings it back, and the trigger is armed again when the tremor starts.
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/hazards/HazardComponents.h"
#include "game/hazards/HazardSettings.h"
#include "game/scene_bridges/SceneView.h"

class PlatformSystem final : public Engine::Ecs::IRunSystem {
 public:
  static constexpr const char* TremorTrigger = "Tremor";
  static constexpr const char* FallTrigger = "Fall";

  explicit PlatformSystem(const PlatformConfig& config) : _config(config) {}
  void Run() override;

 private:
  const PlatformConfig& _config;
  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Platform, Modules::ViewHub::SceneView>> _platforms{this, "_platforms"};
};
