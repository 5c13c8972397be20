// The systems that watch the game-state entities for the publisher pack: six
// trackers update the tracker services when a state is entered, four submitters
// send the level events, and one invoker asks the pacing rule for an
// interstitial at each level transition.
//
// A round's result states are made by the end-of-game processing, which runs
// after this group in the frame, so their StateEnter is gone before the group
// could see it. The group therefore takes a result state as entered until it
// has seen it once (RoundResultSeen marks it at the group's end), and a level
// that has already reported its finish does not report another one.
#pragma once

#include <memory>

#include "engine/ecs/Inject.h"
#include "engine/ecs/System.h"
#include "game/ads/InterstitialShowDecider.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/analytics/TrackerServices.h"
#include "game/game_flow/GameStates.h"
#include "game/levels/LevelProgressionInfo.h"

namespace Modules::OrvanePack::StateTrackers {

// On a round-completed or round-failed state once the trackers have seen it.
struct RoundResultSeen {};

// Whether the level that was last started still owes its "level_finish".
struct LevelFinishGate {
  bool Open = false;
};

template <class State>
using Entered = Engine::Ecs::InjectFilter<Engine::Ecs::Inc<State, EventGroup::StateEnter>>;
template <class State>
using ResultEntered = Engine::Ecs::InjectFilter<Engine::Ecs::Inc<State>, Engine::Ecs::Exc<RoundResultSeen>>;

class ContinueForAdTrackSystem final : public Engine::Ecs::IRunSystem {
 public:
  explicit ContinueForAdTrackSystem(std::shared_ptr<IContinueForAdCounterService> counter)
      : _counter(std::move(counter)) {}
  void Run() override;

 private:
  std::shared_ptr<IContinueForAdCounterService> _counter;
  Entered<EventGroup::NextLevelState> _nextLevel{this, "_nextLevel"};
};

class CurrentLevelTrackSystem final : public Engine::Ecs::IRunSystem {
 public:
  explicit CurrentLevelTrackSystem(std::shared_ptr<ICurrentLevelProviderService> service)
      : _service(std::move(service)) {}
  void Run() override;

 private:
  std::shared_ptr<ICurrentLevelProviderService> _service;
  Entered<EventGroup::GamePlayState> _gamePlay{this, "_gamePlay"};
  Engine::Ecs::Inject<LevelSpawner::LevelProgressionInfo> _levelProgressionInfo{this, "_levelProgressionInfo"};
};

class LevelProgressTrackSystem final : public Engine::Ecs::IRunSystem {
 public:
  explicit LevelProgressTrackSystem(std::shared_ptr<ILevelProgressProviderService> service)
      : _service(std::move(service)) {}
  void Run() override;

 private:
  std::shared_ptr<ILevelProgressProviderService> _service;
  Entered<EventGroup::GamePlayState> _gamePlay{this, "_gamePlay"};
  ResultEntered<EventGroup::RoundCompletedState> _completed{this, "_completed"};
};

class LevelResultTrackSystem final : public Engine::Ecs::IRunSystem {
 public:
  explicit LevelResultTrackSystem(std::shared_ptr<ILevelResultProviderService> service)
      : _service(std::move(service)) {}
  void Run() override;

 private:
  std::shared_ptr<ILevelResultProviderService> _service;
  ResultEntered<EventGroup::RoundFailedState> _failed{this, "_failed"};
  ResultEntered<EventGroup::RoundCompletedState> _completed{this, "_completed"};
  Entered<EventGroup::RestartRoundState> _restart{this, "_restart"};
};

class LevelTimerTrackSystem final : public Engine::Ecs::IRunSystem {
 public:
  explicit LevelTimerTrackSystem(std::shared_ptr<ILevelTimerService> timer) : _timer(std::move(timer)) {}
  void Run() override;

 private:
  std::shared_ptr<ILevelTimerService> _timer;
  Entered<EventGroup::GamePlayState> _gamePlay{this, "_gamePlay"};
  ResultEntered<EventGroup::RoundCompletedState> _completed{this, "_completed"};
  ResultEntered<EventGroup::RoundFailedState> _failed{this, "_failed"};
  Entered<EventGroup::RestartRoundState> _restart{this, "_restart"};
};

class LevelStartsTrackSystem final : public Engine::Ecs::IRunSystem {
 public:
  explicit LevelStartsTrackSystem(std::shared_ptr<ILevelStartsProviderService> service)
      : _service(std::move(service)) {}
  void Run() override;

 private:
  std::shared_ptr<ILevelStartsProviderService> _service;
  Entered<EventGroup::GamePlayState> _gamePlay{this, "_gamePlay"};
};

// The three finish submitters share the gate with the start submitter.
class LevelCompletedEventSubmiter final : public Engine::Ecs::IRunSystem {
 public:
  LevelCompletedEventSubmiter(std::shared_ptr<Analytics::IAnalyticsService> analytics,
                              std::shared_ptr<LevelFinishGate> gate)
      : _analytics(std::move(analytics)), _gate(std::move(gate)) {}
  void Run() override;

 private:
  std::shared_ptr<Analytics::IAnalyticsService> _analytics;
  std::shared_ptr<LevelFinishGate> _gate;
  ResultEntered<EventGroup::RoundCompletedState> _completed{this, "_completed"};
};

class LevelFailedEventSubmiter final : public Engine::Ecs::IRunSystem {
 public:
  LevelFailedEventSubmiter(std::shared_ptr<Analytics::IAnalyticsService> analytics,
                           std::shared_ptr<LevelFinishGate> gate)
      : _analytics(std::move(analytics)), _gate(std::move(gate)) {}
  void Run() override;

 private:
  std::shared_ptr<Analytics::IAnalyticsService> _analytics;
  std::shared_ptr<LevelFinishGate> _gate;
  ResultEntered<EventGroup::RoundFailedState> _failed{this, "_failed"};
};

class LevelRestartedEventSubmiter final : public Engine::Ecs::IRunSystem {
 public:
  LevelRestartedEventSubmiter(std::shared_ptr<Analytics::IAnalyticsService> analytics,
                              std::shared_ptr<IContinueForAdCounterService> counter,
                              std::shared_ptr<LevelFinishGate> gate)
      : _analytics(std::move(analytics)), _counter(std::move(counter)), _gate(std::move(gate)) {}
  void Run() override;

 private:
  std::shared_ptr<Analytics::IAnalyticsService> _analytics;
  std::shared_ptr<IContinueForAdCounterService> _counter;
  std::shared_ptr<LevelFinishGate> _gate;
  Entered<EventGroup::RestartRoundState> _restart{this, "_restart"};
};

class LevelStartedEventSubmiter final : public Engine::Ecs::IRunSystem {
 public:
  LevelStartedEventSubmiter(std::shared_ptr<Analytics::IAnalyticsService> analytics,
                            std::shared_ptr<LevelFinishGate> gate)
      : _analytics(std::move(analytics)), _gate(std::move(gate)) {}
  void Run() override;

 private:
  std::shared_ptr<Analytics::IAnalyticsService> _analytics;
  std::shared_ptr<LevelFinishGate> _gate;
  Entered<EventGroup::GamePlayState> _gamePlay{this, "_gamePlay"};
};

class InterstitialAdInvoker final : public Engine::Ecs::IInitSystem, public Engine::Ecs::IRunSystem {
 public:
  explicit InterstitialAdInvoker(std::shared_ptr<BaseAds::InterstitialShowDecider> decider)
      : _decider(std::move(decider)) {}
  void Init() override;
  void Run() override;

 private:
  std::shared_ptr<BaseAds::InterstitialShowDecider> _decider;
  Entered<EventGroup::NextLevelState> _nextLevel{this, "_nextLevel"};
  Entered<EventGroup::RestartRoundState> _restart{this, "_restart"};
  Engine::Ecs::Inject<LevelSpawner::LevelProgressionInfo> _levelProgressionInfo{this, "_levelProgressionInfo"};
};

// Last in the group: marks the result states seen this frame, so each is taken once.
class RoundResultSeenSystem final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  ResultEntered<EventGroup::RoundCompletedState> _completed{this, "_completed"};
  ResultEntered<EventGroup::RoundFailedState> _failed{this, "_failed"};
};

}  // namespace Modules::OrvanePack::StateTrackers
