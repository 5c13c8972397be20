/*
 * Both entry points resolve the folder the same way and refuse one that is not a directory. From
 * there one installs the content root and scene loading for a game run, while the other only
 * validates and prints to the given stream.
 */
#include "engine/app/ContentSetup.h"

#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoading.h"
#include "engine/content/Validation.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

std::filesystem::path ChooseFolder(const std::optional<std::filesystem::path>& given) {
  return given ? *given : ContentRoot::DefaultFolder();
}

}  // namespace

bool InstallContent(SceneManager& scenes, const std::optional<std::filesystem::path>& given) {
  std::filesystem::path folder = ChooseFolder(given);
  std::error_code ec;
  // The error_code overload does not throw: a missing path, a plain file and an unreadable one all
  // come out as false.
  if (!std::filesystem::is_directory(folder, ec)) {
    Log::Error("Content: no content folder at " + folder.string());
    return false;
  }
  // ProgramContent gets no path as an argument, so the folder is set before it is called.
  SetContentFolder(folder);
  auto root = ProgramContent();
  // A broken project table is reported, and the game goes on with the built-in one.
  LogContentErrors(root->ProjectErrors());
  InstallSceneLoading(scenes, root);
  Log::Info("Content: " + folder.string());
  return true;
}

int ValidateContentAndReport(const std::optional<std::filesystem::path>& given, std::ostream& out) {
  std::filesystem::path folder = ChooseFolder(given);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    out << "validate: no content folder at " << folder.string() << "\n";
    return 1;
  }
  // Problems go to `out` rather than the log, and one is enough for exit code 1.
  ContentErrors errors = ValidateContent(folder);
  for (const auto& error : errors) out << error.ToString() << "\n";
  if (errors.empty()) {
    out << "validate: " << folder.string() << ": no problems\n";
    return 0;
  }
  out << "validate: " << errors.size() << (errors.size() == 1 ? " problem" : " problems") << " in " << folder.string()
      << "\n";
  return 1;
}

}  // namespace Engine
