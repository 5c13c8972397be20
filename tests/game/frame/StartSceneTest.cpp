// The real start scene in the real main loop: its application container installs
// when the scene loads, and the game scene follows 0.89 s later with the
// container still there.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/AppContainer.h"
#include "game/frame/AppStartup.h"
#include "game/frame/FrameTypes.h"
#include "game/game_flow/GameTypes.h"
#include "tests/support/TempDir.h"

namespace FrameTests {
namespace {

using Modules::Root::ContainerComponentModel::AppContainer;

TEST(StartScene, InstallsTheAppContainerThenLoadsTheGameScene) {
  Engine::RegisterEngineTypes();
  Modules::RegisterGameTypes();  // the start scene lists the game's installers
  Tests::TempDir data;
  Engine::ProgramOptions options;
  options.Headless = true;
  options.Frames = 90;  // 1.5 s at the headless frame time
  options.DataDir = data.Path();
  Engine::Application app(options);

  AppContainer* atStart = nullptr;
  bool hadStartup = false;
  int lastStartFrame = -1;  // the last frame that still ran the start scene
  int gameSceneFrame = -1;  // the first frame that ran the game scene
  bool survived = true;
  app.SetStartHook([&](Engine::Application&) {
    atStart = AppContainer::Instance();
    hadStartup = atStart != nullptr && atStart->Object().GetComponent<Modules::Root::AppStartup>() != nullptr;
  });
  // Called once per frame: a probe of the scene that is running.
  app.SetPointerDriver([&](Engine::Input&) {
    const int frame = static_cast<int>(app.FramesRun());
    if (app.Scenes().ActiveSceneIndex() == 0) lastStartFrame = frame;
    if (app.Scenes().ActiveSceneIndex() == 1 && gameSceneFrame < 0) gameSceneFrame = frame;
    survived = survived && AppContainer::Instance() == atStart;
  });
  ASSERT_EQ(app.Run(), 0);

  ASSERT_NE(atStart, nullptr);
  EXPECT_TRUE(hadStartup);
  ASSERT_GT(gameSceneFrame, 0);
  const double frameTime = app.GetClock().DeltaTime();
  EXPECT_NEAR(gameSceneFrame * frameTime, 0.89, 2.5 * frameTime);
  EXPECT_EQ(lastStartFrame + 1, gameSceneFrame);
  EXPECT_TRUE(survived);
}

}  // namespace
}  // namespace FrameTests
