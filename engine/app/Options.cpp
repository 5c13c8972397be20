/*
 * Turns the argument list into a ProgramOptions by way of one static table. Each argument is split
 * into name and value, looked up, checked against its kind and only then applied, so the
 * conversions in the table see nothing but values that fit. The first error ends parsing with Ok
 * still false, and options applied before it stay in the result. Rules that involve two options
 * run after the loop, which makes their order on the command line irrelevant.
 */
#include "engine/app/Options.h"

#include <charconv>
#include <functional>
#include <sstream>

namespace Engine {
namespace {

// The kind decides whether an option takes a value and which check it must pass. Count starts at
// 1, Index at 0, and Seed may use the full unsigned 64-bit range.
enum class ValueKind { None, Count, Index, Seed, Path, Name };

struct OptionSpec {
  const char* Name;
  ValueKind Kind;
  const char* Meta;
  const char* Help;
  // Runs after CheckValue has accepted the text. The std::sto... calls in the table throw on bad
  // or oversized numbers, so an entry's kind must be at least as strict as its conversion.
  std::function<void(ProgramOptions&, const std::string&)> Apply;
};

// Accepts decimal digits only. from_chars stops at the first other character, so "12x" is refused
// by the end check, and a number beyond 64 bits by the error code.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

const std::vector<OptionSpec>& Specs() {
  // Built once on first use and kept for the whole run, so the pointers Find returns stay valid.
  // The order here is also the order of the usage text.
  static const std::vector<OptionSpec> specs = {
      {"--headless", ValueKind::None, "", "no window and no GL, fixed frame time",
       [](ProgramOptions& o, const std::string&) { o.Headless = true; }},
      {"--frames", ValueKind::Count, "N", "stop after N frames",
       [](ProgramOptions& o, const std::string& v) { o.Frames = static_cast<int64_t>(std::stoll(v)); }},
      {"--seed", ValueKind::Seed, "N", "seed of the random source",
       [](ProgramOptions& o, const std::string& v) { o.Seed = std::stoull(v); }},
      {"--data-dir", ValueKind::Path, "DIR", "store, logs and analytics events",
       [](ProgramOptions& o, const std::string& v) { o.DataDir = v; }},
      {"--content", ValueKind::Path, "DIR", "content folder",
       [](ProgramOptions& o, const std::string& v) { o.ContentDir = v; }},
      {"--report", ValueKind::Path, "FILE", "write a JSON summary of the run",
       [](ProgramOptions& o, const std::string& v) { o.ReportFile = v; }},
      {"--input", ValueKind::Path, "FILE", "scripted pointer input instead of the mouse or touch",
       [](ProgramOptions& o, const std::string& v) { o.InputScript = v; }},
      {"--screenshot", ValueKind::Path, "FILE", "write a PNG of frame --at-frame (default 1) and exit",
       [](ProgramOptions& o, const std::string& v) { o.Screenshot = v; }},
      {"--at-frame", ValueKind::Count, "N", "the frame --screenshot captures",
       [](ProgramOptions& o, const std::string& v) { o.AtFrame = static_cast<int64_t>(std::stoll(v)); }},
      {"--scene", ValueKind::Index, "N", "start at scene N instead of 0 (1 is the game scene)",
       [](ProgramOptions& o, const std::string& v) { o.Scene = std::stoi(v); }},
      {"--autoplay", ValueKind::None, "", "a bot steers the player through the real pointer path",
       [](ProgramOptions& o, const std::string&) { o.Autoplay = true; }},
      {"--rounds", ValueKind::Count, "N", "stop after N finished rounds",
       [](ProgramOptions& o, const std::string& v) { o.Rounds = static_cast<int64_t>(std::stoll(v)); }},
      {"--quality", ValueKind::Name, "NAME", "render quality: settings/render_quality/NAME.json (default phone)",
       [](ProgramOptions& o, const std::string& v) { o.Quality = v; }},
      {"--validate", ValueKind::None, "", "check every content file and exit",
       [](ProgramOptions& o, const std::string&) { o.Validate = true; }},
      {"--help", ValueKind::None, "", "show this text", [](ProgramOptions& o, const std::string&) { o.Help = true; }},
  };
  return specs;
}

const OptionSpec* Find(const std::string& name) {
  for (const auto& option : Specs())
    if (name == option.Name) return &option;
  return nullptr;
}

// Checks a value against its kind; returns an error text or empty.
std::string CheckValue(const OptionSpec& option, const std::string& value) {
  uint64_t number = 0;
  switch (option.Kind) {
    case ValueKind::None:
      return {};
    case ValueKind::Count:
      // The upper limit keeps std::stoll in range, as the value ends up in a signed 64-bit field.
      if (!ParseUnsigned(value, number) || number == 0 || number > INT64_MAX)
        return std::string(option.Name) + " needs a whole number above 0, not '" + value + "'";
      return {};
    case ValueKind::Index:
      // Scene is an int read by std::stoi, hence the smaller limit.
      if (!ParseUnsigned(value, number) || number > INT32_MAX)
        return std::string(option.Name) + " needs a whole number from 0, not '" + value + "'";
      return {};
    case ValueKind::Seed:
      if (!ParseUnsigned(value, number)) return std::string(option.Name) + " needs a whole number, not '" + value + "'";
      return {};
    case ValueKind::Path:
      if (value.empty()) return std::string(option.Name) + " needs a path";
      return {};
    case ValueKind::Name: {
      // It becomes part of a content path: lower-case letters, digits, '-' and '_' only.
      const bool plain = !value.empty() && value.size() <= 64 &&
                         value.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_") == std::string::npos;
      if (!plain) return std::string(option.Name) + " needs a name of a-z, 0-9, '-' and '_', not '" + value + "'";
      return {};
    }
  }
  return {};
}

}  // namespace

OptionsResult ParseOptions(const std::vector<std::string>& args) {
  OptionsResult result;
  // Starts at 1 to pass over the program name.
  for (size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Splits at the first '=', so "--content=a=b" gives the value "a=b". A bare argument without
    // "--" is left whole and fails the lookup.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const OptionSpec* option = Find(name);
    if (option == nullptr) {
      result.Error = "unknown option '" + name + "'";
      return result;
    }
    if (option->Kind == ValueKind::None) {
      // Tests for presence, not content: "--headless=" is refused too, though its value is empty.
      if (value) {
        result.Error = name + " takes no value";
        return result;
      }
    } else if (!value) {
      if (i + 1 >= args.size()) {
        result.Error = name + " needs a value (" + option->Meta + ")";
        return result;
      }
      // Takes the next argument whatever it looks like and moves past it. "--seed=" does not get
      // here: it has an empty value, which CheckValue refuses.
      value = args[++i];
    }
    std::string error = CheckValue(*option, value.value_or(""));
    if (!error.empty()) {
      result.Error = error;
      return result;
    }
    // An option given twice is applied twice, so the last one wins.
    option->Apply(result.Options, value.value_or(""));
  }
  // Options that only make sense together.
  const ProgramOptions& o = result.Options;
  // Reads the finished options, so "--at-frame 5 --screenshot a.png" works as well as the reverse.
  if (o.Screenshot && o.Headless) {
    result.Error = "--screenshot needs drawing; use SDL_VIDEODRIVER=offscreen instead of --headless";
    return result;
  }
  if (o.AtFrame && !o.Screenshot) {
    result.Error = "--at-frame goes with --screenshot";
    return result;
  }
  result.Ok = true;
  return result;
}

OptionsResult ParseOptions(int argc, const char* const* argv) {
  std::vector<std::string> args(argv, argv + argc);
  return ParseOptions(args);
}

std::string UsageText(const std::string& program) {
  std::ostringstream out;
  out << "usage: " << program << " [options]\n\noptions:\n";
  for (const auto& option : Specs()) {
    std::string left = std::string(option.Name) + (option.Meta[0] ? std::string(" ") + option.Meta : "");
    // Pads the left part to 22 characters: "--frames N" has 10 and gets 12 spaces. A longer one
    // would still get a single space before its help.
    out << "  " << left << std::string(left.size() < 22 ? 22 - left.size() : 1, ' ') << option.Help << "\n";
  }
  return out.str();
}

}  // namespace Engine
