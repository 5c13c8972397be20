/*
 * Turns a typed line into floats in two stages: the text is cut at white space, then each piece is
 * respelled in the plain form that from_chars reads and converted. One bad piece fails the whole
 * line, so callers do not get a partial table.
 */
#include "game/utils/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace Modules::Utils::Data {

namespace {

// The cast is needed because isspace is undefined for negative char values.
bool IsWhiteSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string> SplitAtWhiteSpace(std::string_view text) {
  std::vector<std::string> pieces;
  std::string current;
  for (char c : text) {
    if (IsWhiteSpace(c)) {
      pieces.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  // Added even when empty, so empty text gives one empty piece and a trailing space gives one
  // more.
  pieces.push_back(current);
  return pieces;
}

// "-1.234,5e2" is respelled as "-1234.5e2" and gives -123450. Since "." only groups digits, "1.5"
// reads as 15.
std::optional<float> ParseNumber(std::string_view piece) {
  size_t i = 0;
  const size_t n = piece.size();
  while (i < n && IsWhiteSpace(piece[i])) ++i;
  size_t end = n;
  while (end > i && IsWhiteSpace(piece[end - 1])) --end;

  // Rebuild the number in the plain spelling that from_chars reads.
  std::string plain;
  if (i < end && (piece[i] == '+' || piece[i] == '-')) plain.push_back(piece[i++]);
  // Counts whole and fraction digits together, so ",5" is accepted as 0.5 while a lone sign or
  // comma is refused.
  int digits = 0;
  for (; i < end; ++i) {
    if (IsDigit(piece[i])) {
      plain.push_back(piece[i]);
      ++digits;
    } else if (piece[i] == '.' && digits > 0) {
      continue;  // a digit-group separator, only within the whole part
    } else {
      break;
    }
  }
  if (i < end && piece[i] == ',') {
    plain.push_back('.');
    for (++i; i < end && IsDigit(piece[i]); ++i) {
      plain.push_back(piece[i]);
      ++digits;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < end && (piece[i] == 'e' || piece[i] == 'E')) {
    plain.push_back('e');
    ++i;
    if (i < end && (piece[i] == '+' || piece[i] == '-')) plain.push_back(piece[i++]);
    int exponentDigits = 0;
    for (; i < end && IsDigit(piece[i]); ++i, ++exponentDigits) plain.push_back(piece[i]);
    if (exponentDigits == 0) return std::nullopt;
  }
  // Leftover characters refuse the piece, such as the second part of "1,2.3", where "." may not
  // follow the comma.
  if (i != end) return std::nullopt;
  // from_chars takes no leading '+' and, unlike strtod, ignores the locale.
  const char* first = plain.data();
  if (*first == '+') ++first;
  double value = 0.0;
  const auto result = std::from_chars(first, plain.data() + plain.size(), value);
  // The float check catches numbers that fit a double only: 1e39 parses but is infinite as a
  // float.
  if (result.ec != std::errc() || !std::isfinite(static_cast<float>(value))) return std::nullopt;
  return static_cast<float>(value);
}

std::optional<std::vector<float>> ParseNumbers(std::string_view text, std::string_view what) {
  std::vector<float> values;
  // Two spaces in a row make an empty piece, which is not a number and so fails the line.
  for (const std::string& piece : SplitAtWhiteSpace(text)) {
    const std::optional<float> value = ParseNumber(piece);
    if (!value) {
      Engine::Log::Error(std::string(what) + ": \"" + piece + "\" is not a number (in \"" + std::string(text) + "\")");
      return std::nullopt;
    }
    values.push_back(*value);
  }
  return values;
}

}  // namespace Modules::Utils::Data
