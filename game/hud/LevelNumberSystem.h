// Writes the one-based level number into every level label, each frame.
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/hud/HudViews.h"
#include "game/levels/LevelProgressionInfo.h"

class LevelNumberSystem final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelNumberView>> _views{this, "_views"};
  Engine::Ecs::Inject<Modules::LevelSpawner::LevelProgressionInfo> _progression{this, "_progression"};
};
