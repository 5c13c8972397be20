// The page's data folder: an in-memory folder that the page fills from the
// browser's IndexedDB before the game starts (web/shell/pre.js), and copies
// back after every write, so a reload finds the same store and events.
#include <emscripten.h>

#include "engine/core/Paths.h"

namespace Engine::Paths {

std::filesystem::path DefaultDataDir() { return "/rungmark"; }

void DataWritten() {
  // The copy is asynchronous; the page coalesces writes that come while it runs.
  EM_ASM({
    if (Module["rmPersistData"]) Module["rmPersistData"]();
  });
}

}  // namespace Engine::Paths
