/*
 * Holds the game's store in one function-local static pointer: Install replaces it, Close empties
 * it, and Store fills it with an in-memory store when it is empty.
 */
#include "engine/core/Prefs.h"

#include "engine/core/Log.h"

namespace Engine::Prefs {

namespace {

std::unique_ptr<PrefsStore>& Current() {
  static std::unique_ptr<PrefsStore> store;
  return store;
}

}  // namespace

PrefsStore& OpenDefault(const std::filesystem::path& dataDir) {
  Install(PrefsStore::Open(dataDir / FileName));
  return *Current();
}

void Install(std::unique_ptr<PrefsStore> store) {
  // The old store flushes as it goes.
  Current() = std::move(store);
}

PrefsStore& Store() {
  auto& store = Current();
  if (!store) {
    Log::Warning(
        "<color=orange>PrefsStore:</color> the store was used before the program opened it; values are kept in "
        "memory only");
    store = PrefsStore::InMemory();
  }
  return *store;
}

// A later Store() finds the pointer empty, warns and makes a memory store.
void Close() { Current().reset(); }

}  // namespace Engine::Prefs
