/*
 * Turns a per-frame look at the game's world into a list of finished rounds. Poll acts on a change
 * of state entity: entering GamePlay starts the clock, clears the round's winner and hazard counts
 * and notes the level, and entering RoundCompleted or RoundFailed stores a Round from them.
 * WriteReport reads the stored rounds, the run's hazard totals and the entity counts without
 * changing them. Poll has to run every frame, or it can miss the short-lived winner record.
 */
#include "game/autoplay/RunRecorder.h"

#include <algorithm>

#include "engine/app/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/autoplay/RaceView.h"
#include "game/frame/EcsStartup.h"
#include "game/levels/LevelProgressionInfo.h"

namespace Modules::Autoplay {

namespace {

void WriteHazards(Engine::ReportWriter& report, const HazardCounts& h) {
  report.Field("knockdowns_player", static_cast<int64_t>(h.PlayerKnockdowns));
  report.Field("knockdowns_rivals", static_cast<int64_t>(h.RivalKnockdowns));
  report.Field("boosts_taken", static_cast<int64_t>(h.BoostsTaken));
  report.Field("boosts_taken_by_player", static_cast<int64_t>(h.PlayerBoosts));
  report.Field("coins", static_cast<int64_t>(h.Coins));
  report.Field("platforms_fell", static_cast<int64_t>(h.PlatformsFell));
}

// Returns 0 when no startup has both its systems and a LevelProgressionInfo service.
int CurrentLevel(Engine::Scene& scene) {
  for (Root::ECS::EcsStartup* startup : scene.FindComponents<Root::ECS::EcsStartup>()) {
    if (startup->Systems() == nullptr) continue;
    if (auto* info = startup->Systems()->GetService<LevelSpawner::LevelProgressionInfo>()) return info->CurrentLevel;
  }
  return 0;
}

}  // namespace

void RunRecorder::Poll(Engine::Scene& scene, double time) {
  Engine::Ecs::World* world = _worlds.Find(scene);
  if (world == nullptr) return;
  RaceView race(*world);
  _levelNow = CurrentLevel(scene);
  _lastEntities = world->EntityCount();
  _peakEntities = std::max(_peakEntities, _lastEntities);
  // Comes before the state check so that hazards seen in the frame that ends a round are in the
  // counts copied below.
  _tally.Poll(*world);
  // The winner record lives for a frame only, so it is caught as it passes.
  if (const int winner = race.Winner(); winner >= 0) _winner = winner;
  const Engine::Ecs::Entity entity = race.StateEntity();
  // A state is handled once, on the first poll that sees its entity; comparing entities rather
  // than kinds also tells two GamePlay states in a row apart.
  if (entity == _seenState) return;
  _seenState = entity;
  const RaceState state = race.State();
  if (state == RaceState::GamePlay) {
    // Kept from the start of the round, so the result names the level played even if the counter
    // has moved on by its end.
    _levelPlayed = _levelNow;
    _startedAt = time;
    _winner = -1;
    _tally.Reset();
  } else if (state == RaceState::RoundCompleted || state == RaceState::RoundFailed) {
    Round round;
    round.Level = _levelPlayed;
    round.Completed = state == RaceState::RoundCompleted;
    round.WinnerId = _winner;
    round.Seconds = time - _startedAt;
    round.Hazards = _tally.Counts();
    _rounds.push_back(round);
    Engine::Log::Info("Run: round " + std::to_string(_rounds.size()) + " on level " + std::to_string(round.Level) +
                      (round.Completed ? " completed" : " failed") + ", winner " + std::to_string(round.WinnerId));
  }
}

void RunRecorder::WriteReport(Engine::ReportWriter& report) const {
  int completed = 0;
  std::map<int, std::pair<int, int>> perLevel;  // level -> completed, failed
  for (const Round& r : _rounds) {
    completed += r.Completed ? 1 : 0;
    auto& counts = perLevel[r.Level];
    (r.Completed ? counts.first : counts.second) += 1;
  }
  report.Field("rounds", static_cast<int64_t>(_rounds.size()));
  report.Field("completed", static_cast<int64_t>(completed));
  report.Field("failed", static_cast<int64_t>(_rounds.size()) - completed);
  report.BeginArray("levels");
  for (const auto& [level, counts] : perLevel) {
    report.BeginObjectElement();
    report.Field("level", static_cast<int64_t>(level));
    report.Field("completed", static_cast<int64_t>(counts.first));
    report.Field("failed", static_cast<int64_t>(counts.second));
    report.End();
  }
  report.End();
  report.BeginObject("hazards");
  // Run totals, not the sum of the rounds: they also hold what happened between rounds.
  WriteHazards(report, _tally.RunCounts());
  report.End();
  report.BeginObject("entities");
  report.Field("peak", static_cast<int64_t>(_peakEntities));
  report.Field("last", static_cast<int64_t>(_lastEntities));
  report.End();
  report.BeginArray("round_results");
  for (const Round& r : _rounds) {
    report.BeginObjectElement();
    report.Field("level", static_cast<int64_t>(r.Level));
    report.Field("result", std::string_view(r.Completed ? "completed" : "failed"));
    report.Field("winner", static_cast<int64_t>(r.WinnerId));
    // Competitor 0 is the player; a round with no winner caught has -1 and so reports false.
    report.Field("winner_is_player", r.WinnerId == 0);
    report.Field("seconds", r.Seconds);
    WriteHazards(report, r.Hazards);
    report.End();
  }
  report.End();
}

}  // namespace Modules::Autoplay
