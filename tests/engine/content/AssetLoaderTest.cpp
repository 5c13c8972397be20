/*
 * Runs the asset loader on its worker thread against a small content folder and checks what
 * callers see through their handles. The fixture writes an address table, one good level and one
 * broken level; a test then builds a loader, asks for an address and reads status, progress, error
 * and result. Copies of a handle share one load, so releasing one empties the others. Post-load
 * steps run on the worker, and some tests hold them there with promises to look at a load
 * half-way. Those tests must open the gate before they wait for completion, or both threads block.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

#include "engine/content/AssetLoader.h"
#include "engine/core/Log.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;
using ::testing::HasSubstr;

// Data that the first test attaches to the prefab on the worker and later finds again by its type.
struct NavData {
  int Polygons = 0;
};

struct AssetLoaderTest : ContentFixture {
  void SetUp() override {
    ContentFixture::SetUp();
    Write("project/addresses.json", R"({"addresses": {"Level_1": "levels/level_1.json"}})");
    // Two objects. The child's "#root" refers to an id written at the very end of the file, so it
    // can only be resolved after the whole tree is read.
    Write("levels/level_1.json", R"({"name": "Level 1", "components": [{"type": "Holder", "Capacity": 4}],
                                     "children": [{"name": "Track", "components": [{"type": "Mover",
                                                   "Target": "#root"}]}], "id": "root"})");
    // It has no entry in the address table, so the failure test asks for it by its path.
    Write("levels/broken.json", R"({"components": [{"type": "Holder", "Capacity": "lots"}]})");
  }
  std::shared_ptr<const ContentRoot> Content() const { return std::make_shared<const ContentRoot>(Dir.Path()); }
};

TEST_F(AssetLoaderTest, ALoadReportsProgressThenHandsOverAnInstantiablePrefab) {
  AssetLoader loader(Content(), Cache);
  // One promise tells the test that the worker has entered the step, the other keeps the worker
  // there. The step captures them by reference and they are destroyed before the loader, so the
  // load must end before the test returns.
  std::promise<void> stepEntered;
  std::promise<void> letStepGo;
  std::shared_future<void> go = letStepGo.get_future().share();
  loader.AddPostLoadStep([&](LoadedAsset& asset) {
    // Work a higher layer does on the worker: it sees the plain tree and attaches data.
    EXPECT_EQ(asset.Address(), "Level_1");
    EXPECT_EQ(asset.File(), "levels/level_1.json");
    // The tree counts the level and its "Track" child, which gives the 2 checked further down.
    asset.Asset().Attach(std::make_shared<const NavData>(NavData{static_cast<int>(asset.Asset().Tree().ObjectCount)}));
    asset.ReportProgress(0.5f);
    // A promise can be set only once and a second call throws, so this test can run just one load
    // through the step.
    stepEntered.set_value();
    go.wait();
  });

  AssetHandle handle = loader.Load("Level_1");
  EXPECT_TRUE(handle.IsValid());
  EXPECT_EQ(handle.Address(), "Level_1");
  // From here until the gate opens the worker stands inside the step, so the in-progress checks
  // cannot race with the end of the load.
  stepEntered.get_future().wait();
  EXPECT_EQ(handle.Status(), AssetLoadStatus::InProgress);
  EXPECT_FALSE(handle.IsDone());
  EXPECT_EQ(handle.Result(), nullptr);
  EXPECT_NEAR(handle.PercentComplete(), 0.8f, 1e-5f);  // read, and half-way through the only step

  letStepGo.set_value();
  handle.WaitForCompletion();
  EXPECT_EQ(handle.Status(), AssetLoadStatus::Succeeded);
  EXPECT_TRUE(handle.IsDone());
  EXPECT_EQ(handle.PercentComplete(), 1.0f);
  EXPECT_EQ(handle.Error(), "");
  std::shared_ptr<const Prefab> level = handle.Result();
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->Find<NavData>(), nullptr);
  EXPECT_EQ(level->Find<NavData>()->Polygons, 2);

  // Instantiation is main-thread work, done as often as asked.
  SceneObject& a = level->Instantiate(World);
  SceneObject& b = level->Instantiate(World, nullptr, false);
  EXPECT_EQ(a.Name(), "Level 1");
  EXPECT_EQ(a.GetComponent<Holder>()->Capacity, 4);
  // "#root" points at the root of this very copy, even though a second copy was made from the same
  // prefab.
  EXPECT_EQ(a.Find("Track")->GetComponent<Mover>()->Target.Get(), &a);
  EXPECT_FALSE(b.ActiveSelf());
}

TEST_F(AssetLoaderTest, AContentPathServesAsAnAddressToo) {
  AssetLoader loader(Content(), Cache);
  // This string is a value in the address table, not a key, so it is found as a content path.
  AssetHandle handle = loader.Load("levels/level_1.json");
  handle.WaitForCompletion();
  EXPECT_EQ(handle.Status(), AssetLoadStatus::Succeeded) << handle.Error();
}

TEST_F(AssetLoaderTest, FailuresEndTheLoadWithTheReasonLogged) {
  struct Case {
    std::string Address;
    std::string Reason;
  };
  const std::vector<Case> cases = {
      {"Level_9", "unknown address \"Level_9\": it is not in project/addresses.json and no content file has that path"},
      {"levels/broken.json", "levels/broken.json:/components/0/Capacity: expected an integer"},
      {"project/addresses.json", "is not a prefab or level file"},
      {"Level_1", "a post-load step failed: no walkable ground"},
  };
  AssetLoader loader(Content(), Cache);
  // The worker reads this plain flag. It is changed only between loads, since each round waits for
  // its load to end before the next one sets it.
  bool failSteps = false;
  loader.AddPostLoadStep([&](LoadedAsset& asset) {
    if (failSteps) asset.Fail("no walkable ground");
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Address);
    // Only the last case has "post-load" in its reason, and that text is what switches the failing
    // step on.
    failSteps = c.Reason.find("post-load") != std::string::npos;
    // Starts before the load, so a message logged at any point of it is caught.
    Log::ScopedCapture capture;
    AssetHandle handle = loader.Load(c.Address);
    handle.WaitForCompletion();
    EXPECT_EQ(handle.Status(), AssetLoadStatus::Failed);
    EXPECT_TRUE(handle.IsDone());
    // A failed load also counts as done and reports full progress, so a caller that polls for the
    // end does not wait forever.
    EXPECT_EQ(handle.PercentComplete(), 1.0f);
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_THAT(handle.Error(), HasSubstr(c.Reason));
    EXPECT_TRUE(capture->Contains(LogLevel::Error, c.Reason));
  }
}

TEST_F(AssetLoaderTest, ReleaseLetsGoOfTheResultForEveryCopy) {
  AssetLoader loader(Content(), Cache);
  AssetHandle handle = loader.Load("Level_1");
  AssetHandle copy = handle;
  handle.WaitForCompletion();
  // A weak pointer adds no owner, so its expiry after the release shows that no shared owner of
  // the prefab is left.
  std::weak_ptr<const Prefab> watched = handle.Result();
  ASSERT_FALSE(watched.expired());
  SceneObject& instance = handle.Result()->Instantiate(World);

  handle.Release();
  EXPECT_FALSE(handle.IsValid());
  EXPECT_FALSE(copy.IsValid());
  EXPECT_EQ(copy.Result(), nullptr);
  EXPECT_EQ(copy.Status(), AssetLoadStatus::Failed);
  EXPECT_THAT(copy.Error(), HasSubstr("released"));
  EXPECT_TRUE(watched.expired());                           // the loader kept nothing
  EXPECT_EQ(instance.GetComponent<Holder>()->Capacity, 4);  // made copies stay
}

TEST_F(AssetLoaderTest, AReleaseDuringTheLoadNeitherStallsTheWorkerNorBringsTheResultBack) {
  AssetLoader loader(Content(), Cache);
  std::promise<void> letStepGo;
  // A shared future stays ready once set, so the second load passes through the same step without
  // stopping.
  std::shared_future<void> go = letStepGo.get_future().share();
  loader.AddPostLoadStep([&](LoadedAsset&) { go.wait(); });
  AssetHandle first = loader.Load("Level_1");
  first.Release();
  // Must come before the wait below: the worker would otherwise stay in the first load's step and
  // not reach the second.
  letStepGo.set_value();
  // A later load on the same worker finishing shows the released one is behind it.
  AssetHandle second = loader.Load("Level_1");
  second.WaitForCompletion();
  EXPECT_EQ(second.Status(), AssetLoadStatus::Succeeded);
  EXPECT_EQ(first.Result(), nullptr);
}

TEST_F(AssetLoaderTest, WaitingForCompletionMakesTheFirstLookSeeTheEnd) {
  AssetLoader loader(Content(), Cache);
  // Set before the load. The test makes no wait of its own, yet expects the handle to be done at
  // its first look.
  loader.SetWaitForCompletion(true);
  AssetHandle handle = loader.Load("Level_1");
  EXPECT_TRUE(handle.IsDone());
  EXPECT_NE(handle.Result(), nullptr);
}

TEST_F(AssetLoaderTest, ShutdownFailsWhatIsLeftAndLaterLoads) {
  // Held by pointer so that the test can destroy the loader while its handles live on.
  auto loader = std::make_unique<AssetLoader>(Content(), Cache);
  AssetHandle done = loader->Load("Level_1");
  done.WaitForCompletion();
  loader->Shutdown();
  Log::ScopedCapture capture;
  AssetHandle late = loader->Load("Level_1");
  EXPECT_EQ(late.Status(), AssetLoadStatus::Failed);
  EXPECT_THAT(late.Error(), HasSubstr("shut down"));
  loader.reset();  // a second shutdown in the destructor is harmless
  // A handle whose load had finished keeps its outcome after the loader is gone.
  EXPECT_EQ(done.Status(), AssetLoadStatus::Succeeded);
}

}  // namespace
}  // namespace Tests
