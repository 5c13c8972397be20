// The game's sound, heard as a player would: the real program plays a round in
// the offscreen window with OpenAL Soft writing everything it mixes to a wave
// file, and the cues the run reports are looked for in that file at the moments
// the device's clock gave for them. Music is off for the round, so whatever is
// not a cue must be silence.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/audio/SoundClip.h"
#include "engine/content/JsonTree.h"
#include "engine/core/PrefsStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveOutput.h"

namespace {

using Engine::JsonTree::Value;

struct GameRun {
  int ExitCode = -1;
  std::string Output;
  Value Report;
};

GameRun RunGame(const std::string& environment, const std::string& arguments, const std::filesystem::path& report) {
  const std::string command =
      environment + " " + RM_RUNGMARK_BIN + " " + arguments + " --report " + report.string() + " 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.Output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  Engine::ContentErrors errors;
  Engine::JsonTree::Parse(text.str(), report.string(), run.Report, errors);
  return run;
}

double Number(const Value& object, std::string_view key) {
  const Value* v = object.Find(key);
  return v != nullptr && v->Number() != nullptr ? *v->Number() : -1.0;
}

// A fresh store that starts on `levelFile` of the catalogue, with the music as given.
void SeedStore(const std::filesystem::path& dataDir, const std::string& levelFile, bool music) {
  std::ifstream in(std::filesystem::path(RM_SOURCE_CONTENT_DIR) / "settings/levels_collection.json");
  std::stringstream text;
  text << in.rdbuf();
  Value catalogue;
  Engine::ContentErrors errors;
  ASSERT_TRUE(Engine::JsonTree::Parse(text.str(), "levels_collection.json", catalogue, errors));
  int index = -1;
  int i = 0;
  std::function<void(const Value&)> find = [&](const Value& v) {
    if (const auto* array = v.AsArray()) {
      for (const Value& e : *array) {
        if (e.String() && *e.String() == levelFile && index < 0) index = i;
        if (e.String()) ++i;
        find(e);
      }
    } else if (const auto* object = v.AsObject()) {
      for (const auto& [key, e] : *object) find(e);
    }
  };
  find(catalogue);
  ASSERT_GE(index, 0) << levelFile << " is not in the catalogue";
  std::filesystem::create_directories(dataDir);
  auto store = Engine::PrefsStore::Open(dataDir / "prefs.db");
  ASSERT_NE(store, nullptr);
  store->SetInt("ls_current_level", index);
  store->SetInt("music_enabled", music ? 1 : 0);
  store->Flush();
}

struct Play {
  std::string Name;
  double At = 0.0;
  double Pitch = 1.0;
  bool Audible = false;
};

std::vector<Play> Plays(const Value& report) {
  std::vector<Play> plays;
  const Value* sound = report.Find("sound");
  const Value* list = sound ? sound->Find("plays") : nullptr;
  if (list == nullptr || list->AsArray() == nullptr) return plays;
  for (const Value& p : *list->AsArray()) {
    const Value* audible = p.Find("audible");
    plays.push_back({*p.Find("name")->String(), Number(p, "at"), Number(p, "pitch"),
                     audible && audible->Bool() && *audible->Bool()});
  }
  return plays;
}

std::map<std::string, int> Counts(const std::vector<Play>& plays) {
  std::map<std::string, int> counts;
  for (const Play& p : plays) ++counts[p.Name];
  return counts;
}

// What the hazards did by the report's own tally is what the cues say happened.
void ExpectCuesMatchTheHazards(const Value& report, const std::map<std::string, int>& cues) {
  const Value* h = report.Find("hazards");
  ASSERT_NE(h, nullptr);
  auto count = [&](const char* name) { return cues.count(name) ? cues.at(name) : 0; };
  EXPECT_EQ(count("knockdown"), Number(*h, "knockdowns_player") + Number(*h, "knockdowns_rivals"));
  EXPECT_EQ(count("platform_fall"), Number(*h, "platforms_fell"));
  EXPECT_EQ(count("boost"), Number(*h, "boosts_taken"));
  // Coins that land in the same frame chime once.
  EXPECT_LE(count("coin"), Number(*h, "coins"));
  EXPECT_EQ(count("coin") > 0, Number(*h, "coins") > 0);
  // A won round ends with the fanfare, a lost one with the sting.
  EXPECT_EQ(count("win"), Number(report, "completed"));
  EXPECT_EQ(count("lose"), Number(report, "failed"));
}

TEST(GameSound, ARoundSoundsItsCuesAtTheirMomentsAndIsSilentBetween) {
  Tests::TempDir dir;
  const auto wav = dir / "round.wav";
  const auto conf = Tests::WaveOutput::WriteConfig(dir.Path(), wav);
  // The catalogue's busiest level: balls, geysers, boosts, falling platforms and coins.
  SeedStore(dir / "data", "levels/level_09.json", false);
  const GameRun run =
      RunGame("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=wave ALSOFT_CONF=" + conf.string(),
              "--autoplay --frames 1100 --seed 11 --data-dir " + (dir / "data").string(), dir / "report.json");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const Value* sound = run.Report.Find("sound");
  ASSERT_NE(sound, nullptr) << run.Output;
  ASSERT_TRUE(sound->Find("device") && *sound->Find("device")->Bool()) << "no audio device opened:\n" << run.Output;

  const std::vector<Play> plays = Plays(run.Report);
  const auto cues = Counts(plays);
  ExpectCuesMatchTheHazards(run.Report, cues);
  // A round on this level has plenty to hear.
  for (const char* cue : {"click", "pickup", "step", "platform_crack", "platform_fall"})
    EXPECT_GT(cues.count(cue), 0u) << cue << " never played";
  EXPECT_GE(cues.size(), 8u) << "kinds of cue heard in the round";

  // How long each cue sounds, from the shipped files.
  std::map<std::string, double> length;
  for (const auto& [name, n] : cues) {
    std::string error;
    auto clip =
        Engine::LoadSoundFile(std::filesystem::path(RM_SOURCE_CONTENT_DIR) / ("sounds/" + name + ".wav"), error);
    ASSERT_TRUE(clip) << error;
    length[name] = clip->Seconds();
  }

  const Tests::WaveOutput out = Tests::WaveOutput::Read(wav);
  ASSERT_EQ(out.SampleRate, 22050);
  // The file holds the whole round: it ends no more than two mixing periods
  // before the last cue (the run may stop on the frame that asked for it).
  ASSERT_GT(out.Seconds(), plays.back().At - 0.1);
  // Every cue is heard right when the device clock said it started (the device
  // mixes ahead by a period or two, so allow a quarter of a second). A cue asked
  // for in the run's last moments is cut short when the game closes its device,
  // so it is listened for only where the file still has its opening.
  size_t listened = 0;
  for (const Play& p : plays) {
    ASSERT_TRUE(p.Audible) << p.Name << " at " << p.At;
    const double until = p.At + std::min(0.25, length[p.Name]) + 0.05;
    if (until > out.Seconds()) continue;
    EXPECT_GT(out.PeakRms(p.At, until), 0.01) << p.Name << " at " << p.At << " s is silent";
    ++listened;
  }
  EXPECT_GE(listened + 3, plays.size()) << "only the last few cues may be cut off";
  // Away from every cue there is nothing: the sound comes from the cues alone.
  std::vector<std::pair<double, double>> busy;
  for (const Play& p : plays) busy.push_back({p.At - 0.02, p.At + length[p.Name] * 2.0 + 0.3});  // pitch 0.5 at most
  double quietChecked = 0.0;
  for (double t = 0.0; t + 0.05 < out.Seconds(); t += 0.05) {
    bool near = false;
    for (const auto& [from, to] : busy) near = near || (t + 0.05 > from && t < to);
    if (near) continue;
    EXPECT_LT(out.Rms(t, t + 0.05), 0.002) << "sound at " << t << " s with no cue near";
    quietChecked += 0.05;
  }
  EXPECT_GT(quietChecked, 2.0) << "seconds of silence between the cues";

  // The moments follow the race: the staircase is finished after its steps, and the fanfare comes after that.
  auto first = [&](const std::string& name) {
    for (const Play& p : plays)
      if (p.Name == name) return p.At;
    return -1.0;
  };
  auto last = [&](const std::string& name) {
    double at = -1.0;
    for (const Play& p : plays)
      if (p.Name == name) at = p.At;
    return at;
  };
  // Order by when the game asked: a fast machine runs frames ahead of the device's
  // clock, so cues a few frames apart may share one device time.
  auto firstIndex = [&](const std::string& name) {
    for (size_t i = 0; i < plays.size(); ++i)
      if (plays[i].Name == name) return static_cast<int>(i);
    return -1;
  };
  auto lastIndex = [&](const std::string& name) {
    int at = -1;
    for (size_t i = 0; i < plays.size(); ++i)
      if (plays[i].Name == name) at = static_cast<int>(i);
    return at;
  };
  if (cues.count("win")) {
    EXPECT_GT(firstIndex("stairs_complete"), lastIndex("step")) << "the chime follows the last knock";
    EXPECT_GT(firstIndex("win"), firstIndex("stairs_complete"));
    EXPECT_GE(first("win"), first("stairs_complete"));
  }
  EXPECT_LT(first("click"), first("pickup")) << "the privacy card's button is the first sound";
  EXPECT_GT(last("pickup"), first("pickup"));
}

TEST(GameSound, TheMenuMusicPlaysWhenMusicIsOn) {
  Tests::TempDir dir;
  const auto wav = dir / "menu.wav";
  const auto conf = Tests::WaveOutput::WriteConfig(dir.Path(), wav);
  SeedStore(dir / "data", "levels/level_02.json", true);
  const GameRun run = RunGame("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=wave ALSOFT_CONF=" + conf.string(),
                              "--frames 90 --seed 3 --data-dir " + (dir / "data").string(), dir / "report.json");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const Tests::WaveOutput out = Tests::WaveOutput::Read(wav);
  // The device mixes silence from the moment it opens until the start scene is
  // up, however long the machine takes to get there; then the loop starts and
  // plays on without a gap to the end of the run.
  double onset = -1.0;
  for (double t = 0.0; t + 0.05 < out.Seconds() && onset < 0.0; t += 0.05)
    if (out.Rms(t, t + 0.05) > 0.01) onset = t;
  ASSERT_GE(onset, 0.0) << "no music in " << out.Seconds() << " s\n" << run.Output;
  ASSERT_GT(out.Seconds() - onset, 1.0) << "the music starts at " << onset << " s of " << out.Seconds();
  for (double t = onset; t + 0.25 < out.Seconds(); t += 0.25) EXPECT_GT(out.Rms(t, t + 0.25), 0.01) << "music at " << t;
}

TEST(GameSound, HeadlessRunsOpenNoDeviceAndStillPlayTheirCues) {
  Tests::TempDir dir;
  // No wave backend asked for: a headless run must not even try a device.
  const GameRun run =
      RunGame("ALSOFT_DRIVERS=wave ALSOFT_CONF=/nonexistent",
              "--headless --autoplay --rounds 2 --seed 4 --data-dir " + (dir / "data").string(), dir / "report.json");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const Value* sound = run.Report.Find("sound");
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(*sound->Find("device")->Bool());
  EXPECT_EQ(run.Output.find("Audio: playing on"), std::string::npos) << run.Output;
  const std::vector<Play> plays = Plays(run.Report);
  ASSERT_FALSE(plays.empty());
  for (const Play& p : plays) EXPECT_FALSE(p.Audible) << p.Name;
  ExpectCuesMatchTheHazards(run.Report, Counts(plays));
  EXPECT_GT(Number(run.Report, "failed"), 0) << "this seed loses a round: the sting is counted too";
  // A pickup sounds higher the taller the stack it lands on: a run of pickups climbs.
  double lowest = 9.0;
  double highest = 0.0;
  for (const Play& p : plays) {
    if (p.Name != "pickup") continue;
    lowest = std::min(lowest, p.Pitch);
    highest = std::max(highest, p.Pitch);
  }
  EXPECT_FLOAT_EQ(lowest, 1.0f) << "the first plank of a stack plays as recorded";
  EXPECT_GT(highest, 1.2) << "a tall stack plays higher";
  // The store states the choices from the first run on.
  auto store = Engine::PrefsStore::Open(dir / "data/prefs.db");
  EXPECT_EQ(store->GetInt("sound_enabled", -1), 1);
  EXPECT_EQ(store->GetInt("music_enabled", -1), 1);
}

}  // namespace
