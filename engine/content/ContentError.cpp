/*
 * Puts the place and message of a content error into one line of text, for the log and for
 * callers.
 */
#include "engine/content/ContentError.h"

#include "engine/core/Log.h"

namespace Engine {

std::string ContentError::ToString() const {
  std::string out = File;
  if (!Pointer.empty()) out += ":" + Pointer;
  out += ": " + Message;
  return out;
}

void LogContentErrors(const ContentErrors& errors) {
  for (const ContentError& e : errors) Log::Error("Content: " + e.ToString());
}

}  // namespace Engine
