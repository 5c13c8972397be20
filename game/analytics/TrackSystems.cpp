#include "game/analytics/TrackSystems.h"

namespace Modules::OrvanePack::StateTrackers {

void ContinueForAdTrackSystem::Run() {
  if (!_nextLevel->IsEmpty()) _counter->ResetCounter();
}

// The analytics level number is one-based.
void CurrentLevelTrackSystem::Run() {
  if (!_gamePlay->IsEmpty()) _service->SetCurrentLevel(_levelProgressionInfo->CurrentLevel + 1);
}

void LevelProgressTrackSystem::Run() {
  if (!_gamePlay->IsEmpty()) _service->OnLevelStarted();
  if (!_completed->IsEmpty()) _service->SetProgress(1.0f);
}

// When several are entered in one frame, the last test that matches wins.
void LevelResultTrackSystem::Run() {
  if (!_failed->IsEmpty()) _service->SetLevelResult(LevelResults::LevelFailed);
  if (!_completed->IsEmpty()) _service->SetLevelResult(LevelResults::LevelCompleted);
  if (!_restart->IsEmpty()) _service->SetLevelResult(LevelResults::LevelRestarted);
}

void LevelTimerTrackSystem::Run() {
  if (!_gamePlay->IsEmpty()) _timer->LevelStarted();
  if (!_completed->IsEmpty() || !_failed->IsEmpty() || !_restart->IsEmpty()) _timer->LevelCompleted();
}

void LevelStartsTrackSystem::Run() {
  if (!_gamePlay->IsEmpty()) _service->RegisterLevelStart();
}

namespace {
void SendFinish(Analytics::IAnalyticsService& analytics, LevelFinishGate& gate) {
  if (!gate.Open) return;
  gate.Open = false;
  analytics.CollectSessionStateDataFromProviders();
  analytics.SendLevelCompletedEvent();
}
}  // namespace

void LevelCompletedEventSubmiter::Run() {
  if (!_completed->IsEmpty()) SendFinish(*_analytics, *_gate);
}

void LevelFailedEventSubmiter::Run() {
  if (!_failed->IsEmpty()) SendFinish(*_analytics, *_gate);
}

// A restart from a result screen follows a round that has reported already; only
// a restart of a level still under way reports "restarted".
void LevelRestartedEventSubmiter::Run() {
  if (_restart->IsEmpty()) return;
  SendFinish(*_analytics, *_gate);
  _counter->ResetCounter();
}

void LevelStartedEventSubmiter::Run() {
  if (_gamePlay->IsEmpty()) return;
  _analytics->CollectSessionStateDataFromProviders();
  _analytics->SendLevelStartedEvent();
  _gate->Open = true;
}

void InterstitialAdInvoker::Init() { _decider->SetIgnoreNextShowCall(true); }

void InterstitialAdInvoker::Run() {
  if (!_nextLevel->IsEmpty() || !_restart->IsEmpty()) _decider->Show(_levelProgressionInfo->CurrentLevel);
}

void RoundResultSeenSystem::Run() {
  for (int i : _completed->Iterate()) _completed->GetEntity(i).Get<RoundResultSeen>();
  for (int i : _failed->Iterate()) _failed->GetEntity(i).Get<RoundResultSeen>();
}

}  // namespace Modules::OrvanePack::StateTrackers
