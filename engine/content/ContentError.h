// One problem found in a content file: which file, where in it (a JSON pointer,
// empty for the whole file) and what was expected there.
#pragma once

#include <string>
#include <vector>

namespace Engine {

struct ContentError {
  std::string File;     // relative to the content folder, with '/' separators
  std::string Pointer;  // e.g. "/objects/0/components/1/mass"; empty for the whole file
  std::string Message;

  // "scenes/game.json:/objects/0/components/1/mass: expected a number, got "fast""
  std::string ToString() const;
  friend bool operator==(const ContentError&, const ContentError&) = default;
};

using ContentErrors = std::vector<ContentError>;

// Logs each error on its own line.
void LogContentErrors(const ContentErrors& errors);

}  // namespace Engine
