// Shrinks vanishing objects linearly to nothing over their latency, then
// switches them off and drops the effect; the entity keeps its scene binding.
#pragma once

#include "engine/ecs/Inject.h"
#include "engine/ecs/System.h"
#include "game/frame/TimeService.h"
#include "game/hazards/Vanishing.h"
#include "game/scene_bridges/SceneView.h"

class VanishingSystem final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Vanishing, Modules::ViewHub::SceneView>> _vanishing{this, "_vanishing"};
};
