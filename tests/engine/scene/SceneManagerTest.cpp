/*
 * Runs scene loads through a SceneManager and checks when they take effect, what outlives them and
 * in which order callbacks fire. The builder and the Recorders write to one log, so a single
 * comparison covers both. LoadScene leaves a request that EndOfFrame carries out, while
 * LoadSceneNow has switched scenes by the time it returns. Tests that must look inside a frame
 * call its steps themselves instead of Rig.Frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

// Scenes 0 and 1 each hold one root named after them with a recorder; others have no content.
struct SceneManagerTest : ::testing::Test {
  void SetUp() override {
    // Returning false reports an index without content. It happens before anything is created or
    // logged, so a refused load leaves the log empty.
    Rig.Manager.SetSceneBuilder([this](int index, SceneManager& manager) {
      if (index < 0 || index > 1) return false;
      SceneObject& root = manager.GetScene().CreateObject("scene" + std::to_string(index));
      root.AddComponent<Recorder>(&Log, "scene" + std::to_string(index));
      Log.push_back("built " + std::to_string(index));
      return true;
    });
  }
  CallbackLog Log;  // before the rig: teardown callbacks still write to it
  SceneRig Rig;
};

TEST_F(SceneManagerTest, LoadRequestedDuringAFrameHappensAtItsEnd) {
  ASSERT_TRUE(Rig.Manager.LoadSceneNow(0));
  EXPECT_EQ(Rig.Manager.ActiveSceneIndex(), 0);
  SceneObject& keeper = Rig.World.CreateObject("keeper");
  keeper.AddComponent<Recorder>(&Log, "keeper");
  keeper.SetDontDestroyOnLoad();
  SceneObject& loose = Rig.World.CreateObject("loose");
  Rig.World.CreateObject("child", &loose).AddComponent<Recorder>(&Log, "child");
  // This frame uses up the one-time Start callbacks, so after the clear the log holds just updates
  // and the load itself.
  Rig.Frame();
  Log.clear();

  Rig.Manager.LoadScene(1);
  Rig.World.RunUpdate();
  EXPECT_EQ(Rig.Manager.ActiveSceneIndex(), 0);
  EXPECT_NE(Rig.World.FindObject("scene0"), nullptr);
  Rig.Manager.EndOfFrame();

  // The builder runs first, but nothing new wakes before the old content is gone.
  EXPECT_EQ(Log,
            (CallbackLog{"scene0.Update", "keeper.Update", "child.Update", "built 1", "scene0.OnDisable",
                         "scene0.OnDestroy", "child.OnDisable", "child.OnDestroy", "scene1.Awake", "scene1.OnEnable"}));
  EXPECT_EQ(Rig.Manager.ActiveSceneIndex(), 1);
  EXPECT_EQ(Rig.World.FindObject("scene0"), nullptr);
  EXPECT_EQ(Rig.World.FindObject("loose"), nullptr);
  EXPECT_EQ(Rig.World.FindObject("keeper"), &keeper);
  EXPECT_NE(Rig.World.FindObject("scene1"), nullptr);
  EXPECT_FALSE(Rig.Manager.IsLoadPending());
}

TEST_F(SceneManagerTest, AnIndexWithoutContentKeepsTheCurrentScene) {
  ASSERT_TRUE(Rig.Manager.LoadSceneNow(1));
  Log.clear();
  // A name before :: is looked up among types and namespaces, so this is the engine's Log and not
  // the fixture's member.
  Log::ScopedCapture capture;
  EXPECT_TRUE(Rig.Manager.EndOfFrame()) << "no load asked for";
  Rig.Manager.LoadScene(7);
  EXPECT_FALSE(Rig.Manager.EndOfFrame()) << "the caller learns that the load failed";
  EXPECT_TRUE(capture->Contains(LogLevel::Error, "there is no scene 7"));
  EXPECT_EQ(Rig.Manager.ActiveSceneIndex(), 1);
  EXPECT_NE(Rig.World.FindObject("scene1"), nullptr);
  EXPECT_TRUE(Log.empty());
}

TEST_F(SceneManagerTest, SurvivorsKeepTheirRoutinesAcrossALoad) {
  ASSERT_TRUE(Rig.Manager.LoadSceneNow(0));
  SceneObject& keeper = Rig.World.CreateObject("keeper");
  keeper.SetDontDestroyOnLoad();
  Recorder& recorder = keeper.AddComponent<Recorder>();
  int ticks = 0;
  auto counting = [](int& count) -> Routine {
    for (;;) {
      ++count;
      co_await NextFrame{};
    }
  };
  StartRoutine(recorder, counting(ticks));
  Rig.Manager.LoadScene(1);
  Rig.Frame();
  Rig.Frame();
  EXPECT_EQ(Rig.Manager.ActiveSceneIndex(), 1);
  // One count comes from starting the routine and one from each frame. The load falls at the end
  // of the first frame, so the third count shows the routine went on after it.
  EXPECT_EQ(ticks, 3);
}

TEST_F(SceneManagerTest, OnlyRootsCanSurviveLoads) {
  SceneObject& root = Rig.World.CreateObject("root");
  SceneObject& child = Rig.World.CreateObject("child", &root);
  Log::ScopedCapture capture;
  child.SetDontDestroyOnLoad();
  EXPECT_TRUE(capture->Contains(LogLevel::Warning, "only roots can survive"));
  EXPECT_FALSE(child.IsDontDestroyOnLoad());
  Rig.Manager.LoadScene(0);
  Rig.Frame();
  EXPECT_EQ(Rig.World.FindObject("root"), nullptr);
}

TEST_F(SceneManagerTest, TheLastRequestOfAFrameWins) {
  Rig.Manager.LoadScene(0);
  Rig.Manager.LoadScene(1);
  Rig.Frame();
  EXPECT_EQ(Rig.Manager.ActiveSceneIndex(), 1);
  // Scene 0 is not even built. There is no Start entry because the load comes at the end of the
  // frame, after the update step.
  EXPECT_EQ(Log, (CallbackLog{"built 1", "scene1.Awake", "scene1.OnEnable"}));
}

}  // namespace
}  // namespace Tests
