// Speed of the physics step on a race-sized scene: 8 capsule characters (half
// steered through their velocity, half moved as kinematic bodies, as rivals on
// the navigation mesh are), 150 box planks, 10 rolling balls and a course mesh of
// 2,000 triangles; and of the ground tests the characters make every frame.
// Target: a step of at most 1 ms on one core in a release build.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace {

using namespace Engine;

constexpr float Dt = 1.0f / 60.0f;

float CourseHeight(float x, float z) { return 0.4f * std::sin(x * 0.15f) * std::cos(z * 0.2f); }

struct Race {
  GameClock Clock;
  Scene TheScene{Clock};
  std::unique_ptr<PhysicsWorld> Physics;
  std::vector<Rigidbody*> Runners;
  std::vector<Rigidbody*> Balls;
  std::vector<Rigidbody*> Planks;
  float Time = 0.0f;

  Race() {
    Physics = std::make_unique<PhysicsWorld>(TheScene);
    // 40 x 25 quads over 80 x 50 m: 2,000 triangles.
    constexpr int Nx = 40;
    constexpr int Nz = 25;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    for (int j = 0; j <= Nz; ++j) {
      for (int i = 0; i <= Nx; ++i) {
        const float x = -40.0f + 2.0f * static_cast<float>(i);
        const float z = -25.0f + 2.0f * static_cast<float>(j);
        vertices.push_back({x, CourseHeight(x, z), z});
      }
    }
    for (int j = 0; j < Nz; ++j) {
      for (int i = 0; i < Nx; ++i) {
        const int a = j * (Nx + 1) + i;
        const int b = a + 1;
        const int c = a + Nx + 1;
        const int d = c + 1;
        triangles.insert(triangles.end(), {a, c, b, b, c, d});
      }
    }
    TheScene.CreateObject("Course").AddComponent<MeshCollider>().SetMesh(std::move(vertices), std::move(triangles));

    for (int i = 0; i < 150; ++i) {
      const float x = -30.0f + static_cast<float>(i % 15) * 4.0f;
      const float z = -20.0f + static_cast<float>(i / 15) * 4.0f;
      SceneObject& plank = TheScene.CreateObject("Plank");
      plank.SetLayer(12);
      plank.GetTransform().SetPosition({x, CourseHeight(x, z) + 0.6f, z});
      plank.GetTransform().SetRotation(Math::Euler(0, static_cast<float>(i * 37 % 180), 0));
      plank.AddComponent<BoxCollider>().SetSize({1.2f, 0.1f, 0.3f});
      Planks.push_back(&plank.AddComponent<Rigidbody>());
    }
    for (int i = 0; i < 10; ++i) {
      const float x = -27.0f + static_cast<float>(i) * 6.0f;
      SceneObject& ball = TheScene.CreateObject("Ball");
      ball.SetLayer(8);
      ball.GetTransform().SetPosition({x, 2.0f, 18.0f});
      ball.AddComponent<SphereCollider>().SetRadius(0.75f);
      Rigidbody& body = ball.AddComponent<Rigidbody>();
      body.SetMass(5.0f);
      Balls.push_back(&body);
    }
    for (int i = 0; i < 8; ++i) {
      SceneObject& runner = TheScene.CreateObject("Runner");
      runner.SetLayer(3);
      runner.GetTransform().SetPosition(RunnerAt(i, 0.0f));
      auto& capsule = runner.AddComponent<CapsuleCollider>();
      capsule.SetRadius(0.4f);
      capsule.SetHeight(2.0f);
      capsule.SetCenter({0, 1, 0});
      Rigidbody& body = runner.AddComponent<Rigidbody>();
      body.SetConstraints(RigidbodyConstraints::FreezeRotation);
      body.SetIsKinematic(i % 2 == 1);
      Runners.push_back(&body);
    }
    // Let the planks settle, as they have at the start of a race.
    for (int i = 0; i < 300; ++i) Physics->FixedStep(Dt);
  }

  static Vec3 RunnerAt(int i, float t) {
    const float angle = static_cast<float>(i) * 0.785f + t * 0.25f;
    const float radius = 8.0f + 2.0f * static_cast<float>(i);
    const float x = std::cos(angle) * radius;
    const float z = std::sin(angle) * radius * 0.8f;
    return {x, CourseHeight(x, z) + 0.05f, z};
  }

  // One fixed step of a race: runners run their laps, balls roll, physics steps.
  void Step() {
    Time += Dt;
    for (size_t i = 0; i < Runners.size(); ++i) {
      Rigidbody& body = *Runners[i];
      const Vec3 target = RunnerAt(static_cast<int>(i), Time + Dt);
      if (body.IsKinematic()) {
        body.GetTransform().SetPosition(target);
      } else {
        const Vec3 d = target - body.GetTransform().Position();
        body.SetVelocity({d.x / Dt, body.Velocity().y, d.z / Dt});
      }
    }
    for (Rigidbody* ball : Balls) ball->AddTorque({0, 0, -30.0f * Dt}, ForceMode::Acceleration);
    Physics->FixedStep(Dt);
  }
};

void RaceStep(benchmark::State& state) {
  Race race;
  const bool allAwake = state.range(0) != 0;
  for (auto _ : state) {
    if (allAwake) {
      for (Rigidbody* plank : race.Planks) plank->WakeUp();
    }
    race.Step();
  }
  state.counters["awake"] = static_cast<double>(race.Physics->AwakeBodyCount());
  state.counters["bodies"] = static_cast<double>(race.Physics->BodyCount());
}
BENCHMARK(RaceStep)->ArgName("all_awake")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The planks dropped all at once, falling and tumbling: the busiest moment.
void RaceStepScatter(benchmark::State& state) {
  Race race;
  int step = 0;
  for (auto _ : state) {
    if (step++ % 120 == 0) {
      state.PauseTiming();
      for (size_t i = 0; i < race.Planks.size(); ++i) {
        const float a = static_cast<float>(i) * 2.4f;
        race.Planks[i]->AddForce({std::cos(a) * 4.0f, 5.0f, std::sin(a) * 4.0f}, ForceMode::VelocityChange);
        race.Planks[i]->AddRelativeTorque({3.0f, 1.0f, 2.0f}, ForceMode::VelocityChange);
      }
      state.ResumeTiming();
    }
    race.Step();
  }
}
BENCHMARK(RaceStepScatter)->Unit(benchmark::kMicrosecond);

// A frame's ground tests: the player's downward ray and seven rivals' sphere overlaps.
void GroundTests(benchmark::State& state) {
  Race race;
  size_t found = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < race.Runners.size(); ++i) {
      const Vec3 sensor = race.Runners[i]->GetTransform().Position() + Vec3(0, 0.1f, 0);
      if (i == 0) {
        found += race.Physics->RaycastAll(sensor, {0, -1, 0}, 0.3f).size();
      } else {
        found += race.Physics->OverlapSphere(sensor, 0.55f).size();
      }
    }
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(GroundTests)->Unit(benchmark::kMicrosecond);

}  // namespace
