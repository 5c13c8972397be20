// Keeps a bad file for a later look instead of deleting it: it is renamed
// beside itself under a name that no earlier copy has.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Engine::Files {

// Renames `file` to "<file>.<label>-<yyyymmdd-hhmmss>" (with "-2", "-3", ...
// when that is taken) and each existing "<file><suffix>" for the companion
// suffixes to the new name plus the suffix. Companions move first, so a file
// is never left without them. Returns the new path of `file`, or nothing with
// the reason in `error`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view label,
                                               std::span<const std::string_view> companions, std::string& error);

}  // namespace Engine::Files
