/*
 * Parses JSON text under the rules content files must keep, and words the errors about them.
 * ReadFile finds and loads a file, Parse builds a document from text and ParseInto feeds a
 * caller's own handler; both parse through CheckedParse. There each value or key goes to
 * CheckingPass, which follows the place in the document, and then to the receiver, and parsing
 * ends at the first broken rule. The remaining functions help readers of the parsed values: they
 * build JSON pointers, describe values and append errors to the caller's list.
 */
#include "engine/content/ContentJson.h"

#include <fstream>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "engine/content/ContentLimits.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/LayerTable.h"

namespace Engine::ContentJson {

namespace {

// A first pass over the text that only checks: nesting depth, repeated keys and
// syntax, with the pointer of the place that broke a rule. The library's own
// parser does not recurse, so nothing here can overflow the stack.
class CheckingPass final : public nlohmann::json_sax<Json> {
 public:
  explicit CheckingPass(std::string file) : _file(std::move(file)) {}

  // A plain value is only counted, so that an error inside an array can name its index.
  bool null() override { return Element(); }
  bool boolean(bool) override { return Element(); }
  bool number_integer(number_integer_t) override { return Element(); }
  bool number_unsigned(number_unsigned_t) override { return Element(); }
  bool number_float(number_float_t, const string_t&) override { return Element(); }
  bool string(string_t&) override { return Element(); }
  bool binary(binary_t&) override { return Element(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    Frame& top = _frames.back();
    if (!top.Keys.insert(key).second) {
      // Stored before Fail, which takes the pointer from it: in {"a":1,"b":2,"a":3} the error is
      // at /a, not /b.
      top.Key = key;
      Fail(PointerHere(), "the key " + Quote(key) + " appears twice in one object");
      return false;
    }
    top.Key = key;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    std::string what = ex.what();
    // The library's messages start with its own id in brackets; readers do not need it.
    if (const auto end = what.find("] "); !what.empty() && what[0] == '[' && end != std::string::npos) {
      // Text such as "[json.exception.parse_error.101] parse error" becomes "malformed JSON: parse
      // error".
      what = what.substr(end + 2);
    }
    Fail("", "malformed JSON: " + what);
    return false;
  }

  const std::optional<ContentError>& Error() const { return _error; }

 private:
  // One open object or array. Keys belongs to the frame, so the same key may appear in two
  // different objects.
  struct Frame {
    bool IsArray = false;
    std::size_t Count = 0;  // elements begun, for arrays
    std::string Key;        // the latest key, for objects
    std::unordered_set<std::string> Keys;
  };

  // Called as a value begins, so the index of the current array element is Count - 1.
  bool Element() {
    if (!_frames.empty() && _frames.back().IsArray) ++_frames.back().Count;
    return true;
  }
  bool Open(bool isArray) {
    // Counted in the parent before the new frame is pushed; the pointer of a refused container
    // then names that container.
    Element();
    // Tested before the push, so exactly MaxJsonDepth open levels are allowed and the next one is
    // refused.
    if (static_cast<int>(_frames.size()) >= ContentLimits::MaxJsonDepth) {
      Fail(PointerHere(), "nested deeper than " + std::to_string(ContentLimits::MaxJsonDepth) + " levels");
      return false;
    }
    _frames.push_back(Frame{isArray, 0, {}, {}});
    return true;
  }
  bool Close() {
    _frames.pop_back();
    return true;
  }
  // Follows the open frames from the outside in, giving for example /objects/1/mass. Count is at
  // least 1 in each array frame on the way, because a pointer is only asked for inside an element
  // already counted; otherwise Count - 1 would wrap.
  std::string PointerHere() const {
    std::string out;
    for (const Frame& f : _frames) out = f.IsArray ? Join(out, f.Count - 1) : Join(out, f.Key);
    return out;
  }
  void Fail(std::string pointer, std::string message) {
    if (!_error) _error = ContentError{_file, std::move(pointer), std::move(message)};
  }

  std::string _file;
  std::vector<Frame> _frames;
  std::optional<ContentError> _error;
};

// Hands each event to the checks first and to `Sink` (a tree builder) only when
// they pass, so a file is read once: checked and built in the same pass.
template <class Sink>
class CheckedSax {
 public:
  CheckedSax(CheckingPass& check, Sink& sink) : _check(check), _sink(sink) {}

  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  // In each pair && keeps a refused event from the sink. The check must also go first because the
  // sink may move the string away.
  bool null() { return _check.null() && _sink.null(); }
  bool boolean(bool b) { return _check.boolean(b) && _sink.boolean(b); }
  bool number_integer(number_integer_t n) { return _check.number_integer(n) && _sink.number_integer(n); }
  bool number_unsigned(number_unsigned_t n) { return _check.number_unsigned(n) && _sink.number_unsigned(n); }
  bool number_float(number_float_t n, const string_t& s) {
    return _check.number_float(n, s) && _sink.number_float(n, s);
  }
  bool string(string_t& s) { return _check.string(s) && _sink.string(s); }
  bool binary(binary_t& b) { return _check.binary(b) && _sink.binary(b); }
  bool start_object(std::size_t n) { return _check.start_object(n) && _sink.start_object(n); }
  bool start_array(std::size_t n) { return _check.start_array(n) && _sink.start_array(n); }
  bool end_object() { return _check.end_object() && _sink.end_object(); }
  bool end_array() { return _check.end_array() && _sink.end_array(); }
  bool key(string_t& k) { return _check.key(k) && _sink.key(k); }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& ex) {
    // The sink is not told; CheckedParse reports the error through the check.
    return _check.parse_error(at, token, ex);
  }

 private:
  CheckingPass& _check;
  Sink& _sink;
};

// Adds exactly one error when it fails. The size limit is tested here too, since text can arrive
// without passing through ReadFile.
template <class Sink>
bool CheckedParse(std::string_view text, const std::string& file, Sink& sink, ContentErrors& errors) {
  if (text.size() > ContentLimits::MaxFileBytes) {
    errors.push_back({file, "",
                      "the file is " + std::to_string(text.size()) + " bytes; the limit is " +
                          std::to_string(ContentLimits::MaxFileBytes) + " bytes (8 MiB)"});
    return false;
  }
  CheckingPass check(file);
  CheckedSax<Sink> both(check, sink);
  const bool ok = Json::sax_parse(text.data(), text.data() + text.size(), &both);
  // When the sink itself stops the parse the check holds no error, and the general message stands
  // in.
  if (!ok || check.Error()) {
    errors.push_back(check.Error().value_or(ContentError{file, "", "malformed JSON"}));
    return false;
  }
  return true;
}

}  // namespace

std::optional<Json> Parse(std::string_view text, const std::string& file, ContentErrors& errors) {
  // The library's own tree builder, as Json::parse uses it; errors are ours to report.
  Json out;
  nlohmann::detail::json_sax_dom_parser<Json> builder(out, false);
  if (!CheckedParse(text, file, builder, errors)) return std::nullopt;
  return out;
}

// Events reach the sink as they are read, so on false it may hold part of a document, which the
// caller must discard.
bool ParseInto(std::string_view text, const std::string& file, nlohmann::json_sax<Json>& sink, ContentErrors& errors) {
  return CheckedParse(text, file, sink, errors);
}

std::optional<Json> ReadFile(const ContentRoot& root, const std::string& file, ContentErrors& errors) {
  std::string why;
  const std::optional<std::filesystem::path> path = root.Locate(file, &why);
  if (!path) {
    errors.push_back({file, "", why});
    return std::nullopt;
  }
  std::error_code ec;
  // With ec the call does not throw; a missing file and a folder both end here.
  if (!std::filesystem::is_regular_file(*path, ec)) {
    errors.push_back({file, "", "no such file in the content folder " + root.Folder().string()});
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(*path, ec);
  if (ec) {
    errors.push_back({file, "", "cannot read the file: " + ec.message()});
    return std::nullopt;
  }
  // Refused by size before the text is read into memory.
  if (size > ContentLimits::MaxFileBytes) {
    errors.push_back({file, "",
                      "the file is " + std::to_string(size) + " bytes; the limit is " +
                          std::to_string(ContentLimits::MaxFileBytes) + " bytes (8 MiB)"});
    return std::nullopt;
  }
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    errors.push_back({file, "", "cannot read the file"});
    return std::nullopt;
  }
  return Parse(text.str(), file, errors);
}

std::string Join(std::string_view pointer, std::string_view key) {
  std::string out(pointer);
  out += '/';
  // JSON pointers give '~' and '/' a special meaning, so the key "a/b~c" becomes "a~1b~0c". Going
  // character by character keeps the '~' of a new escape from being escaped again.
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

// Digits need no escaping: "/objects" and 2 give "/objects/2".
std::string Join(std::string_view pointer, std::size_t index) {
  return std::string(pointer) + "/" + std::to_string(index);
}

std::string Quote(std::string_view text) {
  constexpr std::size_t Longest = 48;
  std::string out = "\"";
  // A text of 60 bytes shows its first 48 and three dots, which keeps a message short.
  out += text.size() > Longest ? std::string(text.substr(0, Longest)) + "..." : std::string(text);
  out += "\"";
  return out;
}

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "the number " + value.dump();
    case Json::value_t::string:
      return "the string " + Quote(value.get_ref<const std::string&>());
    case Json::value_t::array:
      // Only the size, as a full dump could be as long as the file.
      return value.empty() ? "an empty array" : "an array of " + std::to_string(value.size());
    case Json::value_t::object:
      return "an object";
    default:
      return "a value of another kind";
  }
}

void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& file,
               const std::string& pointer, ContentErrors& errors) {
  // Each unknown key gets its own error and the loop goes on; a missing key is not noticed here.
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || a == key;
    if (known) continue;
    std::string choices;
    for (std::string_view a : allowed) choices += (choices.empty() ? "" : ", ") + std::string(a);
    errors.push_back({file, Join(pointer, key), "unknown key " + Quote(key) + "; expected one of " + choices});
  }
}

bool ExpectObject(const Json& value, const std::string& file, const std::string& pointer, ContentErrors& errors) {
  if (value.is_object()) return true;
  errors.push_back({file, pointer, "expected a JSON object, got " + Describe(value)});
  return false;
}

std::optional<int> ReadLayer(const Json& value, const LayerTable& layers, const std::string& file,
                             const std::string& pointer, ContentErrors& errors) {
  // 3 is accepted but 3.0 is not, since the parser stores it as a floating-point number; it falls
  // through to the error below.
  if (value.is_number_integer()) {
    // Read as 64 bits so that the range test comes before narrowing: 4294967296 would become 0 as
    // a 32-bit int.
    const auto layer = value.get<int64_t>();
    if (layer >= 0 && layer < LayerTable::Count) return static_cast<int>(layer);
  } else if (value.is_string()) {
    if (std::optional<int> layer = layers.Find(value.get_ref<const std::string&>())) return layer;
  }
  errors.push_back(
      {file, pointer,
       "expected a layer number 0 to 31 or a layer name (" + layers.NamedLayers() + "), got " + Describe(value)});
  return std::nullopt;
}

}  // namespace Engine::ContentJson
