// Speed of the ECS hot paths: entity churn, component churn, get-or-add,
// filter iteration and a frame of small systems.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/ecs/Ecs.h"

namespace {

using namespace Engine::Ecs;

struct A {
  float V;
};
struct B {
  float V;
};
struct C {
  float V;
};
struct D {
  float V;
};
struct Tag {};

// Resident memory of a world of 1,000,000 entities with three components and
// two filters, as bytes per entity. It runs first, before other benchmarks
// leave freed memory behind for it to reuse.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

void Memory1M(benchmark::State& state) {
  constexpr int Entities = 1'000'000;
  for (auto _ : state) {
    long before = ResidentBytes();
    World world;
    world.GetFilter<Inc<A, B>>();
    world.GetFilter<Inc<A, B, C>>();
    for (int i = 0; i < Entities; ++i) {
      Entity entity = world.NewEntity();
      entity.Get<A>().V = 1.0f;
      entity.Get<B>().V = 2.0f;
      entity.Get<C>().V = 3.0f;
    }
    state.counters["bytes_per_entity"] = static_cast<double>(ResidentBytes() - before) / Entities;
  }
}
BENCHMARK(Memory1M)->Iterations(1)->Unit(benchmark::kMillisecond);

void CreateDestroy(benchmark::State& state) {
  World world;
  if (state.range(0) != 0) {
    // Filters that the entity joins and leaves each time.
    world.GetFilter<Inc<A>>();
    world.GetFilter<Inc<A>, Exc<B>>();
    world.GetFilter<Inc<A, Tag>>();
  }
  for (auto _ : state) {
    Entity entity = world.NewEntity();
    entity.Get<A>().V = 1.0f;
    entity.Destroy();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CreateDestroy)->ArgName("filters")->Arg(0)->Arg(1);

void AddRemove(benchmark::State& state) {
  World world;
  if (state.range(0) != 0) {
    world.GetFilter<Inc<A, B>>();
    world.GetFilter<Inc<A>, Exc<B>>();
  }
  Entity entity = world.NewEntity();
  entity.Get<A>();
  for (auto _ : state) {
    entity.Get<B>().V = 2.0f;
    entity.Del<B>();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AddRemove)->ArgName("filters")->Arg(0)->Arg(1);

// The same over 1024 entities in turn, as when a signal component is added to
// many entities and removed again: the steps of different entities overlap,
// where the single-entity case measures one serial chain of memory accesses.
void AddRemoveMany(benchmark::State& state) {
  World world;
  std::vector<Entity> entities;
  for (int i = 0; i < 1024; ++i) {
    entities.push_back(world.NewEntity());
    entities.back().Get<A>();
  }
  size_t next = 0;
  for (auto _ : state) {
    const Entity& entity = entities[next++ & 1023];
    entity.Get<B>().V = 2.0f;
    entity.Del<B>();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AddRemoveMany);

void GetExisting(benchmark::State& state) {
  World world;
  std::vector<Entity> entities;
  for (int i = 0; i < 1024; ++i) {
    entities.push_back(world.NewEntity());
    entities.back().Get<A>().V = static_cast<float>(i);
  }
  size_t next = 0;
  for (auto _ : state) {
    Entity& entity = entities[next++ & 1023];
    benchmark::DoNotOptimize(entity.Get<A>().V += 1.0f);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GetExisting);

// N entities with A, B and C; every other one also has D (for the exclusion filter).
std::unique_ptr<World> Populate(int count) {
  auto world = std::make_unique<World>(WorldConfig{.Entities = count, .PoolSlots = count, .FilterEntities = count});
  for (int i = 0; i < count; ++i) {
    Entity entity = world->NewEntity();
    entity.Get<A>().V = 1.0f;
    entity.Get<B>().V = 2.0f;
    entity.Get<C>().V = 3.0f;
    if (i % 2 == 0) entity.Get<D>();
  }
  return world;
}

void Iterate1(benchmark::State& state) {
  auto world = Populate(static_cast<int>(state.range(0)));
  auto& filter = world->GetFilter<Inc<A>>();
  for (auto _ : state) {
    for (int i : filter.Iterate()) filter.Get1(i).V += 1.0f;
  }
  state.SetItemsProcessed(state.iterations() * filter.Count());
}
BENCHMARK(Iterate1)->Arg(10'000)->Arg(1'000'000);

void Iterate2(benchmark::State& state) {
  auto world = Populate(static_cast<int>(state.range(0)));
  auto& filter = world->GetFilter<Inc<A, B>>();
  for (auto _ : state) {
    for (int i : filter.Iterate()) filter.Get1(i).V += filter.Get2(i).V;
  }
  state.SetItemsProcessed(state.iterations() * filter.Count());
}
BENCHMARK(Iterate2)->Arg(10'000)->Arg(1'000'000);

void Iterate3(benchmark::State& state) {
  auto world = Populate(static_cast<int>(state.range(0)));
  auto& filter = world->GetFilter<Inc<A, B, C>>();
  for (auto _ : state) {
    for (int i : filter.Iterate()) filter.Get1(i).V += filter.Get2(i).V * filter.Get3(i).V;
  }
  state.SetItemsProcessed(state.iterations() * filter.Count());
}
BENCHMARK(Iterate3)->Arg(10'000)->Arg(1'000'000);

void IterateExclusion(benchmark::State& state) {
  auto world = Populate(static_cast<int>(state.range(0)));
  auto& filter = world->GetFilter<Inc<A, B>, Exc<D>>();
  for (auto _ : state) {
    for (int i : filter.Iterate()) filter.Get1(i).V += filter.Get2(i).V;
  }
  state.SetItemsProcessed(state.iterations() * filter.Count());
}
BENCHMARK(IterateExclusion)->Arg(10'000)->Arg(1'000'000);

// Three kinds of small systems, ten of each.
class MoveSystem final : public IRunSystem {
 public:
  void Run() override {
    for (int i : _filter->Iterate()) _filter->Get1(i).V += _filter->Get2(i).V;
  }

 private:
  InjectFilter<Inc<A, B>> _filter{this, "_filter"};
};

class DecaySystem final : public IRunSystem {
 public:
  void Run() override {
    for (int i : _filter->Iterate()) _filter->Get1(i).V = _filter->Get1(i).V * 0.99f + 0.01f;
  }

 private:
  InjectFilter<Inc<C>, Exc<D>> _filter{this, "_filter"};
};

class MixSystem final : public IRunSystem {
 public:
  void Run() override {
    for (int i : _filter->Iterate()) _filter->Get2(i).V = _filter->Get1(i).V - _filter->Get3(i).V;
  }

 private:
  InjectFilter<Inc<A, B, C>> _filter{this, "_filter"};
};

void Frame30Systems(benchmark::State& state) {
  constexpr int Entities = 5000;
  auto world = Populate(Entities);
  SystemGroup root(*world);
  for (int k = 0; k < 10; ++k) {
    root.Add<MoveSystem>();
    root.Add<DecaySystem>();
    root.Add<MixSystem>();
  }
  root.Init();
  for (auto _ : state) root.Run();
  root.Destroy();
  state.SetItemsProcessed(state.iterations() * Entities);
}
BENCHMARK(Frame30Systems)->Unit(benchmark::kMicrosecond);

}  // namespace
