// Plays the race's sounds from what the game already does, without changing any
// of it: it compares what it sees each frame with the frame before. The player's
// pickups (pitch rising with the stack), steps, finished staircase, boosts,
// knockdowns and geyser lifts play fully, a rival's knockdown, boost or lift
// softer; platforms crack and fall for everyone; coins, the win fanfare and the
// lose sting; race music during play and menu music around it.
#pragma once

#include <cstdint>
#include <map>

#include "engine/ecs/Ecs.h"
#include "game/game_flow/GameStates.h"
#include "game/hazards/HazardComponents.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"

namespace Modules::Sound {

class SoundCueSystem final : public Engine::Ecs::IRunSystem {
 public:
  static constexpr float RivalGain = 0.45f;
  // A pickup plays higher with each plank on the stack, up to this pitch.
  static constexpr float PickupPitchStep = 0.045f;
  static constexpr float MaxPickupPitch = 1.8f;

  explicit SoundCueSystem(const StairsConfig& stairsConfig) : _stairsConfig(stairsConfig) {}
  void Run() override;

  // Steps laid together (a whole stack at once) knock one after another, this
  // many frames apart, so a big drop sounds like a run up the stairs.
  static constexpr int FramesBetweenSteps = 3;
  static constexpr int MaxQueuedSteps = 12;

  static float PickupPitch(int stackSize);
  static float StepPitch(int stepsLaid);

 private:
  using Key = uint64_t;
  static Key KeyOf(const Engine::Ecs::Entity& e) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(e.Id)) << 16) | e.Gen;
  }

  struct CharacterSeen {
    int Stack = 0;
    bool Knocked = false;
    bool Lifted = false;
    float BoostLeft = 0.0f;
  };
  struct StairsSeen {
    int Planks = 0;
    bool Complete = false;
  };

  void Characters();
  void StairsAndPlatforms();
  void States();

  const StairsConfig& _stairsConfig;
  int32_t _playerId = -1;
  int _queuedSteps = 0;  // steps laid that have not knocked yet
  int _nextStep = 0;     // the step number the next knock is for
  int _stepWait = 0;     // frames until the next knock
  bool _completePending = false;
  std::map<Key, CharacterSeen> _characters;
  std::map<Key, StairsSeen> _stairsSeen;
  std::map<Key, bool> _trembling;

  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, PlankHolder>> _runners{this, "_runners"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Stairs>> _stairs{this, "_stairs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelConfig>> _levelConfigs{this, "_levelConfigs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Platform>> _platforms{this, "_platforms"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<CoinCollectedTag>> _coins{this, "_coins"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::StateEnter, Modules::EventGroup::RoundCompletedState>>
      _won{this, "_won"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::StateEnter, Modules::EventGroup::RoundFailedState>>
      _lost{this, "_lost"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::GamePlayState>> _playing{this, "_playing"};
};

}  // namespace Modules::Sound
