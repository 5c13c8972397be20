// Loads prefab-format assets (levels) by address on one worker thread of its own:
// Load() hands back a handle at once; the worker reads and checks the file, runs
// the post-load steps a higher layer added, and publishes the result to the
// handle. Only plain data is built there: instantiating the result is left to
// the main thread. A build without threads (RM_SINGLE_THREADED, the browser's)
// does the same work inside Load() instead.
//
// An address is a name from project/addresses.json ("Level_1" ->
// "levels/level_1.json") or, when it is not there, a content path.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/AssetHandle.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/LoadedAsset.h"
#include "engine/scene/AssetCache.h"

namespace Engine {

class AssetLoader {
 public:
  // Settings and prefabs the loaded files refer to go through `cache`.
  explicit AssetLoader(std::shared_ptr<const ContentRoot> content = ProgramContent(), AssetCache& cache = Assets());
  ~AssetLoader();  // Shutdown()
  AssetLoader(const AssetLoader&) = delete;
  AssetLoader& operator=(const AssetLoader&) = delete;

  AssetHandle Load(const std::string& address);

  // Runs on the worker after a file is read, in the order added, for every later load.
  void AddPostLoadStep(PostLoadStep step);

  // With this set, handles made afterwards answer only once their load is over,
  // so a headless run sees every load finish in the frame it first asks, the same
  // on every machine.
  void SetWaitForCompletion(bool wait);

  // Loads still queued fail; the one under way finishes first; the worker is joined.
  // Load() after this fails at once.
  void Shutdown();

  const ContentRoot& Content() const { return *_content; }

 private:
  void Work();
  void Run(Detail::AssetLoadOperation& op);
  std::optional<std::string> FileOf(const std::string& address, std::string& why);

  std::shared_ptr<const ContentRoot> _content;
  AssetCache& _cache;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::shared_ptr<Detail::AssetLoadOperation>> _queue;
  std::vector<PostLoadStep> _steps;
  std::thread _worker;
  bool _stopping = false;
  bool _stopped = false;
  bool _waitForCompletion = false;
  // Read by the worker on its first load.
  std::optional<std::map<std::string, std::string>> _addresses;
};

}  // namespace Engine
