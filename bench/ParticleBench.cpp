// Cost of the particle simulation on the CPU: 1, 10 and 50 copies of each effect
// preset the game ships, stepped at 60 frames a second in their steady state
// (one-shot effects are replayed as soon as they end, so there is always work).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Prefab.h"
#include "engine/core/Clock.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

using namespace Engine;

constexpr float Dt = 1.0f / 60.0f;
constexpr std::array<const char*, 5> kPresets = {"prefabs/fx_dust.json", "prefabs/fx_boost_trail.json",
                                                 "prefabs/fx_pickup_sparkle.json", "prefabs/fx_water_jet.json",
                                                 "prefabs/fx_fireworks.json"};

void KeepBusy(std::vector<ParticleEffect*>& effects) {
  for (ParticleEffect* e : effects) {
    if (!e->IsPlaying()) e->Play();
  }
}

void SimulateEffects(benchmark::State& state) {
  const std::string preset = kPresets[static_cast<size_t>(state.range(0))];
  const int copies = static_cast<int>(state.range(1));
  state.SetLabel(preset.substr(preset.find('/') + 1));

  RegisterFxTypes();
  const ContentRoot root(ContentRoot::DefaultFolder());
  AssetCache cache;
  ContentErrors errors;
  std::shared_ptr<Prefab> prefab = ReadPrefabFile(root, preset, errors, cache);
  if (prefab == nullptr) {
    state.SkipWithError(("cannot read " + preset + " from " + root.Folder().string()).c_str());
    return;
  }
  GameClock clock;
  Scene scene(clock);
  std::vector<ParticleEffect*> effects;
  for (int i = 0; i < copies; ++i) {
    SceneObject& o = prefab->Instantiate(scene);
    // Spread out, as effects in a level are; world-space particles then differ per copy.
    o.GetTransform().SetPosition({static_cast<float>(i % 10) * 2.0f, 0.0f, static_cast<float>(i / 10) * 2.0f});
    for (ParticleEffect* e : o.GetComponents<ParticleEffect>()) effects.push_back(e);
  }
  // Two seconds in: past the first bursts' build-up, into the steady state.
  for (int frame = 0; frame < 120; ++frame) {
    KeepBusy(effects);
    ParticleEffect::UpdateAll(scene, Dt);
  }

  int64_t particles = 0;
  for (auto _ : state) {
    KeepBusy(effects);
    ParticleEffect::UpdateAll(scene, Dt);
    for (const ParticleEffect* e : effects) particles += e->ParticleCount();
  }
  state.counters["effects"] = static_cast<double>(effects.size());
  state.counters["particles"] = benchmark::Counter(static_cast<double>(particles), benchmark::Counter::kAvgIterations);
  state.counters["particle_steps"] = benchmark::Counter(static_cast<double>(particles), benchmark::Counter::kIsRate);
}
BENCHMARK(SimulateEffects)
    ->ArgNames({"preset", "effects"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 10, 50}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
