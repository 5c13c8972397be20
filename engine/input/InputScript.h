// A scripted primary pointer: a small text file of pointer actions by frame, read by
// `--input FILE` in place of the device, and written by the recorder from live input.
//
// Format, one action a line; '#' starts a comment, blank lines are skipped:
//   screen <width> <height>        optional, before any action: the screen size in pixels
//   <frame> <x> <y> down|move|up   frame counted from 0; x, y in pixels, origin bottom-left
// Frames never go back; several actions on one frame apply in file order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class PointerAction { Down, Move, Up };

struct PointerEvent {
  int64_t Frame = 0;
  Vec2 Position{0.0f};
  PointerAction Action = PointerAction::Move;
  friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

struct InputScript {
  std::vector<PointerEvent> Events;  // in frame order
  int ScreenWidth = 0;               // 0 when the script leaves the size to the device
  int ScreenHeight = 0;

  // On bad text, nullopt and `error` says "<source>:<line>: what was expected".
  static std::optional<InputScript> Parse(std::string_view text, std::string_view sourceName, std::string& error);
  static std::optional<InputScript> Load(const std::filesystem::path& path, std::string& error);
  // The text that Parse reads back into the same script (positions round-trip exactly).
  std::string ToText() const;
};

std::string_view PointerActionName(PointerAction action);

}  // namespace Engine
