// The analytics service: fixed strings, the records it collects and sends, the
// placement rules, the order of receivers; and the two receivers' output.
#include "game/analytics/OrvaneAnalyticsService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/sdk/Metrics.h"
#include "game/analytics/EventReceivers.h"
#include "game/analytics/StateData.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace Modules::OrvanePack::Analytics {
namespace {

using StateData::AdsStateData;
using Tests::RecordingReceiver;

// Puts values into the trackers or straight into the static state records, calls the service, and
// compares the text lines its recording receivers wrote. Collecting copies the trackers into the
// session record, and sending passes that record to each receiver in turn, so a level event is
// right only if collecting came first. The last two tests leave the service out and call a
// receiver directly, reading the metrics file or the captured log. The records and the metrics
// reporter are shared by the process, so their state outlives a test.
TEST(AnalyticsStrings, EveryValueHasItsFixedStringAndUnknownValuesFallBack) {
  EXPECT_EQ(AdTypeToString(AdTypes::Interstitial), "interstitial");
  EXPECT_EQ(AdTypeToString(AdTypes::Rewarded), "rewarded");
  EXPECT_EQ(AdTypeToString(AdTypes::Banner), "banner");
  EXPECT_EQ(AdTypeToString(static_cast<AdTypes>(8)), "non_detected");
  // Matched by number rather than by name, so reordering the enumerators fails here just as
  // changing a string does.
  const std::pair<int, const char*> results[] = {{0, "watched"},      {1, "sucess"},    {2, "not_available"},
                                                 {3, "clicked"},      {4, "canceled"},  {5, "start"},
                                                 {6, "non_detected"}, {7, "available"}, {9, "non_detected"}};
  for (auto [value, text] : results) EXPECT_EQ(AdResultsToString(static_cast<AdResults>(value)), text) << value;
  const std::pair<int, const char*> levels[] = {
      {0, "completed"}, {1, "failed"}, {2, "restarted"}, {3, "leave"}, {7, ""}};
  for (auto [value, text] : levels) EXPECT_EQ(LevelResultsToString(static_cast<LevelResults>(value)), text) << value;
}

class Service : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trackers and the service must be bound before Init, since that is when the service is
    // given the trackers it collects from.
    Tests::BindDefaultTrackers(container, Tests::Catalogue(10), connection);
    container.Bind<IAnalyticsService>(service);
    container.Init();
  }
  Tests::StoreInTempDir store;
  // Both receivers write to this one list, so their relative order shows. They keep a reference to
  // it, which is why it is declared before the service.
  std::vector<std::string> log;
  // The container is given this same object, so a test can take the connection down in the middle
  // of its run.
  std::shared_ptr<Tests::FixedConnection> connection = std::make_shared<Tests::FixedConnection>();
  std::shared_ptr<OrvaneAnalyticsService> service =
      std::make_shared<OrvaneAnalyticsService>(OrvaneAnalyticsService::ReceiverList{
          std::make_shared<RecordingReceiver>(log, "first"), std::make_shared<RecordingReceiver>(log, "second")});
  Root::ContainerComponentModel::Container container;
};

TEST_F(Service, AFinishSentWithoutCollectingCarriesTheResetRecord) {
  // The 9 is left in the static record to show that making a service resets it: the line below
  // begins with level 0. The new service is never given trackers, so sending must work without
  // them.
  StateData::SessionState::LevelNumber = 9;
  OrvaneAnalyticsService fresh({std::make_shared<RecordingReceiver>(log)});
  fresh.SendLevelCompletedEvent();
  EXPECT_EQ(log, std::vector<std::string>{"finish 0  0 normal 0 listed normal leave 0 0 0"});
}

TEST_F(Service, EachEventReachesTheReceiversInListOrder) {
  service->OnLevelUp(5);
  EXPECT_EQ(log, (std::vector<std::string>{"first: levelup 5", "second: levelup 5"}));
}

TEST_F(Service, PlacementIsEmptyUntilAnInterstitialEventAndABannerWatchIsAlwaysBanner) {
  // No interstitial event has been sent yet, so this line carries no placement, seen as two spaces
  // in a row.
  AdsStateData::AdType = AdTypes::Rewarded;
  AdsStateData::Result = AdResults::Start;
  service->SendAdStartedEvent();
  AdsStateData::AdType = AdTypes::Interstitial;
  AdsStateData::Result = AdResults::Sucess;
  // The connection is looked up as each event is sent, with no collecting in between, so just this
  // one event reads offline.
  connection->Connected = false;
  service->SendAdAvailableEvent();
  connection->Connected = true;
  // The placement set by the interstitial event stays in force, and this rewarded event carries
  // ad_on_next_level as well.
  AdsStateData::AdType = AdTypes::Rewarded;
  AdsStateData::Result = AdResults::Watched;
  service->SendAdWatchEvent();
  // A banner watch replaces the remembered placement with its own.
  AdsStateData::AdType = AdTypes::Banner;
  service->SendAdWatchEvent();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "first: started rewarded  start online", "second: started rewarded  start online",
                     "first: available interstitial ad_on_next_level sucess offline",
                     "second: available interstitial ad_on_next_level sucess offline",
                     "first: watch rewarded ad_on_next_level watched online",
                     "second: watch rewarded ad_on_next_level watched online",
                     "first: watch banner banner watched online", "second: watch banner banner watched online"}));
}

TEST_F(Service, CollectingReadsEveryTrackerForTheLevelBeingPlayed) {
  using namespace StateTrackers;
  container.Component<ILevelStartsProviderService>()->SetLevelStarts(12);
  container.Component<ILevelResultProviderService>()->SetLevelResult(LevelResults::LevelFailed);
  // Progress is held as a fraction but sent as a whole percentage, so 0.5 appears as 50 in the
  // finish line.
  container.Component<ILevelProgressProviderService>()->SetProgress(0.5f);
  // One-based level numbers of a 10-level catalogue: the name, loop and random flag
  // are those of the level played, so number 1 is the catalogue's first entry.
  struct Case {
    int Number;
    // A fragment of the start line. Number 11 is past the ten levels, so it counts as loop 1 and
    // its name is drawn at random. The fragment for it therefore begins after the name.
    const char* Expected;
  } cases[] = {{1, "first: start 1 levels/level_0.json 12 normal 0 listed normal"},
               {10, "first: start 10 levels/level_9.json 12 normal 0 listed normal"},
               {11, " 12 normal 1 random normal"}};
  for (const Case& c : cases) {
    log.clear();
    // Set before collecting, because the level's name, loop and random flag are worked out from
    // this number.
    container.Component<ICurrentLevelProviderService>()->SetCurrentLevel(c.Number);
    service->CollectSessionStateDataFromProviders();
    service->SendLevelStartedEvent();
    service->SendLevelCompletedEvent();
    // Two receivers give two start lines, then two finish lines. Index 0 is the first receiver's
    // start and index 2 its finish.
    EXPECT_NE(log[0].find(c.Expected), std::string::npos) << log[0];
    // Result, time, progress and continues, in that order. The timer was never started, so the
    // time is 0.
    EXPECT_NE(log[2].find(" failed 0 50 0"), std::string::npos) << log[2];
  }
}

TEST(MetricsReceiverTest, ALevelStartIsSevenTypedKeysInOrderAndSendsTheBuffer) {
  Tests::StoreInTempDir store;
  Engine::Sdk::MetricsReporter& metrics = Engine::Sdk::Metrics();
  // The reporter is shared, and events still queued from elsewhere would upset the counts below.
  metrics.Reset();
  metrics.SetFolder(store.Dir.Path());
  EventReceivers::MetricsEventsReceiver receiver;
  receiver.OnVideoAdsWatch("rewarded", "", "watched", true);
  EXPECT_EQ(metrics.Queued(), 1u) << "an ad report waits for the next send";
  // A level start sends the whole queue, including the ad report that was waiting, so the file now
  // holds two lines in the order they were made.
  receiver.OnLevelStart(3, "levels/level_02.json", 12, "normal", 0, false, "normal");
  EXPECT_EQ(metrics.Queued(), 0u);
  std::ifstream in(store.Dir / "events.jsonl");
  std::string watch, start;
  std::getline(in, watch);
  std::getline(in, start);
  // The first 124 characters end just after the params object. The rest of the line is left
  // unchecked.
  EXPECT_EQ(watch.substr(0, 124),
            R"({"event": "video_ads_started", "params": {"ad_type": "rewarded", "placement": "", "result": "watched", )"
            R"("connection": true}, )");
  EXPECT_EQ(start.substr(0, start.find(", \"game_time\"")),
            R"({"event": "level_start", "params": {"level_number": 3, "level_name": "levels/level_02.json", )"
            R"("level_count": 12, "level_diff": "normal", "level_loop": 0, "level_random": false, )"
            R"("level_type": "normal"})");
  // A finish is sent at once as well. The stream has stopped after the second line, so it goes on
  // to read the one added now.
  receiver.OnLevelFinish(3, "n", 12, "normal", 0, false, "normal", "failed", 7, 0, 0);
  std::string finish;
  std::getline(in, finish);
  EXPECT_NE(finish.find(R"("level_type": "normal", "result": "failed", "time": 7, "progress": 0, "continue": 0})"),
            std::string::npos)
      << finish;
  // Takes the shared reporter off the temporary folder before that folder is removed.
  metrics.Reset();
  metrics.SetFolder(std::nullopt);
}

TEST(DebugLogReceiverTest, WritesTheLabelAndTheMessageBlock) {
  EventReceivers::DebugLogEventsReceiver receiver;
  Engine::Log::ScopedCapture log;
  receiver.OnLevelUp(5);
  receiver.OnRateUs("win", 4);
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Info, "<color=darkblue>OrvanePack:<b>LevelUp</b></color>\n Level: 5"));
  // Contains accepts part of a message, so the coloured prefix already checked above is left out
  // here.
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Info, "<b>RateUs</b></color>\n ShowReason: win\nRateResult4"));
}

}  // namespace
}  // namespace Modules::OrvanePack::Analytics
