/*
 * Turns JSON text into a tree of Value nodes and answers lookups on it. Parse gives a Builder to
 * the content reader, which calls it back as it meets values, keys and brackets; Put places a
 * value in the innermost open container, and _open grows at a start bracket and shrinks at its
 * end. The tree grows in a local root that moves to the caller once the whole text is accepted.
 * Lookups return pointers into the tree, null when the type does not fit.
 */
#include "engine/content/JsonTree.h"

#include "engine/content/ContentJson.h"

namespace Engine::JsonTree {
namespace {

// Builds the tree while the content reader checks the text, in one pass.
class Builder final : public nlohmann::json_sax<ContentJson::Json> {
 public:
  explicit Builder(Value& root) : _root(root) {}

  bool null() override { return Put(Value{}); }
  bool boolean(bool b) override { return Put(Value{b}); }
  bool number_integer(number_integer_t n) override { return Put(Value{static_cast<double>(n)}); }
  // A double holds integers exactly up to 2^53, so a larger one may be rounded: 9007199254740993
  // becomes 9007199254740992.
  bool number_unsigned(number_unsigned_t n) override { return Put(Value{static_cast<double>(n)}); }
  bool number_float(number_float_t n, const string_t&) override { return Put(Value{static_cast<double>(n)}); }
  bool string(string_t& s) override { return Put(Value{std::move(s)}); }
  bool binary(binary_t&) override { return false; }  // JSON text has none
  bool start_object(std::size_t) override {
    auto object = std::make_shared<Object>();
    // The raw pointer is taken before the shared_ptr moves into the tree. It stays valid when a
    // parent vector grows, since that moves the Value and not the heap container it owns.
    Object* inside = object.get();
    // Put comes before the push: the parent must still be on top of _open, or the object would be
    // added to itself.
    Put(Value{std::move(object)});
    _open.push_back({nullptr, inside});
    return true;
  }
  bool start_array(std::size_t) override {
    auto array = std::make_shared<Array>();
    // Most arrays of our files are short (a key's time and values): room for them
    // at once saves the growing steps.
    array->reserve(4);
    Array* inside = array.get();
    Put(Value{std::move(array)});
    _open.push_back({inside, nullptr});
    return true;
  }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    _key = std::move(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Open {
    Array* IsArray = nullptr;
    Object* IsObject = nullptr;
  };

  bool Put(Value v) {
    if (_open.empty()) {
      _root = std::move(v);
    } else if (Array* a = _open.back().IsArray) {
      a->push_back(std::move(v));
    } else {
      // The key is used up here, when a nested container starts, so one _key is enough at any
      // depth.
      _open.back().IsObject->emplace_back(std::move(_key), std::move(v));
    }
    return true;
  }
  bool Close() {
    _open.pop_back();
    return true;
  }

  Value& _root;
  std::vector<Open> _open;
  std::string _key;
};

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
  // A linear scan in file order, so the cost grows with the number of members.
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
  Value root;
  Builder builder(root);
  if (!ContentJson::ParseInto(text, file, builder, errors)) return false;
  out = std::move(root);
  return true;
}

std::string Join(const std::string& pointer, std::string_view key) { return ContentJson::Join(pointer, key); }

std::string Join(const std::string& pointer, size_t index) { return ContentJson::Join(pointer, index); }

}  // namespace Engine::JsonTree
