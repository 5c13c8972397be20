#include "NavScenario.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/nav/NavDetour.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavQueries.h"

namespace Engine::NavScenario {

namespace {

NavInputGeometry Course() {
  NavInputGeometry g;
  // A 24 x 24 m floor, 0.5 m thick, its top at y = 0.
  g.AddBox(Mat4(1.0f), Vec3(0.0f, -0.25f, 0.0f), Vec3(24.0f, 0.5f, 24.0f), true);
  // The wall across most of it: an obstacle, never walked on.
  g.AddBox(Mat4(1.0f), Vec3(0.0f, 1.0f, 0.5f * (WallMinZ + WallMaxZ)),
           Vec3(2.0f * WallHalfX, 2.0f, WallMaxZ - WallMinZ), false);
  // A low platform on the far side, a step up of 0.3 m, turned a little.
  const Mat4 turned = glm::rotate(Mat4(1.0f), glm::radians(20.0f), Vec3(0.0f, 1.0f, 0.0f));
  g.AddBox(glm::translate(Mat4(1.0f), Vec3(6.0f, 0.0f, -5.0f)) * turned, Vec3(0.0f, 0.15f, 0.0f),
           Vec3(4.0f, 0.3f, 4.0f), true);
  // Round things as colliders give them: a boulder and a fallen log, both in the way.
  g.AddSphere(Vec3(5.0f, 0.5f, 4.0f), 1.0f, false);
  g.AddCapsule(Vec3(-6.0f, 0.4f, -9.0f), Math::Normalize(Vec3(1.0f, 0.0f, 0.3f)), 0.4f, 4.0f, false);
  // A ramp up to a ledge in a corner, so heights vary along the way.
  const Mat4 ramp = glm::translate(Mat4(1.0f), Vec3(9.0f, 0.5f, 8.0f)) *
                    glm::rotate(Mat4(1.0f), glm::radians(-15.0f), Vec3(1.0f, 0.0f, 0.0f));
  g.AddBox(ramp, Vec3(0.0f), Vec3(3.0f, 0.2f, 4.0f), true);
  // A block too high to step onto: an island of its own.
  g.AddBox(Mat4(1.0f), Vec3(-7.0f, 0.6f, 7.0f), Vec3(3.0f, 1.2f, 3.0f), true);
  return g;
}

Detail::CrowdAgentParams Params(float speed, bool avoids) {
  // As NavCrowd sets a runner up (NavMeshAgent's defaults).
  Detail::CrowdAgentParams p;
  p.Radius = 0.4f;
  p.Height = 2.0f;
  p.MaxAcceleration = 8.0f;
  p.MaxSpeed = speed;
  p.CollisionQueryRange = p.Radius * 6.0f;
  p.PathOptimizationRange = p.Radius * 30.0f;
  p.SeparationWeight = 2.0f;
  p.UpdateFlags = Detail::CrowdAnticipateTurns | Detail::CrowdSeparation | Detail::CrowdOptimizeTopology;
  // NavCrowd turns avoidance on while another runner closes in.
  if (avoids) p.UpdateFlags |= Detail::CrowdObstacleAvoidance;
  return p;
}

void Put(std::ostringstream& out, float v) {
  if (std::isfinite(v)) {
    out << v;
  } else {
    out << "null";
  }
}

void Put(std::ostringstream& out, const Vec3& v) {
  out << '[';
  Put(out, v.x);
  out << ',';
  Put(out, v.y);
  out << ',';
  Put(out, v.z);
  out << ']';
}

}  // namespace

const std::vector<Runner>& Runners() {
  // Round the wall's open end, onto the platform, and two that meet head on.
  static const std::vector<Runner> runners = {
      {{-6.0f, 0.0f, -4.0f}, {6.0f, 0.3f, -5.0f}},
      {{-8.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}},
      {{-4.0f, 0.0f, 8.5f}, {4.0f, 0.0f, 8.5f}},
      {{4.0f, 0.0f, 9.5f}, {-4.0f, 0.0f, 9.0f}},
  };
  return runners;
}

Results Run() {
  Results r;
  NavBuildSettings settings;  // the game's
  const std::shared_ptr<NavMesh> mesh = NavMesh::Build(Course(), settings, "the comparison course");
  r.Polygons = mesh->PolygonCount();
  r.BoundsMin = mesh->BoundsMin();
  r.BoundsMax = mesh->BoundsMax();
  const Detail::DetourMesh* detour = mesh->Detour();
  if (detour == nullptr) return r;

  const Vec3 probes[] = {
      {-6.0f, 1.0f, -4.0f}, {0.0f, 0.5f, 0.0f}, {6.0f, 1.0f, -5.0f}, {20.0f, 0.0f, 0.0f}, {9.0f, 1.0f, 8.5f}};
  for (const Vec3& p : probes) {
    const std::optional<Vec3> at = mesh->SamplePosition(p, 1.0f);
    const Vec3 v = at.value_or(Vec3(std::numeric_limits<float>::quiet_NaN()));
    r.Samples.insert(r.Samples.end(), {v.x, v.y, v.z});
  }
  for (const Runner& runner : Runners()) {
    r.PathLengths.push_back(NavQueries::Length(mesh->CalculatePath(runner.Start, runner.Destination)));
  }
  // Onto the block: as near as the ground it starts on gets.
  const std::vector<Vec3> toBlock = mesh->CalculatePath({-4.0f, 0.0f, 3.0f}, {-7.0f, 1.2f, 7.0f});
  r.PathLengths.push_back(NavQueries::Length(toBlock));
  r.BlockPathEnd = toBlock.empty() ? Vec3(std::numeric_limits<float>::quiet_NaN()) : toBlock.back();
  // Nothing walkable: no mesh, on either side.
  NavInputGeometry wallOnly;
  wallOnly.AddBox(Mat4(1.0f), Vec3(0.0f), Vec3(2.0f), false);
  r.WallOnlyPolygons = NavMesh::Build(wallOnly, settings, "a lone wall")->PolygonCount();

  const std::unique_ptr<Detail::DetourCrowd> crowd = Detail::DetourCrowd::Create(*detour, 8, 1.0f);
  if (crowd == nullptr) return r;
  std::vector<int> agents;
  const Vec3 extents = NavQueries::PlacementExtents(settings);
  for (size_t i = 0; i < Runners().size(); ++i) {
    const Runner& runner = Runners()[i];
    const NavPoint start = detour->Nearest(runner.Start, extents);
    const int index = crowd->AddAgent(start.Position, Params(3.5f + 0.25f * static_cast<float>(i), i >= 2));
    const NavPoint target = detour->Nearest(runner.Destination, extents);
    crowd->RequestMoveTarget(index, target.Ref, target.Position);
    agents.push_back(index);
  }
  for (int step = 1; step <= Steps; ++step) {
    crowd->Update(StepSeconds);
    if (step == MidwaySteps) {
      for (const int index : agents) {
        const Detail::CrowdAgentState a = crowd->Agent(index);
        r.Midway.push_back(a.Position);
        r.MidwayLeft.push_back(crowd->RemainingPath(index));
        r.MidwayCorner.push_back(a.CornerCount > 0 ? a.Corners[0] : Vec3(std::numeric_limits<float>::quiet_NaN()));
      }
    }
  }
  for (const int index : agents) r.Final.push_back(crowd->Agent(index).Position);
  return r;
}

std::string ToJson(const Results& r) {
  std::ostringstream out;
  out.precision(9);  // every bit of a float
  out << "{\"polygons\":" << r.Polygons << ",\"boundsMin\":";
  Put(out, r.BoundsMin);
  out << ",\"boundsMax\":";
  Put(out, r.BoundsMax);
  out << ",\"samples\":[";
  for (size_t i = 0; i < r.Samples.size(); ++i) {
    if (i > 0) out << ',';
    Put(out, r.Samples[i]);
  }
  out << "],\"pathLengths\":[";
  for (size_t i = 0; i < r.PathLengths.size(); ++i) {
    if (i > 0) out << ',';
    Put(out, r.PathLengths[i]);
  }
  const auto list = [&](const char* key, const std::vector<Vec3>& points) {
    out << ",\"" << key << "\":[";
    for (size_t i = 0; i < points.size(); ++i) {
      if (i > 0) out << ',';
      Put(out, points[i]);
    }
    out << ']';
  };
  out << ']';
  out << ",\"blockPathEnd\":";
  Put(out, r.BlockPathEnd);
  out << ",\"wallOnlyPolygons\":" << r.WallOnlyPolygons;
  list("midway", r.Midway);
  list("midwayCorner", r.MidwayCorner);
  out << ",\"midwayLeft\":[";
  for (size_t i = 0; i < r.MidwayLeft.size(); ++i) {
    if (i > 0) out << ',';
    Put(out, r.MidwayLeft[i]);
  }
  out << ']';
  list("final", r.Final);
  out << '}';
  return out.str();
}

}  // namespace Engine::NavScenario
