// Reads designer tables typed as one line of numbers: pieces split at every
// white-space character, "," as the decimal separator and "." grouping digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Modules::Utils::Data {

// The pieces of `text` split at each single white-space character (two in a
// row give an empty piece).
std::vector<std::string> SplitAtWhiteSpace(std::string_view text);

// One number: optional sign, digits that "." may group, an optional ","
// fraction and an optional exponent. Null when the piece is not one.
std::optional<float> ParseNumber(std::string_view piece);

// Every piece parsed, in order; null at the first piece that is not a number,
// with an error logged that names it and `what`.
std::optional<std::vector<float>> ParseNumbers(std::string_view text, std::string_view what);

}  // namespace Modules::Utils::Data
