// The program starts at the scene the command line names, and refuses one the
// content does not list without running a frame.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

struct StartSceneOption : ::testing::Test {
  Tests::TempDir Content;
  Tests::TempDir Data;

  void SetUp() override {
    Content.Write("project/layers.json", R"({"layers": {"0": "Default"}})");
    Content.Write("project/scenes.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
    Content.Write("scenes/a.json", R"({"objects": [{"name": "A"}]})");
    Content.Write("scenes/b.json", R"({"objects": [{"name": "B"}]})");
  }

  // The scene that was active when the first frame was about to run; -1 when none did.
  int StartedAt(int scene, int* exitCode) {
    ProgramOptions options;
    options.Headless = true;
    options.Frames = 1;
    options.Scene = scene;
    options.ContentDir = Content.Path();
    options.DataDir = Data.Path();
    Application app(options);
    int started = -1;
    app.SetStartHook([&](Application& a) { started = a.Scenes().ActiveSceneIndex(); });
    *exitCode = app.Run();
    return started;
  }
};

TEST_F(StartSceneOption, StartsAtTheNamedSceneOrZero) {
  for (int scene : {0, 1}) {
    int exitCode = -1;
    EXPECT_EQ(StartedAt(scene, &exitCode), scene);
    EXPECT_EQ(exitCode, 0);
  }
}

TEST_F(StartSceneOption, ASceneTheContentDoesNotListStopsTheStart) {
  Log::ScopedCapture log;
  int exitCode = 0;
  EXPECT_EQ(StartedAt(2, &exitCode), -1);
  EXPECT_NE(exitCode, 0);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "scene 2 could not be loaded"));
}

}  // namespace
}  // namespace Engine
