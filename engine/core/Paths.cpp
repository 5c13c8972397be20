/*
 * Keeps one process-wide override path behind a mutex and turns it, or the platform default when
 * it is empty, into a folder that exists on disk.
 */
#include "engine/core/Paths.h"

#include <mutex>

namespace Engine::Paths {

namespace {

std::mutex& OverrideMutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path& Override() {
  static std::filesystem::path dir;
  return dir;
}

}  // namespace

void SetDataDir(const std::filesystem::path& dir) {
  std::lock_guard lock(OverrideMutex());
  Override() = dir;
}

std::optional<std::filesystem::path> DataDir(std::string* error) {
  std::filesystem::path dir;
  {
    // The path is copied out under the lock, so the file calls below run without holding it.
    std::lock_guard lock(OverrideMutex());
    dir = Override();
  }
  if (dir.empty()) dir = DefaultDataDir();

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!ec && std::filesystem::is_directory(dir, ec)) return dir;
  // A separate code keeps `ec` intact for the message at the end.
  std::error_code ignored;
  if (std::filesystem::exists(dir, ignored) && !std::filesystem::is_directory(dir, ignored)) {
    if (error != nullptr) *error = "the data folder " + dir.string() + " is a file, not a folder";
    return std::nullopt;
  }
  if (error != nullptr) {
    *error = "cannot make the data folder " + dir.string() + ": " + (ec ? ec.message() : "it is not a folder");
  }
  return std::nullopt;
}

}  // namespace Engine::Paths
