// The program's command line: every option is declared once in a table that
// both the parser and the usage text read, so a misspelt or unknown option is
// always refused loudly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct ProgramOptions {
  bool Headless = false;
  std::optional<int64_t> Frames;  // stop after this many frames
  std::optional<uint64_t> Seed;   // unset: seeded from the clock
  std::optional<std::filesystem::path> DataDir;
  std::optional<std::filesystem::path> ContentDir;
  std::optional<std::filesystem::path> ReportFile;
  std::optional<std::filesystem::path> InputScript;  // scripted pointer instead of the device
  std::optional<std::filesystem::path> Screenshot;   // a PNG of frame AtFrame, then exit
  std::optional<int64_t> AtFrame;
  bool Validate = false;
  bool Help = false;
  int Scene = 0;                       // the scene loaded at start (0: the start scene)
  bool Autoplay = false;               // a bot steers the player through the pointer path
  std::optional<int64_t> Rounds;       // stop after this many finished rounds
  std::optional<std::string> Quality;  // render quality level by name (unset: the default one)
};

struct OptionsResult {
  bool Ok = false;
  ProgramOptions Options;
  std::string Error;  // set when Ok is false
};

// Accepts "--name value" and "--name=value". argv[0] is the program name.
OptionsResult ParseOptions(const std::vector<std::string>& args);
OptionsResult ParseOptions(int argc, const char* const* argv);

std::string UsageText(const std::string& program);

}  // namespace Engine
