// A benchmark that cannot run, under the benchmarks' shared main: the program
// must exit non-zero (CTest expects it to fail).
#include <benchmark/benchmark.h>

namespace {

void CannotRun(benchmark::State& state) {
  state.SkipWithError("its input cannot be read");
  for (auto _ : state) {
  }
}
BENCHMARK(CannotRun);

void Runs(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
}
BENCHMARK(Runs)->Iterations(1);

}  // namespace
