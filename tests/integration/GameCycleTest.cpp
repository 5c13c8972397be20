// The whole game in process, headless: start scene, game scene, level loading,
// the screens of the cycle and rounds played by the autoplay bot through the real
// pointer path, with what the store keeps afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/Consent.h"
#include "engine/ui/RectTransform.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/autoplay/RaceView.h"
#include "game/autoplay/RunSession.h"
#include "game/currency/WalletsFacade.h"
#include "game/frame/EcsStartup.h"
#include "game/game_flow/GameTypes.h"
#include "game/game_flow/StateTransitionButton.h"
#include "game/levels/LevelSignals.h"
#include "game/scene_bridges/SceneView.h"
#include "game/screens/ScreenComponents.h"
#include "tests/support/TempDir.h"

namespace Modules::Autoplay {
namespace {

using namespace Engine::Ecs;

Engine::ProgramOptions Headless(const Tests::TempDir& dir, int64_t frames, uint64_t seed) {
  Engine::ProgramOptions options;
  options.Headless = true;
  options.Frames = frames;
  options.Seed = seed;
  options.DataDir = dir.Path() / "data";
  options.ContentDir = RM_SOURCE_CONTENT_DIR;
  return options;
}

std::unique_ptr<Engine::PrefsStore> Store(const Tests::TempDir& dir) {
  return Engine::PrefsStore::Open(dir.Path() / "data" / "prefs.db");
}

// Which screens of a layer are showing now.
std::vector<int> Shown(World& world, int layer) {
  std::vector<int> ids;
  auto& screens = world.GetFilter<Inc<UICoreECS::UIScreen>>();
  for (int i : screens.Iterate())
    if (screens.Get1(i).Layer == layer && screens.Get1(i).Active) ids.push_back(screens.Get1(i).ID);
  return ids;
}

TEST(GameCycle, AFreshRunReachesTheTutorialOfTheFirstLevelWithoutErrors) {
  Modules::RegisterGameTypes();
  Tests::TempDir dir;
  Engine::Log::ScopedCapture log;
  Engine::Application app(Headless(dir, 600, 11));
  std::vector<int> mainLayer;
  bool levelSeen = false;
  app.SetStartHook([&](Engine::Application& a) {
    a.SetPointerDriver([&](Engine::Input&) {
      World* world = RaceView::FindWorld(a.Scenes().GetScene());
      if (world == nullptr) return;
      mainLayer = Shown(*world, 0);
      levelSeen = levelSeen || world->GetFilter<Inc<LevelSpawner::LevelEntityTag>>().Count() > 0;
    });
  });
  ASSERT_EQ(app.Run(), 0);

  EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0u);
  EXPECT_TRUE(levelSeen);
  EXPECT_EQ(mainLayer, std::vector<int>{5}) << "the tutorial screen on level 0";
  auto store = Store(dir);
  const std::string order = store->GetString("RMK_randomLevels");
  EXPECT_EQ(order.size(), 48u);
  EXPECT_TRUE(std::all_of(order.begin(), order.end(), [](char c) { return c >= '0' && c <= '9'; }));
  EXPECT_TRUE(store->HasKey("vibro_enabled"));
  EXPECT_EQ(store->GetInt("vibro_enabled"), 1);
}

// One record per frame of what a player would see.
struct Frame {
  RaceState State = RaceState::None;
  std::vector<int> Main, Second;
  Engine::Vec3 CameraOffset{0.0f};  // the follow offset of the camera the brain shows
};

// The live virtual camera: the enabled one of highest priority, the later enabled among equals.
Engine::Vec3 LiveCameraOffset() {
  const Engine::VirtualCamera* live = nullptr;
  for (const Engine::VirtualCamera* c : Engine::VirtualCamera::LiveCameras())
    if (live == nullptr || c->Priority >= live->Priority) live = c;
  return live != nullptr ? live->FollowOffset : Engine::Vec3(0.0f);
}

TEST(GameCycle, TheBotPlaysWholeRoundsThroughTheScreensAndTheLevelsAreReplaced) {
  Modules::RegisterGameTypes();
  Tests::TempDir dir;
  Engine::ProgramOptions options = Headless(dir, 20000, 2);
  options.Autoplay = true;
  options.Rounds =
      2;  // with seed 2 the bot wins the first two rounds (alone, and after the other tests in one process)
  Engine::Application app(std::move(options));

  std::vector<Frame> frames;
  std::vector<Engine::ObjectHandle> firstLevel;  // the bound objects of the first level
  bool firstLevelGone = false;
  constexpr int kReward = 25;
  bool rewardAdded = false;
  app.SetStartHook([&](Engine::Application& a) {
    InstallRunSession(a);
    auto bot = a.PointerDriver();
    a.SetPointerDriver([&, bot](Engine::Input& input) {
      if (World* world = RaceView::FindWorld(a.Scenes().GetScene())) {
        RaceView race(*world);
        frames.push_back({race.State(), Shown(*world, 0), Shown(*world, 1), LiveCameraOffset()});
        auto& bound = world->GetFilter<Inc<LevelSpawner::LevelEntityTag, ViewHub::SceneView>>();
        if (firstLevel.empty() && race.State() == RaceState::GamePlay) {
          for (int i : bound.Iterate()) firstLevel.push_back(bound.GetEntity(i).Get<ViewHub::SceneView>().SceneObject);
          // Nothing in the race pays a round reward yet; give one so its way to the wallet shows.
          for (Root::ECS::EcsStartup* s : a.Scenes().GetScene().FindComponents<Root::ECS::EcsStartup>()) {
            if (auto* wallets = s->Systems()->GetService<Currency::WalletsFacade>()) {
              wallets->AddRoundReward(kReward);
              rewardAdded = true;
            }
          }
        }
        // In the second race the first level's objects are all gone.
        if (!firstLevel.empty() && race.State() == RaceState::GamePlay && frames.size() > 1 &&
            frames[frames.size() - 2].State != RaceState::GamePlay)
          firstLevelGone = std::none_of(firstLevel.begin(), firstLevel.end(), [](auto& h) { return h.IsAlive(); });
      }
      bot(input);
    });
  });
  ASSERT_EQ(app.Run(), 0);

  // The cycle as the player saw it, state by state, with the screens each one shows.
  auto sawWhile = [&](RaceState state, auto&& check) {
    return std::any_of(frames.begin(), frames.end(), [&](const Frame& f) { return f.State == state && check(f); });
  };
  EXPECT_TRUE(sawWhile(RaceState::GamePlay, [](const Frame& f) { return f.Second == std::vector<int>{0}; }))
      << "the race HUD during play";
  EXPECT_TRUE(sawWhile(RaceState::EndGame, [](const Frame& f) { return f.Main == std::vector<int>{4}; }))
      << "the input-blocking screen over the finish";
  EXPECT_TRUE(sawWhile(RaceState::RoundCompleted, [](const Frame& f) { return f.Main == std::vector<int>{2}; }))
      << "the round-completed screen";
  EXPECT_TRUE(sawWhile(RaceState::NextLevel, [](const Frame& f) { return f.Main == std::vector<int>{0}; }))
      << "tap to start on the second level";
  // The shown camera frames the race from its play offset (pulled back and panned as the
  // framing needs, never nearer along the view) and the finish from the end offset.
  const Engine::Vec3 playOffset(0, 13, -10), endOffset(0, 7, -6);    // settings/camera_focus.json
  const Engine::Vec3 view = glm::normalize(Engine::Vec3(0, -1, 1));  // the play camera looks 45 degrees down
  auto backOf = [&](const Engine::Vec3& offset) { return -glm::dot(offset, view); };
  EXPECT_TRUE(sawWhile(RaceState::GamePlay, [&](const Frame& f) { return f.CameraOffset != Engine::Vec3(0.0f); }));
  EXPECT_FALSE(sawWhile(RaceState::GamePlay, [&](const Frame& f) {
    return backOf(f.CameraOffset) < backOf(playOffset) - 1e-3f;
  })) << "the framing never brings the camera nearer than the play offset";
  EXPECT_TRUE(sawWhile(RaceState::EndGame, [&](const Frame& f) { return f.CameraOffset == endOffset; }))
      << "the finish is framed by the end offset";
  EXPECT_FALSE(sawWhile(RaceState::GamePlay, [&](const Frame& f) { return f.CameraOffset == endOffset; }));
  EXPECT_FALSE(firstLevel.empty());
  EXPECT_TRUE(firstLevelGone) << "the first level is thrown away once the next is in";

  auto store = Store(dir);
  EXPECT_EQ(store->GetInt("ls_current_level"), 2);
  ASSERT_TRUE(rewardAdded);
  EXPECT_EQ(store->GetInt("c_wallet_0"), kReward) << "the round reward moved into the player's wallet on the win";
}

// The shipped content with one level file cut short, as a failed download leaves it.
std::filesystem::path ContentWithABrokenLevel(const Tests::TempDir& dir, const char* level) {
  const std::filesystem::path content = dir.Path() / "content";
  std::filesystem::copy(RM_SOURCE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  std::filesystem::resize_file(content / level, 200);
  return content;
}

TEST(GameCycle, ALevelThatCannotLoadIsReportedAndThePlayerCanGoOnToTheNext) {
  Modules::RegisterGameTypes();
  Tests::TempDir dir;
  Engine::ProgramOptions options = Headless(dir, 900, 3);
  options.ContentDir = ContentWithABrokenLevel(dir, "levels/level_02.json");
  {
    std::filesystem::create_directories(dir.Path() / "data");
    auto store = Store(dir);
    store->SetInt("ls_current_level", 1);                     // the second level: levels/level_02.json
    store->SetInt(Engine::Sdk::PrivacyConsent::PrefsKey, 1);  // answered before: no privacy card over the game
    ASSERT_TRUE(store->Flush());
  }
  Engine::Log::ScopedCapture log;
  Engine::Application app(std::move(options));
  int messageFrames = 0;
  bool pressed = false;
  bool released = false;
  bool nextLevelReady = false;
  app.SetStartHook([&](Engine::Application& a) {
    a.SetPointerDriver([&](Engine::Input& input) {
      World* world = RaceView::FindWorld(a.Scenes().GetScene());
      if (world == nullptr) return;
      const std::vector<int> shown = Shown(*world, 0);
      if (pressed && !released) {
        input.Apply(Engine::PointerAction::Up, input.PointerPosition());
        released = true;
      }
      if (shown == std::vector<int>{6}) ++messageFrames;
      if (pressed && shown == std::vector<int>{0} && world->GetFilter<Inc<LevelSpawner::LevelEntityTag>>().Count() > 0)
        nextLevelReady = true;
      if (messageFrames < 60 || pressed) return;  // the player reads the message for a second
      for (Rungmark::StateTransitionButton* button :
           a.Scenes().GetScene().FindComponents<Rungmark::StateTransitionButton>()) {
        if (!button->IsActiveAndEnabled()) continue;
        const Engine::Vec2 at = button->Object().GetComponent<Engine::Ui::RectTransform>()->ScreenRect().Center();
        input.Apply(Engine::PointerAction::Move, at);
        input.Apply(Engine::PointerAction::Down, at);
        pressed = true;
      }
    });
  });
  ASSERT_EQ(app.Run(), 0);

  EXPECT_GE(messageFrames, 60) << "the level-unavailable message stays until the player goes on";
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(nextLevelReady) << "the next level loads and tap to start comes up";
  EXPECT_GE(log->Count(Engine::LogLevel::Error), 60u) << "the failure is still logged every frame it waits";
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "FailedAdress: levels/level_02.json"));
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning, "skipping level 2"));
  EXPECT_EQ(Store(dir)->GetInt("ls_current_level"), 2) << "the broken level is skipped for good";
}

}  // namespace
}  // namespace Modules::Autoplay
