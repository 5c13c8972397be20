// Navigation costs: baking a course-sized level (60 x 20 m, obstacles, ramps,
// walls, about 2,000 triangles) and one frame's crowd update of 16 runners on it.
// Targets: a bake within 30 ms, a crowd update within 0.05 ms, on one core.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <random>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/Scene.h"

namespace {

using Engine::Mat4;
using Engine::NavInputGeometry;
using Engine::Vec3;

constexpr float Length = 60.0f;
constexpr float Width = 20.0f;

Mat4 Place(const Vec3& at, float yawDegrees = 0.0f, float tiltDegrees = 0.0f) {
  return glm::translate(Mat4(1.0f), at) * glm::mat4_cast(Engine::Math::Euler(0.0f, yawDegrees, tiltDegrees));
}

NavInputGeometry Course() {
  NavInputGeometry g;
  // The ground as a level mesh would have it: a grid of 45 x 15 quads.
  constexpr int Nx = 45, Nz = 15;
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  for (int z = 0; z <= Nz; ++z) {
    for (int x = 0; x <= Nx; ++x) {
      vertices.emplace_back(Length * (static_cast<float>(x) / Nx - 0.5f), 0.0f,
                            Width * (static_cast<float>(z) / Nz - 0.5f));
    }
  }
  for (int z = 0; z < Nz; ++z) {
    for (int x = 0; x < Nx; ++x) {
      const int a = z * (Nx + 1) + x, b = a + 1, c = a + Nx + 1, d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  }
  g.AddTriangles(vertices, indices, Mat4(1.0f), true);
  // Crates and rocks to run round.
  for (int i = 0; i < 8; ++i) {
    const float x = -24.0f + 6.5f * static_cast<float>(i);
    g.AddBox(Place({x, 0.75f, (i % 2) ? 4.0f : -4.0f}, 15.0f * static_cast<float>(i)), Vec3(0.0f), {1.5f, 1.5f, 1.5f},
             true);
  }
  for (int i = 0; i < 4; ++i) g.AddSphere({-18.0f + 12.0f * static_cast<float>(i), 0.3f, 0.0f}, 0.9f, true);
  for (int i = 0; i < 2; ++i) {
    g.AddCapsule({-9.0f + 18.0f * static_cast<float>(i), 0.4f, 7.0f}, {1.0f, 0.0f, 0.0f}, 0.4f, 3.0f, true);
  }
  // Two ramps up onto 1.5 m platforms.
  for (int i = 0; i < 2; ++i) {
    const float x = i == 0 ? -12.0f : 14.0f;
    g.AddBox(Place({x, 0.75f, -7.5f}, 0.0f, 15.0f), Vec3(0.0f), {6.0f, 0.2f, 3.0f}, true);
    g.AddBox(Place({x + 5.8f, 0.75f, -7.5f}), Vec3(0.0f), {3.0f, 1.5f, 3.0f}, true);
  }
  // Walls (another layer: obstacles only) with gaps.
  for (int i = 0; i < 4; ++i) {
    const float x = -20.0f + 13.0f * static_cast<float>(i);
    g.AddBox(Place({x, 1.0f, (i % 2) ? -5.0f : 5.0f}), Vec3(0.0f), {0.4f, 2.0f, 10.0f}, false);
  }
  return g;
}

void NavMeshBuild(benchmark::State& state) {
  const NavInputGeometry course = Course();
  int polygons = 0;
  for (auto _ : state) {
    std::shared_ptr<Engine::NavMesh> mesh = Engine::NavMesh::Build(course, {}, "the benchmark course");
    polygons = mesh->PolygonCount();
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["triangles"] = static_cast<double>(course.TriangleCount());
  state.counters["polygons"] = polygons;
}
BENCHMARK(NavMeshBuild)->Unit(benchmark::kMillisecond);

Vec3 RandomPoint(std::mt19937& random) {
  std::uniform_real_distribution<float> x(-Length * 0.45f, Length * 0.45f), z(-Width * 0.45f, Width * 0.45f);
  return {x(random), 0.0f, z(random)};
}

void CrowdUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine::Scene scene;
  Engine::NavWorld world(scene);
  world.SetMesh(Engine::NavMesh::Build(Course()));
  std::mt19937 random(7);
  std::vector<Engine::NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    Engine::SceneObject& o = scene.CreateObject("Runner");
    o.GetTransform().SetPosition(RandomPoint(random));
    auto& agent = o.AddComponent<Engine::NavMeshAgent>();
    agent.SetSpeed(5.0f);
    agents.push_back(&agent);
  }
  constexpr float Dt = 1.0f / 60.0f;
  int frame = 0;
  for (auto _ : state) {
    // New destinations every two seconds, as rivals pick new planks.
    if (frame++ % 120 == 0) {
      state.PauseTiming();
      for (Engine::NavMeshAgent* a : agents) a->SetDestination(RandomPoint(random));
      state.ResumeTiming();
    }
    world.Update(Dt);
  }
  state.counters["on_mesh"] = world.AgentsOnMesh();
}
BENCHMARK(CrowdUpdate)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
