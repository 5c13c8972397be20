// Counts the finished rounds of a run (for --rounds and the --report summary):
// each round's level, result, winner and length, read from the game's state
// entities between frames.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ecs/Entity.h"
#include "game/autoplay/HazardTally.h"
#include "game/autoplay/RaceView.h"

namespace Engine {
class ReportWriter;
class Scene;
}  // namespace Engine

namespace Modules::Autoplay {

class RunRecorder {
 public:
  struct Round {
    int Level = 0;
    bool Completed = false;
    int WinnerId = -1;
    double Seconds = 0.0;
    HazardCounts Hazards;
  };

  // Once per frame; `time` is the game clock.
  void Poll(Engine::Scene& scene, double time);

  const std::vector<Round>& Rounds() const { return _rounds; }
  // The level counter of the game at the last poll (the level on screen).
  int LevelNow() const { return _levelNow; }
  void WriteReport(Engine::ReportWriter& report) const;

 private:
  WorldFinder _worlds;
  HazardTally _tally;
  Engine::Ecs::Entity _seenState;
  int _levelPlayed = 0;
  int _levelNow = -1;
  int _winner = -1;
  int _peakEntities = 0;  // live entities of the game's world, most seen in a frame
  int _lastEntities = 0;
  double _startedAt = 0.0;
  std::vector<Round> _rounds;
};

}  // namespace Modules::Autoplay
