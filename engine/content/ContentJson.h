// Reading content JSON with the caps applied, and the small helpers every reader
// uses for pointers and messages. Internal to the content layer: no other layer
// sees the JSON library.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ContentError.h"

namespace Engine {

class ContentRoot;
class LayerTable;

namespace ContentJson {

// Keeps the keys in file order, so errors come in the order a reader sees them.
using Json = nlohmann::ordered_json;

// Null (with errors added) when the file is missing, too large, malformed,
// too deeply nested or has a key twice in one object.
std::optional<Json> ReadFile(const ContentRoot& root, const std::string& file, ContentErrors& errors);
std::optional<Json> Parse(std::string_view text, const std::string& file, ContentErrors& errors);
// The same checks, in one pass that hands every value to `sink` as it is read (for
// readers that build trees of their own); false, with errors, where Parse is null.
bool ParseInto(std::string_view text, const std::string& file, nlohmann::json_sax<Json>& sink, ContentErrors& errors);

// RFC 6901: "~" becomes "~0" and "/" becomes "~1".
std::string Join(std::string_view pointer, std::string_view key);
std::string Join(std::string_view pointer, std::size_t index);

// How a value reads in a message: "a string \"fast\"", "an array of 2", "null".
std::string Describe(const Json& value);
std::string Quote(std::string_view text);

// An error for each key of `object` that is not in `allowed`.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& file,
               const std::string& pointer, ContentErrors& errors);
// An error unless `value` is a JSON object; true when it is.
bool ExpectObject(const Json& value, const std::string& file, const std::string& pointer, ContentErrors& errors);

// A layer written as a number 0..31 or a name from the table; null (with an error
// at `pointer`) for anything else.
std::optional<int> ReadLayer(const Json& value, const LayerTable& layers, const std::string& file,
                             const std::string& pointer, ContentErrors& errors);

}  // namespace ContentJson
}  // namespace Engine
