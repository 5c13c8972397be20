// The desktop's data folder: the user's XDG data folder.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Paths.h"

namespace Engine::Paths {

namespace {

constexpr const char* kAppFolder = "rungmark";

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

// Files on the desktop are where the program wrote them; nothing to copy.
void DataWritten() {}

}  // namespace Engine::Paths
