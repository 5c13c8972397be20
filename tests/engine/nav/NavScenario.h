// One navigation scenario that both builds run, the desktop's over the
// Recast/Detour libraries and the browser's over recast-navigation: a small
// course with a wall across it and a step up, baked with the game's settings,
// a few runners crossing it for a fixed number of steps, and some queries.
// The results print as one JSON object, so the two runs can be compared.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine::NavScenario {

struct Runner {
  Vec3 Start;
  Vec3 Destination;
};

struct Results {
  int Polygons = 0;
  Vec3 BoundsMin{0.0f};
  Vec3 BoundsMax{0.0f};
  std::vector<float> Samples;      // SamplePosition: x, y, z per probe (NaN for none)
  std::vector<float> PathLengths;  // CalculatePath per runner, then onto the block
  Vec3 BlockPathEnd{0.0f};         // where the way onto the block ends
  int WallOnlyPolygons = -1;       // the mesh of a course with no ground
  std::vector<Vec3> Midway;        // where the runners are after MidwaySteps
  std::vector<float> MidwayLeft;   // and how much of their way is left then
  std::vector<Vec3> MidwayCorner;  // and the next corner they steer for
  std::vector<Vec3> Final;         // and after Steps
};

constexpr int Steps = 420;
constexpr int MidwaySteps = 75;
constexpr float StepSeconds = 1.0f / 60.0f;

const std::vector<Runner>& Runners();
// The wall the runners go round: x in [-WallHalfX, WallHalfX], z in [WallMinZ, WallMaxZ].
constexpr float WallHalfX = 0.5f;
constexpr float WallMinZ = -8.0f;
constexpr float WallMaxZ = 5.0f;

Results Run();
std::string ToJson(const Results& results);

}  // namespace Engine::NavScenario
