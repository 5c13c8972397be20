/*
 * Decides which folder content paths resolve against and keeps one shared root for the program.
 * Constructing a root reads its layer table at once; Locate then maps relative names to paths
 * under the folder without checking that they exist. The shared root sits in a mutex-guarded slot,
 * filled on first request or by an explicit choice, and replacing it leaves earlier holders with
 * the root they have.
 */
#include "engine/content/ContentRoot.h"

#include <mutex>

#include "engine/content/ProjectFiles.h"

namespace Engine {

namespace fs = std::filesystem;

ContentRoot::ContentRoot(fs::path folder) : _folder(std::move(folder)) {
  _layers = ReadLayerTable(*this, _projectErrors);
}

fs::path ContentRoot::DefaultFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // The error_code overloads turn a failed probe into a move to the next candidate instead of an
  // exception.
  if (!ec && fs::is_directory(exe.parent_path() / "content", ec)) return exe.parent_path() / "content";
#ifdef RM_CONTENT_DIR
  if (fs::is_directory(RM_CONTENT_DIR, ec)) return RM_CONTENT_DIR;
#endif
  // This file sits at engine/content/ in the source tree, beside content/.
  const fs::path source = fs::path(__FILE__).parent_path().parent_path().parent_path() / "content";
  if (source.is_absolute() && fs::is_directory(source, ec)) return source;
  return "content";
}

std::optional<fs::path> ContentRoot::Locate(std::string_view relative, std::string* error) const {
  auto fail = [&](std::string why) -> std::optional<fs::path> {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
  };
  if (relative.empty()) return fail("an empty content path");
  const fs::path path(relative);
  if (path.is_absolute() || relative.front() == '/') {
    return fail("content paths are relative to the content folder, not absolute");
  }
  // Whole path parts are compared, so "a..b.json" passes, while "a/../b" is refused even though it
  // would stay inside.
  for (const fs::path& part : path) {
    if (part == "..") return fail("content paths stay inside the content folder (no \"..\")");
  }
  return _folder / path;
}

namespace {
std::mutex& ProgramMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<const ContentRoot>& ProgramSlot() {
  static std::shared_ptr<const ContentRoot> root;
  return root;
}
}  // namespace

std::shared_ptr<const ContentRoot> ProgramContent() {
  std::lock_guard lock(ProgramMutex());
  auto& slot = ProgramSlot();
  if (slot == nullptr) {
    slot = std::make_shared<const ContentRoot>(ContentRoot::DefaultFolder());
    LogContentErrors(slot->ProjectErrors());
  }
  return slot;
}

void SetContentFolder(const fs::path& folder) {
  // Built before locking, so reading the layer table does not hold up callers of ProgramContent.
  auto root = std::make_shared<const ContentRoot>(folder);
  std::lock_guard lock(ProgramMutex());
  ProgramSlot() = std::move(root);
}

}  // namespace Engine
