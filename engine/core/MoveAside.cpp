/*
 * Renames a file and its companions to an unused name made from a label and the local time. It
 * first settles on a name that is free for the whole group, then moves the companions and last the
 * file itself, stopping at the first rename that fails.
 */
#include "engine/core/MoveAside.h"

#include <chrono>
#include <ctime>

namespace Engine::Files {

namespace {

// "20240501-123456" in local time.
std::string FileTimestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Adds to the full name, so "a.db" with "-x" gives "a.db-x".
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  return std::filesystem::path(file.string() + std::string(suffix));
}

}  // namespace

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view label,
                                               std::span<const std::string_view> companions, std::string& error) {
  std::string base = file.string() + "." + std::string(label) + "-" + FileTimestamp();
  std::filesystem::path target = base;
  std::error_code ec;
  // The plain name is tried first, then "-2", "-3" and so on. One existing companion name is
  // enough to reject a candidate, because rename would silently replace that file.
  for (int n = 2;; ++n) {
    bool taken = std::filesystem::exists(target, ec);
    for (auto suffix : companions) taken = taken || std::filesystem::exists(WithSuffix(target, suffix), ec);
    if (!taken) break;
    target = base + "-" + std::to_string(n);
  }
  for (auto suffix : companions) {
    auto from = WithSuffix(file, suffix);
    // Companions are optional; one that does not exist is skipped without an error.
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::rename(from, WithSuffix(target, suffix), ec);
    if (ec) {
      error = "cannot move " + from.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = "cannot move " + file.string() + ": " + ec.message();
    return std::nullopt;
  }
  return target;
}

}  // namespace Engine::Files
