// Strings written into JSON by hand (reports, the events file): quoted, with
// quotes, backslashes and control bytes escaped so that any text stays one valid
// JSON string on one line.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Appends `text` to `out` as a quoted JSON string.
void AppendJsonString(std::string& out, std::string_view text);

inline std::string JsonQuoted(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

}  // namespace Engine
