/*
 * Turns marked-up label text into runs in a single left-to-right pass. The scanner looks for
 * "<...>" pairs and adds the text between them in the current style. Each tag body goes to a
 * handler that either changes the open colours, sizes and bold count, adds a sprite run, or
 * refuses it, in which case the tag stays as text. The current style is worked out from the base
 * style and those open tags whenever a run is added.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace Engine::Ui {
namespace {

struct NamedColor {
  std::string_view Name;
  Color Value;
};

// The names the game writes in its texts and logs.
constexpr std::array<NamedColor, 24> kNamed{{
    {"black", {0, 0, 0}},
    {"white", {1, 1, 1}},
    {"red", {1, 0, 0}},
    {"green", {0, 0.5f, 0}},
    {"lime", {0, 1, 0}},
    {"blue", {0, 0, 1}},
    {"darkblue", {0, 0, 0.545f}},
    {"navy", {0, 0, 0.5f}},
    {"yellow", {1, 0.922f, 0.016f}},
    {"cyan", {0, 1, 1}},
    {"aqua", {0, 1, 1}},
    {"magenta", {1, 0, 1}},
    {"fuchsia", {1, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f}},
    {"gray", {0.5f, 0.5f, 0.5f}},
    {"silver", {0.753f, 0.753f, 0.753f}},
    {"orange", {1, 0.647f, 0}},
    {"brown", {0.647f, 0.165f, 0.165f}},
    {"purple", {0.5f, 0, 0.5f}},
    {"maroon", {0.5f, 0, 0}},
    {"olive", {0.5f, 0.5f, 0}},
    {"teal", {0, 0.5f, 0.5f}},
    {"lightblue", {0.678f, 0.847f, 0.902f}},
    {"darkgreen", {0, 0.392f, 0}},
}};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips one matching pair of quotes. The length test keeps a lone quote character from counting
// as both ends.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// The whole value must be a number: "36" and "36px" give 36, while "36 pt" or a bare "px" gives
// nothing.
std::optional<float> ParseNumber(std::string_view v) {
  if (!v.empty() && v.back() == '%') return std::nullopt;  // relative sizes are not supported: keep as text
  if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
  float out = 0.0f;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return out;
}

// Matching uses the lowered body, but the value is cut from the original, so it keeps its case and
// points into the caller's text. For "size=36" the length 7 exceeds 4 + 1 and "36" comes back;
// "size=" has no value and fails.
std::optional<std::string_view> ValueOf(std::string_view body, std::string_view lowerBody, std::string_view name) {
  if (lowerBody.size() > name.size() + 1 && lowerBody.substr(0, name.size()) == name && lowerBody[name.size()] == '=') {
    return Unquote(body.substr(name.size() + 1));
  }
  return std::nullopt;
}

}  // namespace

// Names match in any case and are tried before hex.
bool ParseColorValue(std::string_view value, Color& out) {
  const std::string lower = Lower(value);
  for (const NamedColor& n : kNamed) {
    if (n.Name == lower) {
      out = n.Value;
      return true;
    }
  }
  return value.size() > 1 && value.front() == '#' && Color::FromHex(value, out);
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
  std::vector<TextRun> runs;
  // Each kind of tag has its own stack, so kinds may overlap: in "<color=red><b>x</color>y</b>"
  // the y is bold in the base tint.
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
  auto style = [&] {
    TextStyle s = base;
    if (!colors.empty()) s.Tint = colors.back();
    if (!sizes.empty()) s.Size = sizes.back();
    // A close tag can't switch off bold that comes from the base style.
    s.Bold = base.Bold || bold > 0;
    return s;
  };
  auto addText = [&](std::string_view piece) {
    if (piece.empty()) return;
    const TextStyle s = style();
    // Text in an unchanged style extends the last run, so "a<b></b>b" gives one run "ab". A sprite
    // run is never extended.
    if (!runs.empty() && runs.back().Sprite < 0 && runs.back().Style == s) {
      runs.back().Text += piece;
    } else {
      runs.push_back({std::string(piece), s, -1});
    }
  };
  // Applies the tag inside "<...>"; false when it is not one of ours.
  auto applyTag = [&](std::string_view body) {
    const std::string lower = Lower(body);
    if (auto v = ValueOf(body, lower, "color")) {
      Color c;
      if (!ParseColorValue(*v, c)) return false;
      colors.push_back(c);
      return true;
    }
    if (lower == "/color") {
      // A close without an open tag is swallowed and changes nothing.
      if (!colors.empty()) colors.pop_back();
      return true;
    }
    if (lower == "b") return ++bold, true;
    if (lower == "/b") {
      if (bold > 0) --bold;
      return true;
    }
    if (auto v = ValueOf(body, lower, "size")) {
      const std::optional<float> n = ParseNumber(*v);
      if (!n || *n <= 0.0f) return false;
      sizes.push_back(*n);
      return true;
    }
    if (lower == "/size") {
      if (!sizes.empty()) sizes.pop_back();
      return true;
    }
    if (auto v = ValueOf(body, lower, "sprite")) {
      int index = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), index);
      if (ec != std::errc() || end != v->data() + v->size() || index < 0) return false;
      runs.push_back({"", style(), index});
      return true;
    }
    return false;
  };

  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find('<', pos);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('>', open + 1);
    const size_t nextOpen = text.find('<', open + 1);
    if (close == std::string_view::npos) break;
    // In "a < b <b>c" the first "<" meets another at 6 before any ">", so "a < b " becomes text
    // and scanning resumes at 6. With no further "<", npos is never below close.
    if (nextOpen < close) {  // "<" that cannot start a tag: keep it as text
      addText(text.substr(pos, nextOpen - pos));
      pos = nextOpen;
      continue;
    }
    addText(text.substr(pos, open - pos));
    if (!applyTag(text.substr(open + 1, close - open - 1))) addText(text.substr(open, close + 1 - open));
    pos = close + 1;
  }
  // Whatever follows the last complete tag, including an unclosed "<", is kept as text.
  addText(text.substr(std::min(pos, text.size())));
  return runs;
}

}  // namespace Engine::Ui
