// Rival behaviour: each frame every rival picks where to go (the nearest free
// plank, its own staircase, or a character that carries planks), tests the
// ground under itself, and walks there with its navigation agent, leaving its
// body to physics while it is airborne, off walkable ground, lifted or knocked down.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/game_flow/GameStates.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/SceneView.h"

class NpcSystem final : public Engine::Ecs::IRunSystem {
 public:
  // Radius of the ground test around the sensor origin.
  static constexpr float GroundProbeRadius = 0.55f;
  // Layers a rival stands on: walkable (and navigable) ground, and rival-only ground.
  static constexpr int WalkableLayer = 0;
  static constexpr int RivalGroundLayer = 11;
  // Without level settings.
  static constexpr int DefaultCarryLimit = 2;

  NpcSystem(const NpcConfig& npcConfig, const StairsConfig& stairsConfig)
      : _npcConfig(npcConfig), _stairsConfig(stairsConfig) {}
  void Run() override;

  // What a rival heads for, from what it sees this frame.
  struct Situation {
    int Carried = 0;
    int Needed = 0;
    int CarryLimit = DefaultCarryLimit;
    int FreePlanks = 0;
    bool PlankFound = false;
    float StairsDistance = 0.0f;
    float PlankDistance = 9999.0f;
    Engine::Vec3 Stairs{0.0f};
    Engine::Vec3 Plank{0.0f};
    Engine::Vec3 Carrier{0.0f};
  };
  static Engine::Vec3 ChooseDestination(const Situation& s);

 private:
  using SceneView = Modules::ViewHub::SceneView;

  // Counts the free planks and keeps the positions of those still on the course.
  int GatherFreePlanks();
  void StopAgents();
  void Steer(int rival, const Engine::Vec3& destination, bool navigable, float dt);

  const NpcConfig& _npcConfig;
  const StairsConfig& _stairsConfig;
  std::vector<Engine::Vec3> _reachablePlanks;  // this frame's free planks above Plank::MinY
  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<NPC, Character, SceneView, PlankHolder>> _rivals{this, "_rivals"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, PlankHolder, SceneView>> _carriers{this, "_carriers"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Stairs, SceneView>> _stairs{this, "_stairs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Plank, SceneView>> _planks{this, "_planks"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelConfig>> _levelConfigs{this, "_levelConfigs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::GamePlayState>> _gameplay{this, "_gameplay"};
};
