// Where the program keeps its data (store, logs, analytics events): the
// folder given with --data-dir, else the user's XDG data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine::Paths {

// $XDG_DATA_HOME/rungmark when that variable holds an absolute path, else
// $HOME/.local/share/rungmark (the home from the user database when HOME is
// unset), else "rungmark-data" in the working folder.
std::filesystem::path DefaultDataDir();

// Overrides the data folder; an empty path goes back to the default.
void SetDataDir(const std::filesystem::path& dir);

// The data folder, made (with its parents) when missing. When it cannot be
// made, or is not a folder, returns nothing and says why in `error`.
std::optional<std::filesystem::path> DataDir(std::string* error = nullptr);

}  // namespace Engine::Paths
