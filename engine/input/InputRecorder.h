// Writes live pointer input in the input-script format, so a session played by hand
// can be replayed with --input for a demo or a bug report.
#pragma once

#include <filesystem>
#include <string>

#include "engine/input/InputScript.h"

namespace Engine {

class InputRecorder {
 public:
  // Called by Input for each applied action. Several moves in one frame keep only the
  // last, since only the position at the frame's end is ever read.
  void Record(int64_t frame, PointerAction action, Vec2 position);
  void SetScreen(int width, int height);

  const InputScript& Script() const { return _script; }
  // False with `error` set when the file cannot be written.
  bool Save(const std::filesystem::path& path, std::string& error) const;

 private:
  InputScript _script;
};

}  // namespace Engine
