// The browser's run of the comparison scenario: prints its results as JSON for
// tests/engine/nav/web/compare.mjs.
#include <cstdio>

#include "../NavScenario.h"

int main() {
  const Engine::NavScenario::Results results = Engine::NavScenario::Run();
  std::printf("%s\n", Engine::NavScenario::ToJson(results).c_str());
  return results.Polygons > 0 && !results.Final.empty() ? 0 : 1;
}
