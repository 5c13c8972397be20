// A small JSON reader for animation files (clips and controllers), so the
// animation layer reads its own format without reaching for the content
// layer's JSON library. Errors carry a JSON pointer, like every content error.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine::AnimJson {

struct Value;
using Array = std::vector<Value>;
using Object = std::vector<std::pair<std::string, Value>>;  // file order

struct Value {
  std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>> Data;

  bool IsNull() const { return Data.index() == 0; }
  const bool* Bool() const { return std::get_if<bool>(&Data); }
  const double* Number() const { return std::get_if<double>(&Data); }
  const std::string* String() const { return std::get_if<std::string>(&Data); }
  const Array* AsArray() const;
  const Object* AsObject() const;
  // Null when this is not an object or has no such key.
  const Value* Find(std::string_view key) const;
  // "a number", "a string \"x\"", "an array of 3", ...
  std::string Describe() const;
};

// False with `error` set (offset and reason) on malformed text or nesting past 64.
bool Parse(std::string_view text, Value& out, std::string& error);

std::string Join(const std::string& pointer, std::string_view key);
std::string Join(const std::string& pointer, size_t index);

}  // namespace Engine::AnimJson
