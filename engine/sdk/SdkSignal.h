// A list of callbacks that an SDK raises: subscribers get a token back and can
// leave again with it; raising calls a snapshot, so a callback may unsubscribe.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine::Sdk {

template <class... Args>
class SdkSignal {
 public:
  using Callback = std::function<void(Args...)>;

  uint64_t Add(Callback callback) {
    _entries.push_back({++_lastToken, std::move(callback)});
    return _lastToken;
  }
  void Remove(uint64_t token) {
    std::erase_if(_entries, [token](const Entry& e) { return e.Token == token; });
  }
  void Clear() { _entries.clear(); }
  size_t Count() const { return _entries.size(); }

  void Raise(Args... args) const {
    const std::vector<Entry> snapshot = _entries;
    for (const Entry& e : snapshot) e.Fn(args...);
  }

 private:
  struct Entry {
    uint64_t Token;
    Callback Fn;
  };
  std::vector<Entry> _entries;
  uint64_t _lastToken = 0;
};

}  // namespace Engine::Sdk
