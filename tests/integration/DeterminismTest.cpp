// The real program replays exactly: the same seed and options give the same
// report (timings aside) and the same store; another seed gives another run.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

struct Played {
  int ExitCode = -1;
  std::string Report;  // timing fields taken out
  std::string Store;   // every entry, in key order
};

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Timings (fields named "..._us" or "..._ms", whatever they hold) differ from run
// to run; the rest of the report, in its order, is what must replay.
void DropTimings(nlohmann::ordered_json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end();) {
      const std::string& key = it.key();
      const bool timing = key.size() > 3 && (key.ends_with("_us") || key.ends_with("_ms"));
      if (timing) {
        it = value.erase(it);
      } else {
        DropTimings(*it);
        ++it;
      }
    }
  } else if (value.is_array()) {
    for (auto& item : value) DropTimings(item);
  }
}

std::string WithoutTimings(const std::string& report) {
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(report, nullptr, false);
  if (json.is_discarded()) return "not JSON: " + report;
  DropTimings(json);
  return json.dump();
}

// Every row as "key type value" lines, values quoted by SQLite itself.
std::string DumpStore(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &rows, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(rows) == SQLITE_ROW) {
        for (int c = 0; c < 3; ++c)
          out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, c))) + " ";
        out += "\n";
      }
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return out;
}

Played Play(const Tests::TempDir& dir, const std::string& name, int seed) {
  const auto data = dir / name;
  const auto report = dir / (name + ".json");
  const std::string command = std::string(RM_RUNGMARK_BIN) + " --headless --autoplay --rounds 2 --seed " +
                              std::to_string(seed) + " --data-dir " + data.string() + " --report " + report.string() +
                              " >/dev/null 2>&1";
  Played run;
  const int status = std::system(command.c_str());
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Report = WithoutTimings(ReadFile(report));
  run.Store = DumpStore(data / "prefs.db");
  return run;
}

TEST(Determinism, TheSameSeedReplaysTheRunAndAnotherSeedDoesNot) {
  Tests::TempDir dir;
  const Played first = Play(dir, "first", 21);
  const Played again = Play(dir, "again", 21);
  const Played other = Play(dir, "other", 22);
  for (const Played* run : {&first, &again, &other}) {
    ASSERT_EQ(run->ExitCode, 0);
    ASSERT_NE(run->Report.find("\"rounds\":2"), std::string::npos) << run->Report;
    ASSERT_NE(run->Store.find("ls_current_level"), std::string::npos) << run->Store;
  }
  EXPECT_EQ(first.Report, again.Report);
  EXPECT_EQ(first.Store, again.Store);
  EXPECT_EQ(first.Report.find("_us\""), std::string::npos) << "timings are left out of the comparison";
  EXPECT_NE(first.Report.find("\"round_results\""), std::string::npos) << "the rest is kept";
  EXPECT_NE(first.Report + first.Store, other.Report + other.Store) << "another seed plays another run";
  EXPECT_NE(first.Store, other.Store) << "the stored level order comes from the seed";
}

}  // namespace
