// A plain JSON tree for layers above content that read formats of their own
// (animation clips and controllers): parsed by the content layer's reader, with
// its caps, duplicate-key check and error messages, and free of the JSON library.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/content/ContentError.h"

namespace Engine::JsonTree {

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
  // "a number", "the string \"x\"", "an array of 3", ...
  std::string Describe() const;
};

// False, with the problems added to `errors` under `file`, on malformed text,
// duplicate keys or the content caps (size, nesting).
bool Parse(std::string_view text, const std::string& file, Value& out, ContentErrors& errors);

// JSON pointers (RFC 6901).
std::string Join(const std::string& pointer, std::string_view key);
std::string Join(const std::string& pointer, size_t index);

}  // namespace Engine::JsonTree
