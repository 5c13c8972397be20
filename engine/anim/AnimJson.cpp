/*
 * Turns JSON text into a tree of Value nodes by recursive descent, and builds the pointer strings
 * that name a place in such a tree. Parse runs one Parser over the whole text: ParseValue picks
 * the kind from the first character and calls itself for members and elements, while all steps
 * move the shared offset At forward. The first failure is recorded with its offset and false is
 * passed straight up. Lookups on the finished tree answer null, rather than throw, when a value is
 * of another kind.
 */
#include "engine/anim/AnimJson.h"

#include <charconv>

namespace Engine::AnimJson {
namespace {

// Bounds the recursion, and so the stack. The root has depth 0, so a value inside 64 containers
// still parses and one inside 65 is refused.
constexpr int kMaxDepth = 64;

// Text is a view, so the caller's buffer must last through the parse; the finished tree holds
// copies and no longer needs it.
struct Parser {
  std::string_view Text;
  size_t At = 0;
  std::string Error;

  // Keeps the first message only and returns false, so a caller can fail and leave in one
  // statement.
  bool Fail(const std::string& why) {
    if (Error.empty()) Error = "offset " + std::to_string(At) + ": " + why;
    return false;
  }
  void Skip() {
    while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\n' || Text[At] == '\r' || Text[At] == '\t')) ++At;
  }
  // Does not look at what follows the word: "truex" passes here and fails in the caller, which
  // wants a comma, a closing bracket or the end.
  bool Literal(std::string_view word) {
    if (Text.substr(At, word.size()) != word) return Fail("unexpected text");
    At += word.size();
    return true;
  }
  // Expects At on the opening quote and appends to `out`, so callers hand in an empty string.
  bool ParseString(std::string& out) {
    ++At;  // opening quote
    while (At < Text.size()) {
      const char c = Text[At++];
      if (c == '"') return true;
      // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character has nothing to escape; the string is reported as
      // unterminated.
      if (At >= Text.size()) break;
      const char e = Text[At++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          if (At + 4 > Text.size()) return Fail("short \\u escape");
          unsigned code = 0;
          auto [p, ec] = std::from_chars(Text.data() + At, Text.data() + At + 4, code, 16);
          // from_chars stops at the first character that is no hex digit, so "12G4" parses as 0x12
          // and only the end check refuses it.
          if (ec != std::errc() || p != Text.data() + At + 4) return Fail("bad \\u escape");
          At += 4;
          // Names in animation files are plain text; keep the BMP as UTF-8.
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            // Two bytes: 00E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            // Three bytes: 20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
          }
          break;
        }
        default:
          return Fail("bad escape in a string");
      }
    }
    return Fail("unterminated string");
  }
  // Gathers the longest run of number characters, then demands that from_chars use all of it:
  // "1-2" is gathered whole, parsing stops after the 1, and the number is refused.
  bool ParseNumber(Value& out) {
    size_t end = At;
    while (end < Text.size() && (std::string_view("+-0123456789.eE").find(Text[end]) != std::string_view::npos)) ++end;
    double v = 0.0;
    auto [p, ec] = std::from_chars(Text.data() + At, Text.data() + end, v);
    if (ec != std::errc() || p != Text.data() + end || end == At) return Fail("bad number");
    At = end;
    out.Data = v;
    return true;
  }
  bool ParseValue(Value& out, int depth) {
    if (depth > kMaxDepth) return Fail("nested deeper than 64 levels");
    Skip();
    if (At >= Text.size()) return Fail("unexpected end");
    const char c = Text[At];
    if (c == '{') {
      auto object = std::make_shared<Object>();
      ++At;
      Skip();
      if (At < Text.size() && Text[At] == '}') {
        ++At;
      } else {
        while (true) {
          Skip();
          if (At >= Text.size() || Text[At] != '"') return Fail("expected a key");
          std::string key;
          if (!ParseString(key)) return false;
          // Refusing repeats lets Find return the first match without hiding a second one.
          for (const auto& [k, v] : *object) {
            if (k == key) return Fail("key \"" + key + "\" appears twice");
          }
          Skip();
          if (At >= Text.size() || Text[At] != ':') return Fail("expected ':'");
          ++At;
          Value v;
          if (!ParseValue(v, depth + 1)) return false;
          object->emplace_back(std::move(key), std::move(v));
          Skip();
          // After a comma the loop wants another key, so a trailing comma fails as "expected a
          // key".
          if (At < Text.size() && Text[At] == ',') {
            ++At;
            continue;
          }
          if (At < Text.size() && Text[At] == '}') {
            ++At;
            break;
          }
          return Fail("expected ',' or '}'");
        }
      }
      // The container is held by shared pointer, so copying a Value shares it instead of cloning
      // the tree.
      out.Data = object;
      return true;
    }
    if (c == '[') {
      auto array = std::make_shared<Array>();
      ++At;
      Skip();
      if (At < Text.size() && Text[At] == ']') {
        ++At;
      } else {
        while (true) {
          Value v;
          if (!ParseValue(v, depth + 1)) return false;
          array->push_back(std::move(v));
          Skip();
          if (At < Text.size() && Text[At] == ',') {
            ++At;
            continue;
          }
          if (At < Text.size() && Text[At] == ']') {
            ++At;
            break;
          }
          return Fail("expected ',' or ']'");
        }
      }
      out.Data = array;
      return true;
    }
    if (c == '"') {
      std::string s;
      if (!ParseString(s)) return false;
      out.Data = std::move(s);
      return true;
    }
    if (c == 't') {
      // Set before the word is checked, so `out` means nothing once the parse has failed.
      out.Data = true;
      return Literal("true");
    }
    if (c == 'f') {
      out.Data = false;
      return Literal("false");
    }
    if (c == 'n') {
      out.Data = std::monostate{};
      return Literal("null");
    }
    // Anything else is tried as a number, so a stray letter is reported as "bad number".
    return ParseNumber(out);
  }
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

// The result points into the object's own storage and lasts only as long as that object does,
// unchanged.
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

bool Parse(std::string_view text, Value& out, std::string& error) {
  Parser p{text, 0, {}};
  if (!p.ParseValue(out, 0)) {
    error = p.Error;
    return false;
  }
  p.Skip();
  // Only white space may follow the root value.
  if (p.At != text.size()) {
    p.Fail("text after the end of the document");
    error = p.Error;
    return false;
  }
  return true;
}

// Escapes as JSON Pointer asks: key "a/b~c" under "/tracks" gives "/tracks/a~1b~0c", so a slash in
// a key is not taken for a new level.
std::string Join(const std::string& pointer, std::string_view key) {
  std::string out = pointer + "/";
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

std::string Join(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }

}  // namespace Engine::AnimJson
