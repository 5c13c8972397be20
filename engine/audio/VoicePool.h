// Which of a fixed set of voices a new sound plays on: a free one if any, else
// the one that has played longest (its end is the least missed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class VoicePool {
 public:
  explicit VoicePool(int voices)
      : _startedAt(static_cast<size_t>(voices), 0), _busy(static_cast<size_t>(voices), false) {}

  int Size() const { return static_cast<int>(_busy.size()); }
  // The voice for a new sound, marked busy from now on; -1 for a pool of none.
  int Take();
  // The voice has finished (or was stopped).
  void Release(int voice);
  bool Busy(int voice) const { return _busy.at(static_cast<size_t>(voice)); }
  int BusyCount() const;

 private:
  uint64_t _clock = 0;  // counts takes: a later take has a larger stamp
  std::vector<uint64_t> _startedAt;
  std::vector<bool> _busy;
};

}  // namespace Engine
