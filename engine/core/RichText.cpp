// Rich-text tags in log messages: stripped for files, turned into ANSI escapes
// for a colour terminal. Anything that is not one of the known tags stays as
// text, so "a < b" survives both.
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine::RichText {

namespace {

enum class TagKind { ColourOpen, ColourClose, BoldOpen, BoldClose, Other };

struct Tag {
  TagKind Kind;
  std::string_view Value;  // the colour of a ColourOpen tag, quotes removed
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Recognises the inside of "<...>"; anything else is not a tag.
std::optional<Tag> ParseTag(std::string_view body) {
  std::string lower = Lower(body);
  auto valueOf = [&](std::string_view name) -> std::optional<std::string_view> {
    if (lower.size() > name.size() && lower.compare(0, name.size(), name) == 0 && lower[name.size()] == '=') {
      return Unquote(body.substr(name.size() + 1));
    }
    return std::nullopt;
  };
  if (auto colour = valueOf("color")) return Tag{TagKind::ColourOpen, *colour};
  if (lower == "/color") return Tag{TagKind::ColourClose, {}};
  if (lower == "b") return Tag{TagKind::BoldOpen, {}};
  if (lower == "/b") return Tag{TagKind::BoldClose, {}};
  if (lower == "i" || lower == "/i" || lower == "/size" || valueOf("size")) return Tag{TagKind::Other, {}};
  // "<sprite=0>" and "<sprite name=coin>".
  if (lower.size() > 6 && lower.compare(0, 6, "sprite") == 0 && (lower[6] == '=' || lower[6] == ' ')) {
    return Tag{TagKind::Other, {}};
  }
  return std::nullopt;
}

void Walk(std::string_view text, const std::function<void(std::string_view)>& onText,
          const std::function<void(const Tag&)>& onTag) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find('<', pos);
    if (open == std::string_view::npos) {
      onText(text.substr(pos));
      return;
    }
    size_t close = text.find('>', open + 1);
    size_t nextOpen = text.find('<', open + 1);
    std::optional<Tag> tag;
    if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
      tag = ParseTag(text.substr(open + 1, close - open - 1));
    }
    if (!tag) {
      onText(text.substr(pos, open + 1 - pos));
      pos = open + 1;
      continue;
    }
    if (open > pos) onText(text.substr(pos, open - pos));
    onTag(*tag);
    pos = close + 1;
  }
}

struct NamedColour {
  std::string_view Name;
  std::string_view Sgr;
};

// The colour names the game writes, in terminal terms; ones without a basic
// ANSI colour use the 256-colour palette.
constexpr std::array<NamedColour, 25> kNamedColours{{
    {"black", "30"},
    {"red", "31"},
    {"green", "32"},
    {"yellow", "33"},
    {"darkblue", "34"},
    {"navy", "34"},
    {"magenta", "35"},
    {"fuchsia", "95"},
    {"cyan", "36"},
    {"aqua", "96"},
    {"white", "97"},
    {"grey", "90"},
    {"gray", "90"},
    {"silver", "37"},
    {"lime", "92"},
    {"blue", "94"},
    {"orange", "38;5;208"},
    {"brown", "38;5;130"},
    {"purple", "38;5;91"},
    {"maroon", "38;5;88"},
    {"olive", "38;5;100"},
    {"teal", "38;5;30"},
    {"lightblue", "38;5;153"},
    {"darkgreen", "38;5;22"},
    {"pink", "38;5;218"},
}};

// The SGR parameters for a colour value, or empty when it is not a colour we know.
std::string ColourSgr(std::string_view value) {
  std::string lower = Lower(value);
  for (const auto& named : kNamedColours) {
    if (named.Name == lower) return std::string(named.Sgr);
  }
  Color colour;
  if (!value.empty() && value.front() == '#' && Color::FromHex(value, colour)) {
    auto channel = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 255.0f))); };
    return "38;2;" + channel(colour.r) + ";" + channel(colour.g) + ";" + channel(colour.b);
  }
  return {};
}

std::string Escape(std::string_view sgr) { return "\x1b[" + std::string(sgr) + "m"; }

}  // namespace

std::string Strip(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Walk(
      text, [&](std::string_view piece) { out += piece; }, [](const Tag&) {});
  return out;
}

std::string ToAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  // Open colours, innermost last; an unknown colour is kept as "" so its close pops the right one.
  std::vector<std::string> colours;
  int boldDepth = 0;
  auto currentColour = [&]() -> std::string {
    for (auto it = colours.rbegin(); it != colours.rend(); ++it) {
      if (!it->empty()) return *it;
    }
    return "39";
  };
  auto onTag = [&](const Tag& tag) {
    switch (tag.Kind) {
      case TagKind::ColourOpen: {
        std::string sgr = ColourSgr(tag.Value);
        colours.push_back(sgr);
        if (!sgr.empty()) out += Escape(sgr);
        break;
      }
      case TagKind::ColourClose: {
        if (colours.empty()) break;
        std::string before = currentColour();
        colours.pop_back();
        std::string after = currentColour();
        if (after != before) out += Escape(after);
        break;
      }
      case TagKind::BoldOpen:
        if (boldDepth++ == 0) out += Escape("1");
        break;
      case TagKind::BoldClose:
        if (boldDepth > 0 && --boldDepth == 0) out += Escape("22");
        break;
      case TagKind::Other:
        break;
    }
  };
  Walk(
      text, [&](std::string_view piece) { out += piece; }, onTag);
  if (currentColour() != "39" || boldDepth > 0) out += Escape("0");
  return out;
}

}  // namespace Engine::RichText
