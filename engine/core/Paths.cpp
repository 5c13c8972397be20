#include "engine/core/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace Engine::Paths {

namespace {

constexpr const char* kAppFolder = "rungmark";

std::mutex& OverrideMutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path& Override() {
  static std::filesystem::path dir;
  return dir;
}

std::filesystem::path HomeDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / kAppFolder;
  std::filesystem::path home = HomeDir();
  if (!home.empty()) return home / ".local" / "share" / kAppFolder;
  return "rungmark-data";
}

void SetDataDir(const std::filesystem::path& dir) {
  std::lock_guard lock(OverrideMutex());
  Override() = dir;
}

std::optional<std::filesystem::path> DataDir(std::string* error) {
  std::filesystem::path dir;
  {
    std::lock_guard lock(OverrideMutex());
    dir = Override();
  }
  if (dir.empty()) dir = DefaultDataDir();

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!ec && std::filesystem::is_directory(dir, ec)) return dir;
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
