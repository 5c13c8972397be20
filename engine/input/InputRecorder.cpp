/*
 * Collects pointer actions into an InputScript in memory and writes it out as text when Save is
 * called.
 */
#include "engine/input/InputRecorder.h"

#include <fstream>

namespace Engine {

void InputRecorder::Record(int64_t frame, PointerAction action, Vec2 position) {
  std::vector<PointerEvent>& events = _script.Events;
  // Only a move right after another move of the same frame is merged; a down or up between them
  // keeps both, so the order survives.
  if (action == PointerAction::Move && !events.empty() && events.back().Frame == frame &&
      events.back().Action == PointerAction::Move) {
    events.back().Position = position;
    return;
  }
  events.push_back(PointerEvent{frame, position, action});
}

void InputRecorder::SetScreen(int width, int height) {
  // The size is a header of the file: only the first one counts.
  if (!_script.Events.empty() || _script.ScreenWidth > 0) return;
  _script.ScreenWidth = width;
  _script.ScreenHeight = height;
}

bool InputRecorder::Save(const std::filesystem::path& path, std::string& error) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // Parse skips this first line because of its '#'.
  if (file) file << "# Recorded pointer input: <frame> <x> <y> down|move|up\n" << _script.ToText();
  if (!file) {
    error = path.string() + ": cannot write the input recording";
    return false;
  }
  return true;
}

}  // namespace Engine
