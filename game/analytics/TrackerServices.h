// The eight small services that keep the facts of the current level for the
// analytics events, each an interface with its default implementation.
#pragma once

#include <memory>
#include <string>

#include "game/analytics/AnalyticsEnums.h"
#include "game/levels/LevelsCollection.h"

namespace Modules::OrvanePack::StateTrackers {

class IConnectionStatusService {
 public:
  virtual ~IConnectionStatusService() = default;
  virtual bool HasConnection() = 0;
};

class IContinueForAdCounterService {
 public:
  virtual ~IContinueForAdCounterService() = default;
  virtual void IncreaseCounter() = 0;
  virtual void ResetCounter() = 0;
  virtual int GetContinueForAdAmount() = 0;
};

class ICurrentLevelProviderService {
 public:
  virtual ~ICurrentLevelProviderService() = default;
  virtual void SetCurrentLevel(int level) = 0;
  virtual int GetCurrentLevel() = 0;
};

class ILevelInfoProviderSerivce {
 public:
  virtual ~ILevelInfoProviderSerivce() = default;
  virtual std::string GetLevelName(int levelID) = 0;
  virtual std::string GetLevelDifficulty(int currentLevel) = 0;
  virtual int GetLoopCount(int currentLevel) = 0;
  virtual bool IsRandomlyAsigned(int currentLevel) = 0;
  virtual std::string GetLevelType(int currentLevel) = 0;
};

// Progress goes in as a fraction and comes out as a whole percentage, so callers must not feed
// GetProgress back into SetProgress.
class ILevelProgressProviderService {
 public:
  virtual ~ILevelProgressProviderService() = default;
  virtual void SetProgress(float normalizedValue) = 0;
  virtual void OnLevelStarted() = 0;
  // False leaves the progress where it last stood, so a level that was not finished keeps its
  // partial value.
  virtual void OnLevelCompleted(bool isFinished) = 0;
  virtual int GetProgress() = 0;
};

class ILevelResultProviderService {
 public:
  virtual ~ILevelResultProviderService() = default;
  virtual void SetLevelResult(LevelResults result) = 0;
  virtual LevelResults GetResult() = 0;
};

class ILevelTimerService {
 public:
  virtual ~ILevelTimerService() = default;
  virtual void LevelStarted() = 0;
  // Stops the clock at this moment; later reads of GetCurrentTime return the same length until the
  // next LevelStarted.
  virtual void LevelCompleted() = 0;
  virtual int GetCurrentTime() = 0;
};

class ILevelStartsProviderService {
 public:
  virtual ~ILevelStartsProviderService() = default;
  virtual void RegisterLevelStart() = 0;
  virtual int GetLevelStart() = 0;
  virtual void SetLevelStarts(int value) = 0;
};

// Defaults.

// Asks the machine's network state each time (engine reachability).
class ConnectionStatusService : public IConnectionStatusService {
 public:
  bool HasConnection() override;
};

// Lives in memory alone, so the amount is back at zero with a new object; within one object it
// grows until ResetCounter is called.
class ContinueForAdCounter : public IContinueForAdCounterService {
 public:
  void IncreaseCounter() override { ++_recordedAmount; }
  void ResetCounter() override { _recordedAmount = 0; }
  int GetContinueForAdAmount() override { return _recordedAmount; }

 private:
  int _recordedAmount = 0;
};

class CurrentLevelProvider : public ICurrentLevelProviderService {
 public:
  void SetCurrentLevel(int level) override { savedLevel = level; }
  int GetCurrentLevel() override { return savedLevel; }

 private:
  int savedLevel = 0;
};

// Works with a null or empty catalogue too: the level count is then taken as one and the level
// name is empty. The catalogue is shared and const, so this class cannot change it.
class LevelInfoProvider : public ILevelInfoProviderSerivce {
 public:
  explicit LevelInfoProvider(std::shared_ptr<const LevelSpawner::LevelsCollection> targetCollection);
  std::string GetLevelName(int levelID) override;
  // The same answer for any level; the argument is ignored, as it is in GetLevelType.
  std::string GetLevelDifficulty(int) override { return "normal"; }
  int GetLoopCount(int currentLevel) override;
  bool IsRandomlyAsigned(int currentLevel) override;
  std::string GetLevelType(int) override { return "normal"; }

 private:
  // Never below one, because GetLoopCount divides by it.
  int LevelCount() const;
  std::shared_ptr<const LevelSpawner::LevelsCollection> _targetCollection;
};

// Keeps the fraction as given, without clamping, so SetProgress expects 0 to 1.
class LevelProgressProviderService : public ILevelProgressProviderService {
 public:
  void SetProgress(float normalizedValue) override { _recordedProgress = normalizedValue; }
  void OnLevelStarted() override { _recordedProgress = 0.0f; }
  void OnLevelCompleted(bool isFinished) override {
    if (isFinished) _recordedProgress = 1.0f;
  }
  // The product is taken in double and cut, not rounded: 0.29f is stored slightly low, so it gives
  // 28, where a float product would round up to 29.
  int GetProgress() override { return static_cast<int>(static_cast<double>(_recordedProgress) * 100.0); }

 private:
  float _recordedProgress = 0.0f;
};

class LevelResultProvider : public ILevelResultProviderService {
 public:
  void SetLevelResult(LevelResults result) override { recordedResult = result; }
  LevelResults GetResult() override { return recordedResult; }

 private:
  // Until a result is set, GetResult answers LevelCompleted.
  LevelResults recordedResult = LevelResults::LevelCompleted;
};

// Seconds of the engine's game clock.
class LevelTimer : public ILevelTimerService {
 public:
  void LevelStarted() override;
  void LevelCompleted() override;
  int GetCurrentTime() override;

 private:
  float _startTime = 0.0f;
  float _endTime = 0.0f;
  // Chooses the end point of the measurement: the current time while true, _endTime while false.
  // Before the first start both stored times are zero, so the timer reads 0.
  bool _active = false;
};

// The start count outlives the object: it is read from the preferences on construction and written
// back and flushed on each change, so a sudden exit does not lose a registered start.
class LevelStartsProviderService : public ILevelStartsProviderService {
 public:
  static constexpr const char* LEVEL_STARTS_SAVE_KEY = "OP_ST_LSP_recorded_starts";
  // The most the count holds: a damaged stored value is brought down to it, and starts stop there.
  static constexpr int MaxStarts = 999'999'999;

  // Reads the preferences store at once, so the store must be ready before this object is made.
  LevelStartsProviderService() { Load(); }
  void RegisterLevelStart() override;
  int GetLevelStart() override { return _recordedStarts; }
  // Replaces the count and saves it as given; the range of 0 to MaxStarts is applied in Load, so
  // callers keep within it.
  void SetLevelStarts(int value) override;
  // Overwrites the count in memory with the stored one.
  void Load();
  void Save();

 private:
  int _recordedStarts = 0;
};

}  // namespace Modules::OrvanePack::StateTrackers
