// The glue between the command line and the content folder: which folder the
// program reads, scene loading from it, and --validate.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

namespace Engine {

class SceneManager;

// Chooses the content folder (the one given, else the default one), reads its
// project files and installs scene loading. False, with the reason logged, when
// the folder cannot be used at all.
bool InstallContent(SceneManager& scenes, const std::optional<std::filesystem::path>& given);

// Checks every content file, prints each problem on its own line and returns the
// exit code: 0 when all is well, 1 otherwise.
int ValidateContentAndReport(const std::optional<std::filesystem::path>& given, std::ostream& out);

}  // namespace Engine
