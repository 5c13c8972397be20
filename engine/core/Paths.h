// Where the program keeps its data (store, logs, analytics events): the
// folder given with --data-dir, else the platform's own: the user's XDG data
// folder on the desktop, a folder kept in the browser's IndexedDB in the page.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine::Paths {

// Desktop: $XDG_DATA_HOME/rungmark when that variable holds an absolute path,
// else $HOME/.local/share/rungmark (the home from the user database when HOME
// is unset), else "rungmark-data" in the working folder.
// Browser: /rungmark, the folder the page restores from IndexedDB before start.
std::filesystem::path DefaultDataDir();

// Says that files in the data folder were written (the store committed, events
// were appended). The page copies the folder back to IndexedDB, coalescing
// calls that come while a copy is under way; the desktop has nothing to do.
void DataWritten();

// Overrides the data folder; an empty path goes back to the default.
void SetDataDir(const std::filesystem::path& dir);

// The data folder, made (with its parents) when missing. When it cannot be
// made, or is not a folder, returns nothing and says why in `error`.
std::optional<std::filesystem::path> DataDir(std::string* error = nullptr);

}  // namespace Engine::Paths
