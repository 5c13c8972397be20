/*
 * Runs command lines through ParseOptions and checks the options that result, or the reason given
 * when one is refused. Each case goes through Parse, which puts a program name in front as a real
 * command line has. Options that were not given stay empty or at their default, so callers can
 * tell an absent value from a chosen one.
 */
#include "engine/app/Options.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// args is taken by value, so inserting the name leaves the caller's list as it was.
OptionsResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "rungmark");
  return ParseOptions(args);
}

TEST(Options, ParsesEveryKindOfValue) {
  // Values are accepted both as the next argument and after an equals sign.
  auto r = Parse({"--headless", "--frames", "120", "--seed=42", "--data-dir", "/tmp/d", "--content=c", "--report",
                  "out.json", "--validate"});
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_TRUE(r.Options.Headless);
  EXPECT_EQ(r.Options.Frames, 120);
  EXPECT_EQ(r.Options.Seed, 42u);
  EXPECT_EQ(r.Options.DataDir, std::filesystem::path("/tmp/d"));
  EXPECT_EQ(r.Options.ContentDir, std::filesystem::path("c"));
  EXPECT_EQ(r.Options.ReportFile, std::filesystem::path("out.json"));
  EXPECT_TRUE(r.Options.Validate);
}

TEST(Options, DefaultsWhenNothingIsGiven) {
  auto r = Parse({});
  ASSERT_TRUE(r.Ok);
  EXPECT_FALSE(r.Options.Headless);
  EXPECT_FALSE(r.Options.Frames.has_value());
  EXPECT_FALSE(r.Options.Seed.has_value());
  EXPECT_EQ(r.Options.Scene, 0);
  EXPECT_FALSE(r.Options.Autoplay);
  EXPECT_FALSE(r.Options.Rounds.has_value());
}

TEST(Options, GameRunOptions) {
  auto r = Parse({"--scene", "1", "--autoplay", "--rounds=3"});
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(r.Options.Scene, 1);
  EXPECT_TRUE(r.Options.Autoplay);
  EXPECT_EQ(r.Options.Rounds, 3);
  EXPECT_EQ(Parse({"--scene=0"}).Options.Scene, 0);
  EXPECT_EQ(Parse({"--quality", "low"}).Options.Quality, "low");
  EXPECT_FALSE(Parse({}).Options.Quality.has_value());
}

TEST(Options, RefusesBadInputWithAReason) {
  struct Case {
    std::vector<std::string> Args;
    std::string ErrorPart;
  };
  // A missing value and an empty one are told apart: "--seed" alone would need a value, while
  // "--seed=" has one that is no number. 4294967296 is 2 to the 32nd, which cut to 32 bits would
  // become 0, a valid scene, so the range has to be checked before narrowing. Quality is a plain
  // lowercase name, which rules out capitals and path characters.
  const Case cases[] = {
      {{"--headles"}, "unknown option '--headles'"},
      {{"-h"}, "unknown option"},
      {{"extra"}, "unknown option 'extra'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "above 0"},
      {{"--frames", "-3"}, "above 0"},
      {{"--frames", "12x"}, "above 0"},
      {{"--frames", "99999999999999999999"}, "above 0"},
      {{"--seed", "abc"}, "--seed needs a whole number"},
      {{"--seed="}, "--seed needs a whole number"},
      {{"--data-dir="}, "--data-dir needs a path"},
      {{"--headless=yes"}, "takes no value"},
      {{"--scene", "-1"}, "--scene needs a whole number from 0"},
      {{"--scene", "one"}, "--scene needs a whole number from 0"},
      {{"--scene", "4294967296"}, "--scene needs a whole number from 0"},
      {{"--scene"}, "--scene needs a value"},
      {{"--rounds", "0"}, "--rounds needs a whole number above 0"},
      {{"--rounds", "2.5"}, "--rounds needs a whole number above 0"},
      {{"--autoplay=1"}, "takes no value"},
      {{"--quality", "../scenes/x"}, "--quality needs a name"},
      {{"--quality", "High"}, "--quality needs a name"},
      {{"--quality="}, "--quality needs a name"},
  };
  for (const auto& c : cases) {
    auto r = Parse(c.Args);
    EXPECT_FALSE(r.Ok) << c.Args[0];
    // Only a part of the message is matched, so its wording can grow around these phrases.
    EXPECT_NE(r.Error.find(c.ErrorPart), std::string::npos) << "got: " << r.Error;
  }
}

TEST(Options, UsageListsEveryOption) {
  std::string usage = UsageText("rungmark");
  for (const char* name : {"--headless", "--frames", "--seed", "--data-dir", "--content", "--report", "--validate",
                           "--scene", "--autoplay", "--rounds"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace Engine
