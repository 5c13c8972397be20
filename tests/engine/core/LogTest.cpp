/*
 * Tests the log from the text of a message to the bytes a sink writes. RichText strips or renders
 * tags, Log hands each message to the sinks in a process-wide list, and sinks keep it in memory,
 * print it, append it to a file or hold back repeats. Because that list is shared, tests use a
 * ScopedCapture that lasts for one scope or clear the list themselves. Time for the repeat tests
 * comes from a variable, not from a real clock.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Assert.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "2024-05-01 12:34:56.789 [" with any digits.
bool StartsWithTimestamp(const std::string& line) {
  // A 'd' stands for one digit and any other character for itself. The size check must come before
  // the loop, which indexes the line by the pattern's length.
  const std::string pattern = "dddd-dd-dd dd:dd:dd.ddd [";
  if (line.size() < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // The cast matters: isdigit is undefined for a negative char, which bytes above 0x7f can be.
    bool ok = pattern[i] == 'd' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0 : line[i] == pattern[i];
    if (!ok) return false;
  }
  return true;
}

TEST(RichText, StripRemovesKnownTagsAndKeepsOtherText) {
  struct Case {
    const char* In;
    const char* Out;
  };
  // Only a complete tag with a known name is removed. In "<<b>x</b>" the first '<' starts no tag
  // and stays as text, and the scan still finds the <b> right after it.
  const Case cases[] = {
      {"<color=darkblue>LevelSpawner:</color> level 3 loaded", "LevelSpawner: level 3 loaded"},
      {"<color=#ff8800>warm</color> and <color=\"red\">quoted</color>", "warm and quoted"},
      {"<b>bold</b> <i>italic</i> <size=40>big</size>", "bold italic big"},
      {"coins: 12 <sprite=0>", "coins: 12 "},
      {"<COLOR=Red>shout</COLOR>", "shout"},
      {"a < b and c > d", "a < b and c > d"},
      {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
      {"<color=red unterminated", "<color=red unterminated"},
      {"<<b>x</b>", "<x"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Out, RichText::Strip(c.In)) << c.In;
}

TEST(RichText, ToAnsiRendersColoursAndBoldAndRestoresTheOuterColour) {
  struct Case {
    const char* In;
    const char* Out;
  };
  // Closing an inner colour brings back the outer one: after green (32) comes red (31) again, and
  // only the last close gives the default colour (39). Hex ff8000 becomes 255;128;0. A colour left
  // open is ended by a full reset (0), and a close without an open or an unknown colour writes no
  // escape at all.
  const Case cases[] = {
      {"plain", "plain"},
      {"<color=red>x</color>", "\x1b[31mx\x1b[39m"},
      {"<color=darkblue>A:</color> b", "\x1b[34mA:\x1b[39m b"},
      {"<color=red>a<color=green>b</color>c</color>", "\x1b[31ma\x1b[32mb\x1b[31mc\x1b[39m"},
      {"<color=#ff8000>o</color>", "\x1b[38;2;255;128;0mo\x1b[39m"},
      {"<color=orange>o</color>", "\x1b[38;5;208mo\x1b[39m"},
      {"<b>x</b>", "\x1b[1mx\x1b[22m"},
      {"<color=nosuch>x</color>", "x"},
      {"<color=grey>open", "\x1b[90mopen\x1b[0m"},
      {"<size=3>s</size><sprite=1>", "s"},
      {"</color>stray", "stray"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Out, RichText::ToAnsi(c.In)) << c.In;
}

TEST(Log, CaptureSinkKeepsLevelsAndTheMessageAsWritten) {
  Log::ScopedCapture capture;
  Log::Info("<color=darkblue>LevelSpawner:</color> hello");
  Log::Warning("careful");
  Log::Error("broken");
  Log::Write(LogLevel::Error, "broken again");

  auto entries = capture.Sink().Entries();
  ASSERT_EQ(4u, entries.size());
  EXPECT_EQ(LogLevel::Info, entries[0].Level);
  // The capture holds the message with its tags; removing or rendering them is left to the sinks
  // that write text.
  EXPECT_EQ("<color=darkblue>LevelSpawner:</color> hello", entries[0].Message);
  EXPECT_TRUE(capture->Contains(LogLevel::Warning, "care"));
  // The word "care" was logged, but as a warning: level and text must match in the same entry.
  EXPECT_FALSE(capture->Contains(LogLevel::Info, "care"));
  EXPECT_EQ(2u, capture->Count(LogLevel::Error));
  capture.Sink().Clear();
  EXPECT_EQ(0u, capture->Count(LogLevel::Error));
}

TEST(Log, OutsideBytesAreEscapedAndNoControlByteReachesASink) {
  // The length is passed because the literal holds a NUL, where a plain C string would end. Escape
  // also turns the line break into \x0a, unlike the message path below, which keeps line breaks
  // and tabs.
  EXPECT_EQ(Log::Escape(std::string("a\0b\n\"\\\x7f", 7)), R"(a\x00b\x0a\"\\\x7f)");
  EXPECT_EQ(Log::Escape("Level 3 ok"), "Level 3 ok");
  Log::ScopedCapture capture;
  Log::Error(std::string("bad \0 byte\nLOOK AT:\tlink\x1b", 25));
  ASSERT_EQ(capture->Entries().size(), 1u);
  EXPECT_EQ(capture->Entries()[0].Message, "bad \\x00 byte\nLOOK AT:\tlink\\x1b") << "line breaks and tabs stay";
}

TEST(Log, MessagesGoToTheConsoleUntilTheFirstSinkIsAdded) {
  // Other tests may have left sinks behind; with the list empty, messages go to stderr.
  Log::ClearSinks();
  testing::internal::CaptureStderr();
  Log::Warning("<color=red>before</color> sinks");
  {
    // While this capture lives it is the only sink, so the console stays silent. When the block
    // ends the list is empty again and the console takes over.
    Log::ScopedCapture capture;
    Log::Info("during capture");
    EXPECT_TRUE(capture->Contains(LogLevel::Info, "during capture"));
  }
  Log::Info("after capture");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("before sinks")) << err;
  EXPECT_EQ(std::string::npos, err.find("during capture")) << err;
  EXPECT_NE(std::string::npos, err.find("after capture")) << err;
}

TEST(Log, ConsoleSinkStripsOrColoursTags) {
  testing::internal::CaptureStderr();
  // An error gets a level prefix on the console and an info line does not, as the expected text
  // below shows.
  ConsoleSink(false).Write(LogLevel::Error, "<color=red>Ads:</color> failed");
  ConsoleSink(true).Write(LogLevel::Info, "<color=red>Ads:</color> ok");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ("error: Ads: failed\n\x1b[31mAds:\x1b[39m ok\n", err);
}

TEST(Log, FileSinkAppendsPlainTimestampedLines) {
  Tests::TempDir dir;
  auto file = dir / "game.log";
  {
    auto sink = std::make_shared<FileSink>(file);
    ASSERT_TRUE(sink->IsOpen());
    Log::ClearSinks();
    Log::AddSink(sink);
    Log::Info("<color=darkblue>LevelSpawner:</color> first");
    Log::Error("second\nLOOK AT: docs");
    Log::ClearSinks();
  }
  // A second sink on the same path must add to the earlier lines, not truncate them.
  FileSink(file).Write(LogLevel::Warning, "<b>third</b>");

  std::string text = ReadFile(file);
  std::istringstream lines(text);
  std::vector<std::string> all;
  for (std::string l; std::getline(lines, l);) all.push_back(l);
  // Three messages make four lines: the second one holds a line break, and its continuation is
  // written without a timestamp of its own.
  ASSERT_EQ(4u, all.size()) << text;
  EXPECT_TRUE(StartsWithTimestamp(all[0])) << all[0];
  EXPECT_TRUE(StartsWithTimestamp(all[3])) << all[3];
  EXPECT_NE(std::string::npos, all[0].find("[info] LevelSpawner: first"));
  EXPECT_NE(std::string::npos, all[1].find("[error] second"));
  EXPECT_EQ("LOOK AT: docs", all[2]);
  EXPECT_NE(std::string::npos, all[3].find("[warning] third"));
}

TEST(Log, RepeatsOfALineAreWrittenAtMostOnceASecondWithTheirCount) {
  auto inner = std::make_shared<CaptureSink>();
  double now = 0.0;
  // The sink reads the time through this lambda, so the loop below decides when a second has
  // passed.
  RepeatCollapsingSink sink(inner, [&now] { return now; });
  const std::string failed = "LevelSpawner: load failed\nLOOK AT: docs";
  // Twice a frame at 60 frames a second for 2.5 seconds, with another line between.
  for (int frame = 0; frame < 150; ++frame) {
    now = frame / 60.0;
    sink.Write(LogLevel::Error, failed);
    sink.Write(LogLevel::Error, failed);
    if (frame % 50 == 0) sink.Write(LogLevel::Info, "tick");
  }
  sink.Write(LogLevel::Warning, failed);  // another level is another line
  sink.Flush();
  std::vector<std::string> lines;
  for (const auto& e : inner->Entries()) lines.push_back(std::string(ToString(e.Level)) + " " + e.Message);
  // Frame 0 writes the line and holds its twin; frames 1 to 59 add 118, which makes 119 held, and
  // the first write at frame 60 brings the count to 120. The next second repeats this up to frame
  // 120. After that, 1 from frame 120 and 58 from frames 121 to 149 leave 59 for Flush. The tick
  // of frame 50 (0.83 s) is held and written with that of frame 100 (1.67 s).
  const std::vector<std::string> expected = {
      "error " + failed,
      "info tick",
      "error " + failed + " ... repeated 120 times",  // held in the first second, and the one at 1 s
      "info tick ... repeated 2 times",
      "error " + failed + " ... repeated 120 times",
      "warning " + failed,
      "error " + failed + " ... repeated 59 times",  // what was held at the end
  };
  EXPECT_EQ(lines, expected);
}

TEST(Log, ALineThatComesSlowlyIsWrittenEachTime) {
  auto inner = std::make_shared<CaptureSink>();
  double now = 0.0;
  RepeatCollapsingSink sink(inner, [&now] { return now; });
  // Writes come at 0, 1.5 and 3 s, more than a second apart, so none is held and no count is added
  // to the text.
  for (int i = 0; i < 3; ++i, now += 1.5) sink.Write(LogLevel::Info, "autosave");
  sink.Flush();
  ASSERT_EQ(inner->Entries().size(), 3u);
  EXPECT_EQ(inner->Entries()[2].Message, "autosave");
}

TEST(Log, AFileSinkRotatesPastItsSizeAndKeepsTwoOldFiles) {
  Tests::TempDir dir;
  const auto file = dir / "game.log";
  {
    FileSink sink(file, 1000, 2);
    for (int i = 0; i < 100; ++i) sink.Write(LogLevel::Info, "line " + std::to_string(i) + std::string(40, '.'));
  }
  auto withSuffix = [&](const char* suffix) {
    auto p = file;
    // Appends to the file name itself; the / operator would make the suffix an entry below it.
    p += suffix;
    return p;
  };
  for (const char* suffix : {"", ".1", ".2"}) {
    ASSERT_TRUE(std::filesystem::exists(withSuffix(suffix))) << suffix;
    EXPECT_LE(std::filesystem::file_size(withSuffix(suffix)), 1000u) << suffix;
  }
  EXPECT_FALSE(std::filesystem::exists(withSuffix(".3")));
  EXPECT_NE(ReadFile(file).find("line 99."), std::string::npos) << "the newest lines are in the file itself";
  EXPECT_NE(ReadFile(withSuffix(".1")).find("line 8"), std::string::npos);
  // A reopened sink counts what is in the file already.
  FileSink(file, 1000, 2).Write(LogLevel::Info, std::string(990, 'x'));
  // About 316 bytes were in the file, and 990 more would pass the limit, so the old content had to
  // move to ".1" before the write.
  EXPECT_NE(ReadFile(withSuffix(".1")).find("line 99."), std::string::npos) << "the full file was rotated first";
}

TEST(Log, FileSinkThatCannotOpenIsHarmless) {
  Tests::TempDir dir;
  auto blocker = dir.Write("not-a-folder", "x");
  // A path below a plain file cannot be opened whatever rights the test runs with.
  FileSink sink(blocker / "game.log");
  EXPECT_FALSE(sink.IsOpen());
  sink.Write(LogLevel::Info, "dropped");
  sink.Flush();
}

TEST(Log, ThreadsCanLogWhileSinksComeAndGo) {
  Log::ScopedCapture capture;
  constexpr int kThreads = 4;
  constexpr int kMessages = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < kMessages; ++i) Log::Info("worker");
    });
  }
  // The list changes while the workers walk it. The first capture stays in place throughout, so it
  // must receive all 4 * 500 = 2000 messages.
  for (int i = 0; i < 200; ++i) {
    auto other = std::make_shared<CaptureSink>();
    Log::AddSink(other);
    Log::RemoveSink(other);
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(static_cast<size_t>(kThreads * kMessages), capture->Count(LogLevel::Info));
}

TEST(AssertDeathTest, LogsTheExpressionMessageAndPlaceThenAborts) {
  // The statement runs in a child process, so clearing the sinks there leaves this process alone
  // and sends the message to stderr, where it is matched. The text is a regular expression: the
  // brackets are escaped, and the line number is left open so that edits above do not break it.
  EXPECT_DEATH(
      {
        Log::ClearSinks();
        int lanes = 2;
        RM_ASSERT(lanes == 3, "lane count");
      },
      "Assertion failed: lanes == 3 \\(lane count\\) at .*LogTest.cpp:[0-9]+");
}

}  // namespace
}  // namespace Engine
