/*
 * Carries the outcome of a load from the thread that runs it to the handles that share it. The
 * loading side ends an operation once through Succeed or Fail, which wake anyone blocked in Wait.
 * Readers check for release first, then block if the operation was made with WaitOnRead, and only
 * then read.
 */
#include "engine/content/AssetHandle.h"

namespace Engine {

namespace Detail {

void AssetLoadOperation::Wait() {
  std::unique_lock lock(Mutex);
  Finished.wait(lock, [this] { return Status.load() != AssetLoadStatus::InProgress; });
}

void AssetLoadOperation::Succeed(std::shared_ptr<const Prefab> result) {
  {
    std::lock_guard lock(Mutex);
    if (Status.load() != AssetLoadStatus::InProgress) return;
    if (!Released.load()) Result = std::move(result);
    Progress.store(1.0f);
    // Stored last and under the mutex: a reader that sees Succeeded finds Progress at 1, and Wait
    // cannot miss the change between its test and its sleep.
    Status.store(AssetLoadStatus::Succeeded);
  }
  Finished.notify_all();
}

void AssetLoadOperation::Fail(std::string error) {
  {
    std::lock_guard lock(Mutex);
    if (Status.load() != AssetLoadStatus::InProgress) return;
    Error = std::move(error);
    Progress.store(1.0f);
    Status.store(AssetLoadStatus::Failed);
  }
  Finished.notify_all();
}

}  // namespace Detail

namespace {
const std::string& NoAddress() {
  // Address returns a reference, so the empty text must outlive the call.
  static const std::string none;
  return none;
}
}  // namespace

bool AssetHandle::IsValid() const { return _op != nullptr && !_op->Released.load(); }

AssetLoadStatus AssetHandle::Status() const {
  if (!IsValid()) return AssetLoadStatus::Failed;
  if (_op->WaitOnRead) _op->Wait();
  return _op->Status.load();
}

float AssetHandle::PercentComplete() const {
  if (!IsValid()) return 1.0f;
  if (_op->WaitOnRead) _op->Wait();
  return _op->Progress.load();
}

std::shared_ptr<const Prefab> AssetHandle::Result() const {
  if (!IsValid()) return nullptr;
  if (_op->WaitOnRead) _op->Wait();
  std::lock_guard lock(_op->Mutex);
  return _op->Result;
}

std::string AssetHandle::Error() const {
  if (_op == nullptr) return "the handle belongs to no load";
  if (_op->Released.load()) return "the load of \"" + _op->Address + "\" was released";
  if (_op->WaitOnRead) _op->Wait();
  std::lock_guard lock(_op->Mutex);
  return _op->Error;
}

const std::string& AssetHandle::Address() const { return _op == nullptr ? NoAddress() : _op->Address; }

void AssetHandle::WaitForCompletion() const {
  if (IsValid()) _op->Wait();
}

void AssetHandle::Release() {
  if (_op == nullptr) return;
  {
    // Succeed tests Released under the same mutex, so whichever comes first, no result is kept
    // afterwards.
    std::lock_guard lock(_op->Mutex);
    _op->Released.store(true);
    _op->Result.reset();
  }
}

}  // namespace Engine
