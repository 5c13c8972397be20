// The handle of one asynchronous asset load: status, progress, the loaded prefab
// and the reason of a failure, readable from the main thread at any time while
// the loader's worker does the work. Copies share one load.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "engine/content/Prefab.h"

namespace Engine {

enum class AssetLoadStatus { InProgress, Succeeded, Failed };

namespace Detail {
// What the worker and the handles share.
struct AssetLoadOperation {
  explicit AssetLoadOperation(std::string address, bool waitOnRead)
      : Address(std::move(address)), WaitOnRead(waitOnRead) {}

  const std::string Address;
  const bool WaitOnRead;  // reads block until the load is over (deterministic runs)
  std::atomic<AssetLoadStatus> Status{AssetLoadStatus::InProgress};
  std::atomic<float> Progress{0.0f};
  std::atomic<bool> Released{false};
  std::mutex Mutex;
  std::condition_variable Finished;
  std::shared_ptr<const Prefab> Result;  // under Mutex
  std::string Error;                     // under Mutex

  void Wait();
  // Both are no-ops on a load that is already over.
  void Succeed(std::shared_ptr<const Prefab> result);
  void Fail(std::string error);
};
}  // namespace Detail

class AssetHandle {
 public:
  AssetHandle() = default;

  // Made by a loader and not released.
  bool IsValid() const;
  // A handle that is not valid reads as Failed.
  AssetLoadStatus Status() const;
  bool IsDone() const { return Status() != AssetLoadStatus::InProgress; }
  // 0 to 1; 1 once the load is over, whichever way it went.
  float PercentComplete() const;
  // The loaded prefab once Succeeded; null before, on failure and after release.
  std::shared_ptr<const Prefab> Result() const;
  std::string Error() const;
  const std::string& Address() const;

  // Blocks until the load is over.
  void WaitForCompletion() const;
  // Lets go of the load and its result (every copy of this handle reads as
  // released). Instances already made from the result stay in the scene.
  void Release();

 private:
  friend class AssetLoader;
  explicit AssetHandle(std::shared_ptr<Detail::AssetLoadOperation> operation) : _op(std::move(operation)) {}
  std::shared_ptr<Detail::AssetLoadOperation> _op;
};

}  // namespace Engine
