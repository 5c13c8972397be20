// A receiver that keeps every call as one line, a container with the pack's
// default trackers bound, and a store in a temporary folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/analytics/TrackerServices.h"
#include "game/frame/Container.h"
#include "tests/support/TempDir.h"

namespace Modules::OrvanePack::Tests {

// Turns calls into plain text so that a test can compare a whole sequence at once, and supplies
// the container, connection and level list an analytics service runs on. A test binds the
// trackers, adds its service, calls Init on the container, and then reads the lines collected in
// its own vector. The connection can be kept by the test and changed between events, since the
// container shares it. The line formats are a contract with the expected strings in the tests,
// down to the single spaces.
class RecordingReceiver final : public Analytics::IAnalyticsEventsReceiver {
 public:
  // The vector is kept by reference and must outlive the receiver. Several receivers may share
  // one, and the name then tells their lines apart.
  explicit RecordingReceiver(std::vector<std::string>& log, std::string name = "")
      : _log(log), _name(std::move(name)) {}
  void OnVideoAdsAvailable(const std::string& t, const std::string& p, const std::string& r, bool c) override {
    // The fields are joined by single spaces, so an empty placement shows as two spaces in a row.
    Keep("available " + t + " " + p + " " + r + (c ? " online" : " offline"));
  }
  void OnVideoAdsStarted(const std::string& t, const std::string& p, const std::string& r, bool c) override {
    Keep("started " + t + " " + p + " " + r + (c ? " online" : " offline"));
  }
  void OnVideoAdsWatch(const std::string& t, const std::string& p, const std::string& r, bool c) override {
    Keep("watch " + t + " " + p + " " + r + (c ? " online" : " offline"));
  }
  // This and the other calls recorded as a bare word show that the event arrived, but not what it
  // carried.
  void OnPaymentSucceed(const std::string&, const std::string&, float, const std::string&) override { Keep("payment"); }
  void OnRateUs(const std::string&, int) override { Keep("rate"); }
  void OnLevelStart(int n, const std::string& name, int count, const std::string& diff, int loop, bool random,
                    const std::string& type) override {
    // Number, name, starts, difficulty, loop, random or listed, type. Level 1 started 12 times
    // gives "start 1 levels/level_0.json 12 normal 0 listed normal".
    Keep("start " + std::to_string(n) + " " + name + " " + std::to_string(count) + " " + diff + " " +
         std::to_string(loop) + " " + (random ? "random" : "listed") + " " + type);
  }
  void OnLevelFinish(int n, const std::string& name, int count, const std::string& diff, int loop, bool random,
                     const std::string& type, const std::string& result, int time, int progress, int cont) override {
    // Begins with the same fields as a start line and then adds result, time, progress and
    // continues, so a failed level at half progress ends in "failed 0 50 0".
    Keep("finish " + std::to_string(n) + " " + name + " " + std::to_string(count) + " " + diff + " " +
         std::to_string(loop) + " " + (random ? "random" : "listed") + " " + type + " " + result + " " +
         std::to_string(time) + " " + std::to_string(progress) + " " + std::to_string(cont));
  }
  void OnTutorial(const std::string&) override { Keep("tutorial"); }
  void OnTechincal(const std::string&, bool) override { Keep("technical"); }
  void OnLevelUp(int level) override { Keep("levelup " + std::to_string(level)); }
  void OnError(const std::string&, const std::string&, const std::string&) override { Keep("error"); }
  void OnSkinUnlock(const std::string&, const std::string&, const std::string&, const std::string&) override {
    Keep("skin");
  }

 private:
  // A receiver without a name writes the bare line, which keeps the expected strings short when
  // there is just one.
  void Keep(const std::string& line) { _log.push_back(_name.empty() ? line : _name + ": " + line); }
  std::vector<std::string>& _log;
  std::string _name;
};

// A connection answer the test sets.
class FixedConnection final : public StateTrackers::IConnectionStatusService {
 public:
  // Online unless a test says otherwise. It is read anew at each call, so a change takes effect
  // with the next event.
  bool Connected = true;
  bool HasConnection() override { return Connected; }
};

struct StoreInTempDir {
  // Dir is a member, so the folder already exists when this body runs and the file can be opened
  // in it.
  StoreInTempDir() { Engine::Prefs::Install(Engine::PrefsStore::Open(Dir / "prefs.db")); }
  // Runs before Dir is destroyed, so the file-backed store is replaced before its folder goes
  // away.
  ~StoreInTempDir() { Engine::Prefs::Install(Engine::PrefsStore::InMemory()); }
  ::Tests::TempDir Dir;
};

// The eight default trackers bound in `container` (connection fixed), over `levels`.
inline void BindDefaultTrackers(Root::ContainerComponentModel::IContainer& container,
                                std::shared_ptr<const LevelSpawner::LevelsCollection> levels,
                                std::shared_ptr<FixedConnection> connection = std::make_shared<FixedConnection>()) {
  using namespace StateTrackers;
  // Moves only this function's pointer. A caller that passed its own connection still holds the
  // object and can switch it later.
  container.Bind<IConnectionStatusService>(std::move(connection));
  container.Bind<IContinueForAdCounterService>(std::make_shared<ContinueForAdCounter>());
  container.Bind<ICurrentLevelProviderService>(std::make_shared<CurrentLevelProvider>());
  // The one tracker that needs the catalogue: it turns the current level number into a name, a
  // loop and a random flag.
  container.Bind<ILevelInfoProviderSerivce>(std::make_shared<LevelInfoProvider>(std::move(levels)));
  container.Bind<ILevelProgressProviderService>(std::make_shared<LevelProgressProviderService>());
  container.Bind<ILevelResultProviderService>(std::make_shared<LevelResultProvider>());
  container.Bind<ILevelTimerService>(std::make_shared<LevelTimer>());
  // Init is left to the caller, who may still have a service of its own to bind.
  container.Bind<ILevelStartsProviderService>(std::make_shared<LevelStartsProviderService>());
}

// A catalogue of `n` levels named "levels/level_<i>.json".
inline std::shared_ptr<LevelSpawner::LevelsCollection> Catalogue(int n) {
  auto levels = std::make_shared<LevelSpawner::LevelsCollection>();
  // Names count from zero while level numbers count from one, so in Catalogue(10) level number 10
  // is levels/level_9.json. With n at zero the catalogue is empty.
  for (int i = 0; i < n; ++i) levels->Levels.push_back("levels/level_" + std::to_string(i) + ".json");
  return levels;
}

}  // namespace Modules::OrvanePack::Tests
