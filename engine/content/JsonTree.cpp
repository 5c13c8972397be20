#include "engine/content/JsonTree.h"

#include "engine/content/ContentJson.h"

namespace Engine::JsonTree {
namespace {

Value Convert(const ContentJson::Json& json) {
  Value out;
  if (json.is_boolean()) {
    out.Data = json.get<bool>();
  } else if (json.is_number()) {
    out.Data = json.get<double>();
  } else if (json.is_string()) {
    out.Data = json.get<std::string>();
  } else if (json.is_array()) {
    auto array = std::make_shared<Array>();
    array->reserve(json.size());
    for (const auto& item : json) array->push_back(Convert(item));
    out.Data = std::move(array);
  } else if (json.is_object()) {
    auto object = std::make_shared<Object>();
    for (const auto& [key, item] : json.items()) object->emplace_back(key, Convert(item));
    out.Data = std::move(object);
  }
  return out;
}

}  // namespace

const Array* Value::AsArray() const {
  auto* p = std::get_if<std::shared_ptr<Array>>(&Data);
  return p != nullptr ? p->get() : nullptr;
}

const Object* Value::AsObject() const {
  auto* p = std::get_if<std::shared_ptr<Object>>(&Data);
  return p != nullptr ? p->get() : nullptr;
}

const Value* Value::Find(std::string_view key) const {
  const Object* o = AsObject();
  if (o == nullptr) return nullptr;
  for (const auto& [k, v] : *o) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::string Value::Describe() const {
  if (IsNull()) return "null";
  if (const bool* b = Bool()) return *b ? "true" : "false";
  if (Number() != nullptr) return "a number";
  if (const std::string* s = String()) return "the string \"" + *s + "\"";
  if (const Array* a = AsArray()) return "an array of " + std::to_string(a->size());
  return "an object";
}

bool Parse(std::string_view text, const std::string& file, Value& out, ContentErrors& errors) {
  std::optional<ContentJson::Json> json = ContentJson::Parse(text, file, errors);
  if (!json) return false;
  out = Convert(*json);
  return true;
}

std::string Join(const std::string& pointer, std::string_view key) { return ContentJson::Join(pointer, key); }

std::string Join(const std::string& pointer, size_t index) { return ContentJson::Join(pointer, index); }

}  // namespace Engine::JsonTree
