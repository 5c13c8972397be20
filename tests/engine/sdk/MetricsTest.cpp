// The metrics SDK's events file: typed values in key order, whole synced lines
// appended by each send, a torn tail from a killed run cut off, nothing kept
// after a declined consent, and one error for a folder that cannot be written.
#include "engine/sdk/Metrics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/sdk/Consent.h"
#include "tests/support/TempDir.h"

namespace Engine::Sdk {
namespace {

// Drives a reporter that queues events in memory and writes them out when asked, then reads back
// the events.jsonl it leaves in a temporary folder. The fixture points the reporter at that folder
// before each test, so a test only reports, sends and inspects the file, the counters or the
// captured log. Reading in binary mode keeps line endings and torn bytes exactly as written.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MetricsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh in-memory store before and after each test keeps a stored consent answer from
    // reaching the next one.
    Prefs::Install(PrefsStore::InMemory());
    _reporter.SetFolder(_dir.Path());
  }
  void TearDown() override { Prefs::Install(PrefsStore::InMemory()); }

  // Declared before the reporter and so destroyed after it: the folder outlives the object that
  // writes there.
  Tests::TempDir _dir;
  MetricsReporter _reporter;
};

TEST(MetricsLine, TypedValuesInTheOrderGivenWithStringsEscaped) {
  MetricsEvent e{"level_finish",
                 {{"level_number", int32_t{3}},
                  {"level_name", std::string("levels/\"a\"\\b\n")},
                  {"level_random", false},
                  {"price", 0.5f}},
                 12.25,
                 "2026-01-02T03:04:05.006Z"};
  // Inside the raw string the backslashes are literal, so a quote, a backslash and a newline must
  // each come out as a two-character escape. Game time is padded to three decimals, 12.25 becoming
  // 12.250, while the float parameter stays 0.5.
  EXPECT_EQ(MetricsReporter::ToJsonLine(e),
            R"({"event": "level_finish", "params": {"level_number": 3, "level_name": "levels/\"a\"\\b\n", )"
            R"("level_random": false, "price": 0.5}, "game_time": 12.250, "wall_time": "2026-01-02T03:04:05.006Z"})");
}

TEST_F(MetricsFile, EachSendAppendsItsQueueAsWholeLinesAndEmptiesIt) {
  _reporter.ReportEvent("a", {{"n", int32_t{1}}});
  _reporter.ReportEvent("b", {});
  EXPECT_EQ(_reporter.Queued(), 2u);
  ASSERT_TRUE(_reporter.SendEventsBuffer());
  EXPECT_EQ(_reporter.Queued(), 0u);
  _reporter.ReportEvent("c", {{"ok", true}});
  ASSERT_TRUE(_reporter.SendEventsBuffer());
  const std::string text = ReadAll(_dir / "events.jsonl");
  std::istringstream lines(text);
  std::vector<std::string> events;
  // Cutting at the first comma keeps only the event name and drops the parameters and times.
  for (std::string line; std::getline(lines, line);) events.push_back(line.substr(0, line.find(',')));
  EXPECT_EQ(events, (std::vector<std::string>{R"({"event": "a")", R"({"event": "b")", R"({"event": "c")"}));
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(_reporter.Sent(), 3);
  EXPECT_EQ(_reporter.SentByName().front(), (std::pair<std::string, int64_t>{"a", 1}));
}

TEST_F(MetricsFile, ATornLastLineLeftByAKilledRunIsCutBeforeTheNextAppend) {
  Tests::TempDir& dir = _dir;
  dir.Write("events.jsonl", "{\"event\": \"whole\"}\n{\"event\": \"to");
  Log::ScopedCapture log;
  _reporter.ReportEvent("next", {});
  ASSERT_TRUE(_reporter.SendEventsBuffer());
  const std::string text = ReadAll(dir / "events.jsonl");
  // The intact line is 18 characters plus its newline, hence 19.
  EXPECT_EQ(text.substr(0, 19), "{\"event\": \"whole\"}\n");
  EXPECT_EQ(text.find("\"to"), std::string::npos);
  EXPECT_NE(text.find("{\"event\": \"next\""), std::string::npos);
  EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
}

TEST_F(MetricsFile, NothingIsRecordedOnceThePlayerDeclined) {
  _reporter.ReportEvent("before", {});
  PrivacyConsent::Store(ConsentAnswer::Declined);
  _reporter.ReportEvent("after", {});
  // Sending still succeeds, although the event queued before the answer is dropped as well.
  EXPECT_TRUE(_reporter.SendEventsBuffer());
  EXPECT_FALSE(std::filesystem::exists(_dir / "events.jsonl"));
  EXPECT_EQ(_reporter.Sent(), 0);
}

TEST_F(MetricsFile, AnUnwritableFolderLogsOneErrorAndTheGameGoesOn) {
  _reporter.SetFolder(_dir / "missing" / "deeper");
  Log::ScopedCapture log;
  for (int i = 0; i < 3; ++i) {
    _reporter.ReportEvent("x", {});
    EXPECT_FALSE(_reporter.SendEventsBuffer());
    // A failed send empties the queue too, so events do not pile up while the folder stays
    // unwritable.
    EXPECT_EQ(_reporter.Queued(), 0u);
  }
  EXPECT_EQ(log->Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace Engine::Sdk
