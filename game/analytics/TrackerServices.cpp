/*
 * Holds the service code that needs more than a stored field: network state, catalogue lookups,
 * the level timer and the saved start count. The catalogue answers rest on a level count that is
 * at least one, the timer works on differences of the game clock, and changes to the start count
 * go through Save so the stored value follows the one in memory.
 */
#include "game/analytics/TrackerServices.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "engine/sdk/Reachability.h"

namespace Modules::OrvanePack::StateTrackers {

bool ConnectionStatusService::HasConnection() { return Engine::Sdk::HasNetworkConnection(); }

LevelInfoProvider::LevelInfoProvider(std::shared_ptr<const LevelSpawner::LevelsCollection> targetCollection)
    : _targetCollection(std::move(targetCollection)) {}

int LevelInfoProvider::LevelCount() const {
  return _targetCollection ? std::max<int>(1, static_cast<int>(_targetCollection->Levels.size())) : 1;
}

// The caller passes the one-based level number to the catalogue's index lookup,
// so the name is that of the catalogue entry after the level played.
std::string LevelInfoProvider::GetLevelName(int levelID) {
  if (!_targetCollection || _targetCollection->Levels.empty()) return std::string();
  return _targetCollection->Get(levelID);
}

// With a catalogue of 10 levels, 9 gives loop 0 and is not random, while 10 gives loop 1 and is
// random.
int LevelInfoProvider::GetLoopCount(int currentLevel) { return currentLevel / LevelCount(); }
bool LevelInfoProvider::IsRandomlyAsigned(int currentLevel) { return currentLevel >= LevelCount(); }

namespace {
float Now() { return static_cast<float>(Engine::Clock().Time()); }
}  // namespace

void LevelTimer::LevelStarted() {
  _active = true;
  _startTime = Now();
}

void LevelTimer::LevelCompleted() {
  _active = false;
  _endTime = Now();
}

// While active it measures up to now, afterwards up to the frozen end. The cast drops the
// fraction, so 12.9 seconds read as 12.
int LevelTimer::GetCurrentTime() { return static_cast<int>((_active ? Now() : _endTime) - _startTime); }

void LevelStartsProviderService::RegisterLevelStart() {
  // At the cap the count stays put, which also keeps the increment from overflowing.
  if (_recordedStarts < MaxStarts) ++_recordedStarts;
  Save();
}

void LevelStartsProviderService::SetLevelStarts(int value) {
  _recordedStarts = value;
  Save();
}

void LevelStartsProviderService::Load() {
  _recordedStarts = Engine::Prefs::Store().GetIntInRange(LEVEL_STARTS_SAVE_KEY, 0, 0, MaxStarts);
}

void LevelStartsProviderService::Save() {
  Engine::PrefsStore& store = Engine::Prefs::Store();
  store.SetInt(LEVEL_STARTS_SAVE_KEY, _recordedStarts);
  store.Flush();
}

}  // namespace Modules::OrvanePack::StateTrackers
