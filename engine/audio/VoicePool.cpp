/*
 * Hands out voice numbers and takes them back, stamping each take from a counter so the oldest can
 * be found.
 */
#include "engine/audio/VoicePool.h"

namespace Engine {

int VoicePool::Take() {
  if (_busy.empty()) return -1;
  int pick = -1;
  for (size_t i = 0; i < _busy.size(); ++i) {
    if (!_busy[i]) {
      pick = static_cast<int>(i);
      break;
    }
  }
  // With all voices busy and stamps 5, 3 and 4, voice 1 is reused without a Release.
  if (pick < 0) {
    pick = 0;
    for (size_t i = 1; i < _busy.size(); ++i) {
      if (_startedAt[i] < _startedAt[static_cast<size_t>(pick)]) pick = static_cast<int>(i);
    }
  }
  _busy[static_cast<size_t>(pick)] = true;
  _startedAt[static_cast<size_t>(pick)] = ++_clock;
  return pick;
}

void VoicePool::Release(int voice) {
  if (voice >= 0 && voice < Size()) _busy[static_cast<size_t>(voice)] = false;
}

int VoicePool::BusyCount() const {
  int n = 0;
  for (bool b : _busy) n += b ? 1 : 0;
  return n;
}

}  // namespace Engine
