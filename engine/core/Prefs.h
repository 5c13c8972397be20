// The game's one store: the program opens it in its data folder at start-up,
// and game code reaches it through Prefs::Store(). Main thread only.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/PrefsStore.h"

namespace Engine::Prefs {

inline constexpr const char* FileName = "prefs.db";

// Opens (or makes) "prefs.db" in `dataDir` and makes it the game's store,
// flushing and closing any store opened before.
PrefsStore& OpenDefault(const std::filesystem::path& dataDir);

// Makes `store` the game's store (tests hand in their own).
void Install(std::unique_ptr<PrefsStore> store);

// The game's store. Used before OpenDefault or Install it is an in-memory
// store, with a warning logged once, so nothing crashes but nothing is kept.
PrefsStore& Store();

// Flushes and closes the game's store (at program exit).
void Close();

}  // namespace Engine::Prefs
