// The publisher pack in the real program: the bot answers the privacy card and
// closes the ads, every round played leaves one "level_start" and one
// "level_finish" in the events file with the report's result, the level count
// goes on across runs, interstitials keep their pacing, and a killed run leaves
// only whole lines that the next run appends to.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/support/TempDir.h"

namespace {

struct Event {
  std::string Name;
  std::string Result;
  std::string Placement;
  int Number = -1;
  int Count = -1;
  double GameTime = 0.0;
};

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every line of the file, which must all be whole events.
std::vector<Event> ReadEvents(const std::filesystem::path& file) {
  const std::string text = ReadAll(file);
  EXPECT_TRUE(text.empty() || text.back() == '\n') << "the file ends in a torn line";
  std::vector<Event> events;
  std::istringstream lines(text);
  static const std::regex whole(
      R"re(^\{"event": "[a-z_]+", "params": \{.*\}, "game_time": [0-9.]+, "wall_time": "[0-9T:.-]+Z"\}$)re");
  auto capture = [](const std::string& line, const char* pattern) {
    std::smatch m;
    return std::regex_search(line, m, std::regex(pattern)) ? m[1].str() : std::string();
  };
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(std::regex_match(line, whole)) << line;
    Event e;
    e.Name = capture(line, R"re(^\{"event": "([a-z_]+)")re");
    e.Result = capture(line, R"re("result": "([a-z_]+)")re");
    e.Placement = capture(line, R"re("placement": "([a-z_]*)")re");
    if (auto n = capture(line, R"re("level_number": ([0-9]+))re"); !n.empty()) e.Number = std::stoi(n);
    if (auto n = capture(line, R"re("level_count": ([0-9]+))re"); !n.empty()) e.Count = std::stoi(n);
    e.GameTime = std::stod(capture(line, R"re("game_time": ([0-9.]+))re"));
    events.push_back(e);
  }
  return events;
}

int RunBinary(const std::string& arguments, std::string* output = nullptr) {
  const std::string command = std::string(RM_RUNGMARK_BIN) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> buffer{};
  std::string out;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  const int status = pclose(pipe);
  if (output != nullptr) *output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The report's round results, in order.
std::vector<std::string> ReportedResults(const std::filesystem::path& report) {
  const std::string text = ReadAll(report);
  std::vector<std::string> results;
  static const std::regex result(R"re("result":"(completed|failed)")re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), result); it != std::sregex_iterator(); ++it)
    results.push_back((*it)[1].str());
  return results;
}

TEST(PublisherPack, EachRoundPlayedReportsOneStartAndOneFinishAndTheCountGoesOnAcrossRuns) {
  Tests::TempDir dir;
  const std::string data = (dir / "data").string();
  std::vector<std::string> reported;
  size_t before = 0;
  std::string output;
  for (int seed : {3, 5}) {
    const auto report = dir / ("report" + std::to_string(seed) + ".json");
    ASSERT_EQ(RunBinary("--headless --autoplay --rounds 6 --seed " + std::to_string(seed) + " --data-dir " + data +
                            " --report " + report.string(),
                        &output),
              0)
        << output;
    // The privacy card is asked on the first start only, and answered by the bot.
    EXPECT_EQ(output.find("MediationSdk: privacy consent accepted") != std::string::npos, seed == 3) << output;
    const auto results = ReportedResults(report);
    ASSERT_EQ(results.size(), 6u);
    reported.insert(reported.end(), results.begin(), results.end());
    const auto events = ReadEvents(dir / "data" / "events.jsonl");
    std::vector<Event> run(events.begin() + static_cast<long>(before), events.end());
    before = events.size();
    int starts = 0;
    std::vector<std::string> finishes;
    for (const Event& e : run) {
      if (e.Name == "level_start") ++starts;
      if (e.Name == "level_finish") finishes.push_back(e.Result);
    }
    EXPECT_EQ(starts, 6) << "seed " << seed;
    EXPECT_EQ(finishes, results) << "seed " << seed;
    output.clear();
  }
  // Over both runs: counts rise one by one, numbers are one-based and advance
  // only after a completed round; interstitials come from level index 4 on and
  // at least 30 s of game time apart within a run.
  const auto events = ReadEvents(dir / "data" / "events.jsonl");
  int expectedCount = 1;
  int levelIndex = 0;
  double lastAd = -1.0;
  double lastTime = 0.0;
  int ads = 0;
  for (const Event& e : events) {
    if (e.GameTime < lastTime) lastAd = -1.0;  // the second run's clock starts again
    lastTime = e.GameTime;
    if (e.Name == "level_start") {
      EXPECT_EQ(e.Count, expectedCount++);
      EXPECT_EQ(e.Number, levelIndex + 1);
    }
    if (e.Name == "level_finish" && e.Result == "completed") ++levelIndex;
    if (e.Name == "video_ads_started" && e.Placement == "ad_on_next_level" && e.Result == "start") {
      ++ads;
      EXPECT_GE(levelIndex, 4);
      if (lastAd >= 0.0) {
        EXPECT_GE(e.GameTime - lastAd, 30.0);
      }
      lastAd = e.GameTime;
    }
  }
  EXPECT_EQ(expectedCount, 13);
  EXPECT_GE(ads, 1) << "the bot saw and closed interstitials";
}

TEST(PublisherPack, AKilledRunLeavesOnlyWholeLinesAndTheNextRunAppends) {
  Tests::TempDir dir;
  const auto data = dir / "data";
  const auto file = data / "events.jsonl";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string dataArg = data.string();
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execl(RM_RUNGMARK_BIN, RM_RUNGMARK_BIN, "--headless", "--autoplay", "--rounds", "500", "--seed", "7", "--data-dir",
          dataArg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Killed mid-round, once a few rounds are in the file.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  size_t finishes = 0;
  while (std::chrono::steady_clock::now() < deadline && finishes < 3) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string text = ReadAll(file);
    finishes = 0;
    for (size_t at = text.find("level_finish"); at != std::string::npos; at = text.find("level_finish", at + 1))
      ++finishes;
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(finishes, 3u) << "the run made too little progress to be killed mid-way";
  const auto killed = ReadEvents(file);
  ASSERT_FALSE(killed.empty());
  int lastCount = 0;
  for (const Event& e : killed)
    if (e.Name == "level_start") lastCount = e.Count;

  std::string output;
  ASSERT_EQ(RunBinary("--headless --autoplay --rounds 2 --seed 8 --data-dir " + data.string(), &output), 0) << output;
  const auto after = ReadEvents(file);
  ASSERT_GT(after.size(), killed.size());
  for (size_t i = killed.size(); i < after.size(); ++i) {
    if (after[i].Name == "level_start") {
      EXPECT_EQ(after[i].Count, ++lastCount);
      break;
    }
  }
}

}  // namespace
