// Collapsing of repeated log lines.
#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"

namespace Engine {

RepeatCollapsingSink::RepeatCollapsingSink(std::shared_ptr<ILogSink> inner, std::function<double()> clock)
    : _inner(std::move(inner)), _clock(std::move(clock)) {
  if (!_clock) {
    // A steady clock, so changes to the system time neither stretch nor shorten the window.
    _clock = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  }
}

// Called with _mutex held. Resetting the count makes sure the same repeats are reported once.
void RepeatCollapsingSink::WriteHeld(Recent& recent) {
  if (recent.Held == 0) return;
  _inner->Write(recent.Level, recent.Message + " ... repeated " + std::to_string(recent.Held) + " times");
  recent.Held = 0;
}

void RepeatCollapsingSink::Write(LogLevel level, std::string_view message) {
  // Held through the inner writes as well, so the inner sink must not write back into this one.
  std::lock_guard lock(_mutex);
  const double now = _clock();
  auto it = std::find_if(_recent.begin(), _recent.end(),
                         [&](const Recent& r) { return r.Level == level && r.Message == message; });
  if (it == _recent.end()) {
    _inner->Write(level, message);
    // The entry that was added first goes, however recently it repeated; its count is written
    // before it is lost.
    if (_recent.size() == MaxRecent) {
      WriteHeld(_recent.front());
      _recent.pop_front();
    }
    _recent.push_back({level, std::string(message), now, 0});
    return;
  }
  // Measured from the last written line, not the last seen. The same line at 0.0, 0.5, 0.9 and 1.2
  // seconds is written, held, held, then written as "repeated 3 times".
  if (now - it->WrittenAt < Window) {
    ++it->Held;
    return;
  }
  if (it->Held > 0) {
    ++it->Held;  // this one too
    WriteHeld(*it);
  } else {
    _inner->Write(level, message);
  }
  it->WrittenAt = now;
}

void RepeatCollapsingSink::Flush() {
  std::lock_guard lock(_mutex);
  for (Recent& recent : _recent) WriteHeld(recent);
  _inner->Flush();
}

}  // namespace Engine
