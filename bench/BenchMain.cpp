// The main of every benchmark program: Google Benchmark's own, except that a
// benchmark which could not run (an error it reported) fails the program, so a
// broken benchmark cannot pass `make bench` unnoticed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class FailingReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) failed.push_back(run.benchmark_name() + ": " + run.error_message);
    ConsoleReporter::ReportRuns(runs);
  }
  std::vector<std::string> failed;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  FailingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const std::string& f : reporter.failed) std::fprintf(stderr, "benchmark failed: %s\n", f.c_str());
  return reporter.failed.empty() ? 0 : 1;
}
