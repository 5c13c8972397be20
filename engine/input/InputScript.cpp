/*
 * Reads and writes pointer input as lines of text. Load checks the file's size, reads it whole and
 * hands it to Parse, which strips comments, splits each line into words and either builds the
 * events in frame order or fails with the source name and line number. ToText writes the same
 * format back, so its output can be parsed again.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Engine {
namespace {

// Scripts are hand-written or recorded; anything this big is not one.
constexpr std::uintmax_t MaxScriptBytes = 64u * 1024u * 1024u;

// The words are views into the caller's text and hold only as long as it does.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <class T>
bool ParseNumber(std::string_view word, T& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  // The whole word must be used up, so "12px" fails instead of reading as 12.
  return ec == std::errc() && ptr == end;
}

// from_chars also accepts "inf" and "nan" for floats, which are no place on a screen.
bool ParseCoordinate(std::string_view word, float& out) { return ParseNumber(word, out) && std::isfinite(out); }

std::optional<PointerAction> ParseAction(std::string_view word) {
  if (word == "down") return PointerAction::Down;
  if (word == "move") return PointerAction::Move;
  if (word == "up") return PointerAction::Up;
  return std::nullopt;
}

std::string FormatFloat(float v) {
  char buffer[32];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

}  // namespace

std::string_view PointerActionName(PointerAction action) {
  switch (action) {
    case PointerAction::Down:
      return "down";
    case PointerAction::Move:
      return "move";
    case PointerAction::Up:
      return "up";
  }
  return "move";
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view sourceName, std::string& error) {
  InputScript script;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + what;
    return std::nullopt;
  };
  size_t pos = 0;
  // The last line needs no newline: end becomes text.size(), and pos then steps past it and ends
  // the loop. Empty text gives an empty script, not an error.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) continue;

    if (words[0] == "screen") {
      // A size change midway would alter how earlier positions are measured. Before the first
      // action, a repeated 'screen' line replaces the one above it.
      if (!script.Events.empty()) return fail("'screen' must come before the first action");
      if (words.size() != 3 || !ParseNumber(words[1], script.ScreenWidth) ||
          !ParseNumber(words[2], script.ScreenHeight) || script.ScreenWidth <= 0 || script.ScreenHeight <= 0) {
        return fail("expected 'screen <width> <height>' with two positive whole numbers");
      }
      continue;
    }
    if (words.size() != 4) return fail("expected '<frame> <x> <y> down|move|up'");
    PointerEvent event;
    if (!ParseNumber(words[0], event.Frame) || event.Frame < 0) {
      return fail("expected a frame number (0 or more), got '" + std::string(words[0]) + "'");
    }
    if (!ParseCoordinate(words[1], event.Position.x) || !ParseCoordinate(words[2], event.Position.y)) {
      return fail("expected x and y as numbers of pixels");
    }
    const std::optional<PointerAction> action = ParseAction(words[3]);
    if (!action) return fail("expected down, move or up, got '" + std::string(words[3]) + "'");
    event.Action = *action;
    // Equal frames are allowed, so a down and an up can share one. Going backwards is not, because
    // Input plays events with a cursor that stops at the first later frame.
    if (!script.Events.empty() && event.Frame < script.Events.back().Frame) {
      return fail("frame " + std::to_string(event.Frame) + " comes after frame " +
                  std::to_string(script.Events.back().Frame));
    }
    script.Events.push_back(event);
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = path.string() + ": cannot read the input script (" + ec.message() + ")";
    return std::nullopt;
  }
  // Checked before reading, so an oversized file is never pulled into memory.
  if (size > MaxScriptBytes) {
    error = path.string() + ": the input script is larger than " + std::to_string(MaxScriptBytes) + " bytes";
    return std::nullopt;
  }
  // Binary mode leaves line endings as they are; SplitWords treats the '\r' of a Windows line
  // ending as a blank.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path.string() + ": cannot open the input script";
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path.string(), error);
}

std::string InputScript::ToText() const {
  std::string out;
  // An unset size is left out, since Parse rejects a 'screen' line with zeros.
  if (ScreenWidth > 0 && ScreenHeight > 0) {
    out += "screen " + std::to_string(ScreenWidth) + " " + std::to_string(ScreenHeight) + "\n";
  }
  for (const PointerEvent& e : Events) {
    out += std::to_string(e.Frame) + " " + FormatFloat(e.Position.x) + " " + FormatFloat(e.Position.y) + " ";
    out += PointerActionName(e.Action);
    out += "\n";
  }
  return out;
}

}  // namespace Engine
