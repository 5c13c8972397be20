/*
 * Drives the level spawner from request to spawned level with small JSON levels written to a
 * temporary folder. Build wires a provider into the root group, Request adds a signal, and Frame
 * advances the time and runs the systems, so the tests can look at entities, scene objects and
 * asset handles between frames. What they pin down is order: the loading screen outlasts a short
 * load, the old level stays until the new one is in, and a newer request replaces a pending one.
 * Stored preferences and the spawn place must be set before Build. The last test works on the
 * animated loading view alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/content/AssetLoader.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/nav/NavLevel.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"
#include "game/frame/TimeService.h"
#include "game/levels/AnimatedLevelLoadingView.h"
#include "game/levels/LevelAssetLoad.h"
#include "game/levels/LevelProgressionInfo.h"
#include "game/levels/LevelSignals.h"
#include "game/levels/LevelSpawnerProvider.h"
#include "game/scene_bridges/BridgeTypes.h"
#include "game/scene_bridges/SceneView.h"
#include "game/scene_bridges/ViewElement.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Modules::LevelSpawner;
using Engine::Ecs::Exc;
using Engine::Ecs::Inc;

// Keeps calls and progress values in the order they arrive and never clears them, so a test can
// compare the whole sequence.
class RecordingView final : public LevelLoadingView {
 public:
  void Show() override { Calls.push_back("show"); }
  void Hide() override { Calls.push_back("hide"); }
  void RecordProgress(float progress) override { Progress.push_back(progress); }
  std::vector<std::string> Calls;
  std::vector<float> Progress;
};

// One frame is 0.05 seconds, so a ramp of 0.3 seconds spans several frames and can be observed
// from within.
constexpr float Dt = 0.05f;

// A real loader over a content folder of small fixture levels, the real provider
// and its group, a frame loop that advances the game time.
struct LevelLoadingTest : ::testing::Test {
  Tests::TempDir Dir;
  Engine::GameClock Clock;
  // Members are built in declaration order: the manager needs the clock, and Scene refers to an
  // object the manager holds.
  Engine::SceneManager Manager{Clock};
  Engine::Scene& Scene = Manager.GetScene();
  Engine::AssetCache Cache;
  // Created in SetUp, because the content root is built from the temporary folder's path.
  std::unique_ptr<Engine::AssetLoader> Loader;
  Engine::Ecs::World World;
  std::shared_ptr<Modules::Utils::TimeService> Time = std::make_shared<Modules::Utils::TimeService>();
  Engine::Ecs::SystemGroup Root{World, "Root"};
  RecordingView* View = nullptr;
  // A test fills this in before Build, which copies it into the provider; a change made later
  // would not get there.
  LevelSpawnerPlace Place;

  void SetUp() override {
    // An in-memory store starts empty, so no saved level counter leaks in from an earlier test.
    Engine::Prefs::Install(Engine::PrefsStore::InMemory());
    Engine::RegisterEngineTypes();
    Modules::RegisterBridgeTypes();
    // Level A: templates on the root, a child and a grandchild; one more on an inactive child.
    Dir.Write("levels/a.json", R"({"name": "LevelA", "components": [{"type": "ViewElement"}], "children": [
        {"name": "Ground", "components": [{"type": "ViewElement"}],
         "children": [{"name": "Rock", "components": [{"type": "ViewElement"}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "ViewElement"}]}]})");
    Dir.Write("levels/ground.json",
              R"({"name": "Ground", "components": [{"type": "BoxCollider", "Size": [20, 1, 20]}]})");
    // The LevelB root has no template of its own, so this level yields two entities: one for the
    // root and one for Ground.
    Dir.Write("levels/b.json", R"({"name": "LevelB", "children": [
        {"name": "Ground", "components": [{"type": "ViewElement"}]}]})");
    Loader = std::make_unique<Engine::AssetLoader>(std::make_shared<const Engine::ContentRoot>(Dir.Path()), Cache);
    // Loads complete at once, which leaves the minimum loading time as the reason for any waiting
    // frames.
    Loader->SetWaitForCompletion(true);
  }
  // Runs before the fixture's members are destroyed, while the cache and the folder the loader was
  // given still exist.
  void TearDown() override { Loader->Shutdown(); }

  // Call once per test, before Progress, Request or Frame, since it adds the services and systems
  // they depend on. Without a view the provider's field stays unset, and spawning has to work all
  // the same.
  void Build(std::vector<std::string> levels, bool withView = true) {
    auto catalogue = std::make_shared<LevelsCollection>();
    catalogue->Levels = std::move(levels);
    Engine::SceneObject& holder = Scene.CreateObject("LevelSpawner");
    auto& provider = holder.AddComponent<LevelSpawnerProvider>();
    provider._levels.Target = catalogue;
    if (withView) {
      View = &Scene.CreateObject("Loading").AddComponent<RecordingView>();
      provider._levelLoadingView = View;
    }
    provider.Place = Place;
    // Set after the copy from Place, so the fixture's loader is used whatever the test put there.
    provider.Place.Loader = Loader.get();
    Root.AddService(Time);
    // Made first because GetSystems takes it by reference, yet added after the provider's systems.
    // Moving the unique_ptr hands over ownership without moving the group, so such a reference
    // still names the same object.
    auto endFrame = std::make_unique<Engine::Ecs::SystemGroup>(World, "EndFrame");
    Root.Add(provider.GetSystems(World, *endFrame, Root));
    Root.Add(std::move(endFrame));
    Root.Init();
  }
  // Returns the service object itself, so a test that writes CurrentLevel chooses the level for
  // the next request.
  LevelProgressionInfo& Progress() { return *Root.GetService<LevelProgressionInfo>(); }
  void Request() { World.NewEntity().Get<SpawnLevelSignal>(); }
  // Time moves before the systems run, so they see this frame's clock, and the scene finishes its
  // frame after them.
  void Frame() {
    Time->Time += Dt;
    Time->DeltaTime = Dt;
    Root.Run();
    Scene.EndOfFrame();
  }
  // Runs frames until a level is announced; the number of frames run, or -1.
  int FramesUntilSpawned(int limit = 40) {
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (Count<LevelSpawnedSignal>() > 0) return i;
    }
    // Callers assert a result above 0, so -1 reports a level that never came. The default 40
    // frames are 2 seconds, far beyond the ramp.
    return -1;
  }
  template <class... T>
  int Count() {
    return World.GetFilter<Inc<T...>, Exc<>>().Count();
  }
  Engine::SceneObject* Level(const char* name) const { return Scene.FindObject(name); }
  // The index is a position among the loads currently in the world, not a level number.
  const LevelAssetLoad& LoadAt(int i) { return World.GetFilter<Inc<LevelAssetLoad>, Exc<>>().Get1(i); }
};

TEST_F(LevelLoadingTest, ALoadAtHandIsSpawnedOnlyAfterTheRampAndTheBarFollowsTheRamp) {
  Build({"levels/a.json"});
  Request();
  Frame();
  // Taken after the request's own frame, because the ramp is measured from there.
  const float requested = Time->Time;
  EXPECT_EQ(View->Calls, std::vector<std::string>{"show"});
  EXPECT_EQ(Count<LevelAssetLoad>(), 1);

  ASSERT_GT(FramesUntilSpawned(), 0);
  const float elapsed = Time->Time - requested;
  EXPECT_GT(elapsed, LevelAssetSpawner::MinLoadSeconds);
  // The spawn comes on the first frame past the minimum, so it may be late by at most one step,
  // plus a little for float rounding.
  EXPECT_LE(elapsed, LevelAssetSpawner::MinLoadSeconds + Dt + 1e-4f);
  EXPECT_EQ(View->Calls, (std::vector<std::string>{"show", "hide"}));
  // The load was done at once, so the bar showed the ramp e / 0.3 in every frame of the wait.
  ASSERT_FALSE(View->Progress.empty());
  // The first value belongs to the frame after the request: 0.05 / 0.3 is about 0.17, and the
  // third is 0.15 / 0.3 = 0.5.
  for (size_t i = 0; i < View->Progress.size(); ++i) {
    EXPECT_NEAR(View->Progress[i], Dt * static_cast<float>(i + 1) / LevelAssetSpawner::MinLoadSeconds, 1e-4f);
  }

  // The root entity and one entity per template on an active object; the inactive one stays a template.
  EXPECT_EQ(Count<LevelEntityTag>(), 4);
  // The four are the root's own entity and those for the templates on LevelA, Ground and Rock;
  // each must also carry a SceneView.
  EXPECT_EQ((Count<LevelEntityTag, Modules::ViewHub::SceneView>()), 4);
  EXPECT_EQ(Count<AssetSpawnedTag>(), 1);
  Engine::SceneObject* level = Level("LevelA");
  ASSERT_NE(level, nullptr);
  // A template is removed from its object once an entity is made from it, so Hidden still has its
  // component while Rock has lost it and leads to an entity instead.
  EXPECT_NE(level->Find("Hidden")->GetComponent<Modules::ViewHub::ViewElement>(), nullptr);
  EXPECT_EQ(level->Find("Ground/Rock")->GetComponent<Modules::ViewHub::ViewElement>(), nullptr);
  EXPECT_FALSE(Modules::ViewHub::FindEntity(level->Find("Ground/Rock")).IsNull());

  // The announcement lasts one frame.
  Frame();
  EXPECT_EQ(Count<LevelSpawnedSignal>(), 0);
}

TEST_F(LevelLoadingTest, ThePreviousLevelGoesOnlyOnceTheNextIsSpawnedAndARestartReloadsTheSameAddress) {
  Build({"levels/a.json", "levels/b.json"});
  Request();
  ASSERT_GT(FramesUntilSpawned(), 0);
  const Engine::ObjectHandle levelA = Level("LevelA")->Handle();
  // A copy of the handle, kept to see it turn invalid when the load's entity is gone.
  const Engine::AssetHandle firstLoad = LoadAt(0).Handle;

  // The counter is the position in the catalogue, so 1 asks for levels/b.json.
  Progress().CurrentLevel = 1;
  Request();
  Frame();
  // Marked but still in the scene while the next one loads.
  EXPECT_EQ((Count<LevelEntityTag, CleanEntityTag>()), 4);
  EXPECT_EQ((Count<LevelAssetLoad, CleanEntityTag>()), 1);
  // Three more frames are 0.15 seconds, still inside the ramp, so the old level must survive all
  // of them.
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_TRUE(levelA.IsAlive());
  }
  ASSERT_GT(FramesUntilSpawned(), 0);
  EXPECT_FALSE(levelA.IsAlive());
  EXPECT_FALSE(firstLoad.IsValid());  // released
  EXPECT_EQ(Count<LevelEntityTag>(), 2);
  EXPECT_EQ(Count<CleanEntityTag>(), 0);
  EXPECT_EQ(Count<LevelAssetLoad>(), 1);

  // A restart asks for the same address: a second copy comes in, then the first goes.
  const Engine::ObjectHandle levelB = Level("LevelB")->Handle();
  Request();
  ASSERT_GT(FramesUntilSpawned(), 0);
  EXPECT_FALSE(levelB.IsAlive());
  // The old handle is dead but the name is still found, which proves a second object was spawned
  // rather than the first one kept.
  ASSERT_NE(Level("LevelB"), nullptr);
  EXPECT_EQ(Count<LevelEntityTag>(), 2);
  EXPECT_EQ(LoadAt(0).TargetAddres, "levels/b.json");
}

TEST_F(LevelLoadingTest, ASecondRequestWhileALoadIsPendingSupersedesItAndOnlyOneLevelSpawns) {
  Build({"levels/a.json", "levels/b.json"});
  Request();
  ASSERT_GT(FramesUntilSpawned(), 0);
  const Engine::ObjectHandle levelA = Level("LevelA")->Handle();

  // Next level asked for, then (before it is in) a restart of the same counter value.
  Progress().CurrentLevel = 1;
  Request();
  Frame();
  // Two loads exist now, level A's and the pending one; the last index picks the newer.
  const Engine::AssetHandle superseded = LoadAt(Count<LevelAssetLoad>() - 1).Handle;
  Request();
  Frame();
  // The second request must release the pending load at once, not after its replacement has
  // spawned.
  EXPECT_FALSE(superseded.IsValid());
  EXPECT_EQ((Count<LevelAssetLoad>()), 2);  // the spawned level A, and the one pending load

  ASSERT_GT(FramesUntilSpawned(), 0);
  // Extra frames give a leftover load the chance to spawn a stray level before the counts are
  // taken.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(levelA.IsAlive());
  EXPECT_EQ(Count<LevelAssetLoad>(), 1);
  EXPECT_EQ(Count<AssetSpawnedTag>(), 1);
  EXPECT_EQ(Count<LevelEntityTag>(), 2);  // one copy of level B: its root and its ground
  // A lookup by name returns one object and would hide a duplicate, so the roots are counted.
  int copies = 0;
  for (Engine::SceneObject* root : Scene.Roots()) copies += root->Name() == "LevelB" ? 1 : 0;
  EXPECT_EQ(copies, 1);
}

TEST_F(LevelLoadingTest, AnAddressThatDoesNotLoadIsLoggedEveryFrameAndTheOldLevelStays) {
  Build({"levels/a.json", "levels/missing.json"}, false);
  Request();
  ASSERT_GT(FramesUntilSpawned(), 0);
  const Engine::ObjectHandle levelA = Level("LevelA")->Handle();

  // Capture starts after level A is in, so the count covers the missing level alone.
  Engine::Log::ScopedCapture capture;
  Progress().CurrentLevel = 1;
  Request();
  // The first of the six frames takes the request and the other five each report the failure.
  for (int i = 0; i < 6; ++i) Frame();
  size_t failures = 0;
  for (const auto& entry : capture.Sink().Entries()) {
    if (entry.Level == Engine::LogLevel::Error &&
        entry.Message.find("<color=darkblue>LevelSpawner:</color> Fetchbox load operation failed <color=red>"
                           "FailedAdress: levels/missing.json</color>\nLOOK AT:") == 0) {
      ++failures;
    }
  }
  EXPECT_EQ(failures, 5u);  // every frame after the request's own
  EXPECT_TRUE(levelA.IsAlive());
  // Level A's four entities are marked for cleaning but not removed, because no new level arrived
  // to replace them.
  EXPECT_EQ((Count<LevelEntityTag, CleanEntityTag>()), 4);
  EXPECT_EQ(Count<LevelSpawnedSignal>(), 0);
}

TEST_F(LevelLoadingTest, TheProviderLoadsTheStoredCounterAsTheSharedService) {
  // Must come before Build, which is where the provider reads the store. The value 7 lies beyond
  // the single level and is still kept as it is.
  Engine::Prefs::Store().SetInt(LevelProgressionInfo::LEVEL_SAVE_KEY, 7);
  Build({"levels/a.json"});
  EXPECT_EQ(Progress().CurrentLevel, 7);
}

TEST_F(LevelLoadingTest, ASpawnedLevelBringsItsNavigationMesh) {
  // Added before anything is loaded, so the ground level passes through the mesh step on its way
  // in.
  Loader->AddPostLoadStep(Engine::NavMeshBuildStep());
  Engine::NavWorld navigation(Scene);
  Place.Navigation = &navigation;
  Build({"levels/ground.json"}, false);
  Request();
  ASSERT_GT(FramesUntilSpawned(), 0);
  ASSERT_NE(navigation.Mesh(), nullptr);
  EXPECT_GT(navigation.Mesh()->PolygonCount(), 0);
}

TEST(AnimatedLevelLoadingViewTest, ShowActivatesAndResetsTheBarHideClearsShownAndTheBarTakesProgress) {
  Engine::GameClock clock;
  Engine::SceneManager manager{clock};
  Engine::SceneObject& object = manager.GetScene().CreateObject("Loading");
  auto& slider = object.AddComponent<Engine::Ui::Slider>();
  auto& view = object.AddComponent<AnimatedLevelLoadingView>();
  view._progress = &slider;
  view._hasProgressView = true;

  EXPECT_TRUE(view.IsShown());  // visible with the scene
  view.RecordProgress(0.6f);
  EXPECT_FLOAT_EQ(slider.Value(), 0.6f);
  view.Hide();
  EXPECT_FALSE(view.IsShown());
  // Switched off by hand, so that the active state seen below can only come from Show.
  object.SetActive(false);
  view.Show();
  EXPECT_TRUE(object.ActiveSelf());
  EXPECT_TRUE(view.IsShown());
  EXPECT_FLOAT_EQ(slider.Value(), 0.0f);

  // The slider is still assigned, but with the flag off the view must ignore it, so the value
  // stays at 0.
  view._hasProgressView = false;
  view.RecordProgress(0.9f);
  EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
}

}  // namespace
