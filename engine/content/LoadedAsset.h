// What a post-load step gets on the loader's worker thread: the freshly read
// prefab, to check it or attach data built from it (navigation meshes, say).
// Steps never touch the scene: it is not thread-safe.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/ContentRoot.h"
#include "engine/content/Prefab.h"

namespace Engine {

class LoadedAsset {
 public:
  LoadedAsset(std::string address, std::string file, std::shared_ptr<const ContentRoot> content,
              std::shared_ptr<Prefab> asset, std::function<void(float)> progress)
      : _address(std::move(address)),
        _file(std::move(file)),
        _content(std::move(content)),
        _asset(std::move(asset)),
        _progress(std::move(progress)) {}

  const std::string& Address() const { return _address; }
  const std::string& File() const { return _file; }
  const ContentRoot& Content() const { return *_content; }
  Prefab& Asset() { return *_asset; }
  const Prefab& Asset() const { return *_asset; }

  // Ends the load as failed with `reason`; the later steps do not run.
  void Fail(std::string reason) { _failure = std::move(reason); }
  bool HasFailed() const { return !_failure.empty(); }
  const std::string& Failure() const { return _failure; }
  // How far this step has come, 0 to 1, for the handle's progress.
  void ReportProgress(float fraction) const {
    if (_progress) _progress(fraction);
  }

 private:
  std::string _address;
  std::string _file;
  std::shared_ptr<const ContentRoot> _content;
  std::shared_ptr<Prefab> _asset;
  std::function<void(float)> _progress;
  std::string _failure;
};

using PostLoadStep = std::function<void(LoadedAsset&)>;

}  // namespace Engine
