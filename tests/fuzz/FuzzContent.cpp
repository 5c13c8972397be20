// libFuzzer target for one kind of content file. The build makes one program per
// kind, each with RM_FUZZ_FILE set to the content path its input is written to
// ("scenes/fuzz.json", "models/fuzz.obj", "project/layers.json", ...). The input
// lands in a copy of the shipped content, so it can use the real prefabs,
// settings and clips, and is read the way the game reads that path.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/ProjectFiles.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetCache.h"
#include "game/game_flow/GameTypes.h"

namespace {

namespace fs = std::filesystem;

class Silent final : public Engine::ILogSink {
 public:
  void Write(Engine::LogLevel, std::string_view) override {}
};

struct Setup {
  fs::path Content;
  std::string File = RM_FUZZ_FILE;

  Setup() {
    Engine::Log::ClearSinks();
    Engine::Log::AddSink(std::make_shared<Silent>());
    Engine::RegisterEngineTypes();
    Modules::RegisterGameTypes();
    Content = fs::temp_directory_path() / ("rungmark-fuzz-" + std::to_string(getpid()));
    fs::remove_all(Content);
    fs::copy(RM_SOURCE_CONTENT_DIR, Content, fs::copy_options::recursive);
    std::atexit([] { fs::remove_all(Get().Content); });
  }
  static Setup& Get() {
    static Setup setup;
    return setup;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup& setup = Setup::Get();
  {
    std::ofstream out(setup.Content / setup.File, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // A fresh root and cache each time: nothing read before hides this input.
  Engine::ContentErrors errors;
  const Engine::ContentRoot root(setup.Content);
  Engine::AssetCache cache;
  cache.SetLoader([&](const std::string& path) { return Engine::ReadAssetFile(root, path, errors, cache); });
  const std::string& file = setup.File;
  if (file == Engine::ProjectFiles::ScenesFile) {
    Engine::ReadSceneList(root, errors);
  } else if (file == Engine::ProjectFiles::AddressesFile) {
    Engine::ReadAddressTable(root, errors);
  } else if (file == Engine::ProjectFiles::LayersFile) {
    Engine::ReadLayerTable(root, errors);
  } else if (file.starts_with("scenes/")) {
    Engine::ReadSceneFile(root, file, errors, cache);
  } else {
    Engine::ReadAssetFile(root, file, errors, cache);
  }
  return 0;
}
