/*
 * Carries a load from its address to a checked prefab. Load queues an operation and wakes the
 * worker; Work takes operations out in order, and Run finds the file, reads the prefab and applies
 * the post-load steps, ending in Succeed or Fail unless the load was released on the way. _mutex
 * guards the queue, the steps and the flags, and is let go before Run, which locks it again
 * itself. Shutdown stops the worker before it fails what was still queued.
 */
#include "engine/content/AssetLoader.h"

#include <algorithm>

#include "engine/content/ContentFiles.h"
#include "engine/content/ProjectFiles.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// How the handle's progress is shared out: reading and checking the file, then
// the post-load steps.
constexpr float Located = 0.1f;
// The remaining 0.4 is split evenly over the steps: two steps end at 0.8 and 1.0.
constexpr float Read = 0.6f;

void SetProgress(Detail::AssetLoadOperation& op, float value) {
  // Progress only moves forward, whatever a step reports.
  float now = op.Progress.load();
  // A failed exchange reloads now, so the loop ends once the value is stored or is no longer
  // ahead: 0.5 after 0.6 writes nothing.
  while (value > now && !op.Progress.compare_exchange_weak(now, value)) {
  }
}
}  // namespace

AssetLoader::AssetLoader(std::shared_ptr<const ContentRoot> content, AssetCache& cache)
    : _content(std::move(content)), _cache(cache) {}

AssetLoader::~AssetLoader() { Shutdown(); }

AssetHandle AssetLoader::Load(const std::string& address) {
  std::unique_lock lock(_mutex);
  auto op = std::make_shared<Detail::AssetLoadOperation>(address, _waitForCompletion);
  if (_stopping) {
    lock.unlock();
    Log::Error("AssetLoader: cannot load \"" + address + "\": the loader is shut down");
    op->Fail("the asset loader is shut down");
    return AssetHandle(op);
  }
#if RM_SINGLE_THREADED
  // A build without threads (the browser page) loads in the caller's frame.
  lock.unlock();
  // Run locks _mutex to copy the steps, so it must be free here.
  Run(*op);
  return AssetHandle(op);
#endif
  // Started on first use, so programs that never load by address have no extra thread.
  if (!_worker.joinable()) _worker = std::thread([this] { Work(); });
  _queue.push_back(op);
  lock.unlock();
  _wake.notify_one();
  return AssetHandle(op);
}

void AssetLoader::AddPostLoadStep(PostLoadStep step) {
  std::lock_guard lock(_mutex);
  _steps.push_back(std::move(step));
}

void AssetLoader::SetWaitForCompletion(bool wait) {
  std::lock_guard lock(_mutex);
  _waitForCompletion = wait;
}

void AssetLoader::Shutdown() {
  std::deque<std::shared_ptr<Detail::AssetLoadOperation>> left;
  {
    std::lock_guard lock(_mutex);
    if (_stopped) return;
    _stopping = true;
    left.swap(_queue);
  }
  _wake.notify_all();
  // Joined without the lock, since the load under way may still need it to copy the steps. A
  // post-load step must not call this, as the worker would join itself.
  if (_worker.joinable()) _worker.join();
  // Failing them wakes whoever waits on their handles.
  for (const auto& op : left) op->Fail("the asset loader was shut down before the load started");
  std::lock_guard lock(_mutex);
  _stopped = true;
}

void AssetLoader::Work() {
  while (true) {
    std::shared_ptr<Detail::AssetLoadOperation> op;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
      if (_stopping) return;
      op = std::move(_queue.front());
      _queue.pop_front();
    }
    if (op->Released.load()) continue;
    Run(*op);
  }
}

std::optional<std::string> AssetLoader::FileOf(const std::string& address, std::string& why) {
  // Read once and kept, so later changes to the file are not seen.
  if (!_addresses) {
    ContentErrors errors;
    _addresses = ReadAddressTable(*_content, errors);
    LogContentErrors(errors);
  }
  if (auto it = _addresses->find(address); it != _addresses->end()) return it->second;
  std::string notInside;
  if (const auto path = _content->Locate(address, &notInside)) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(*path, ec)) return address;
  }
  why = "unknown address \"" + address + "\": it is not in " + ProjectFiles::AddressesFile +
        " and no content file has that path";
  return std::nullopt;
}

void AssetLoader::Run(Detail::AssetLoadOperation& op) {
  auto fail = [&](const std::string& reason) {
    Log::Error("AssetLoader: cannot load \"" + op.Address + "\": " + reason);
    op.Fail(reason);
  };
  std::string why;
  const std::optional<std::string> file = FileOf(op.Address, why);
  if (!file) return fail(why);
  if (KindOf(*file) != ContentKind::Prefab) {
    return fail(*file + " is not a prefab or level file (those live in prefabs/ and levels/)");
  }
  SetProgress(op, Located);

  ContentErrors errors;
  std::shared_ptr<Prefab> prefab = ReadPrefabFile(*_content, *file, errors, _cache);
  if (prefab == nullptr) {
    LogContentErrors(errors);
    std::string reason = *file + " has " + std::to_string(errors.size()) + (errors.size() == 1 ? " error" : " errors");
    if (!errors.empty()) reason += ", the first: " + errors.front().ToString();
    return fail(reason);
  }
  SetProgress(op, Read);

  std::vector<PostLoadStep> steps;
  {
    std::lock_guard lock(_mutex);
    // A copy, so the steps run without the lock and may add steps for later loads.
    steps = _steps;
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    if (op.Released.load()) return;
    // With two steps the share is 0.2 and the second starts at 0.8; its report of 0.5 gives 0.9.
    const float share = (1.0f - Read) / static_cast<float>(steps.size());
    const float start = Read + share * static_cast<float>(i);
    LoadedAsset loaded(op.Address, *file, _content, prefab, [&op, start, share](float fraction) {
      SetProgress(op, start + share * std::clamp(fraction, 0.0f, 1.0f));
    });
    // An exception that left the worker's thread would end the program, so it becomes a failure of
    // this load.
    try {
      steps[i](loaded);
    } catch (const std::exception& e) {
      loaded.Fail(e.what());
    }
    if (loaded.HasFailed()) return fail("a post-load step failed: " + loaded.Failure());
    SetProgress(op, start + share);
  }
  op.Succeed(std::move(prefab));
}

}  // namespace Engine
