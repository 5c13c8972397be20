/*
 * Loads scenes by index through the scene manager and checks which objects remain after a switch
 * or a failed load. SetUp writes a list of three scenes with their files and then connects the
 * content folder to Manager, which has to happen before the first load. LoadSceneNow gives its
 * result at once, while a LoadScene request is followed by EndOfFrame before the result is read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/SceneLoading.h"
#include "engine/core/Log.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

struct SceneLoadingTest : ContentFixture {
  void SetUp() override {
    ContentFixture::SetUp();
    Write("project/scenes.json", R"({"scenes": ["scenes/start.json", "scenes/game.json", "scenes/broken.json"]})");
    Write("scenes/start.json", R"({"objects": [{"name": "App", "dontDestroyOnLoad": true},
                                                {"name": "Splash", "components": [{"type": "Holder"}]}]})");
    Write("scenes/game.json", R"({"objects": [{"name": "Level", "components": [{"type": "Mover", "Mass": 3}]}]})");
    // The file is well-formed JSON, but Mass is text where a number belongs, so the load fails on
    // the content and not on the syntax.
    Write("scenes/broken.json", R"({"objects": [{"components": [{"type": "Mover", "Mass": "heavy"}]}]})");
    InstallSceneLoading(Manager, std::make_shared<const ContentRoot>(Dir.Path()), Cache);
  }
  std::vector<std::string> RootNames() const {
    std::vector<std::string> names;
    for (const SceneObject* o : World.Roots()) names.push_back(o->Name());
    return names;
  }
};

TEST_F(SceneLoadingTest, ScenesLoadByTheirIndexInTheSceneList) {
  ASSERT_TRUE(Manager.LoadSceneNow(0));
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"App", "Splash"}));
  EXPECT_TRUE(World.FindObject("App")->IsDontDestroyOnLoad());

  Manager.LoadScene(1);
  Manager.EndOfFrame();
  EXPECT_EQ(Manager.ActiveSceneIndex(), 1);
  // App is marked dontDestroyOnLoad, so it outlives the switch and stays ahead of the new root,
  // while Splash goes with its scene.
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"App", "Level"}));
  const Mover* mover = World.FindObject("Level")->GetComponent<Mover>();
  EXPECT_EQ(mover->Mass, 3.0f);
  EXPECT_EQ(mover->MassInAwake, 3.0f);
}

TEST_F(SceneLoadingTest, ABrokenOrMissingSceneKeepsTheCurrentOneAndSaysWhy) {
  ASSERT_TRUE(Manager.LoadSceneNow(1));
  // Index 2 is in the list but its file has an error; index 3 is one past the end of the three
  // entries.
  for (int index : {2, 3}) {
    // Made anew in each round, so a message from the first index cannot satisfy the check for the
    // second.
    Log::ScopedCapture capture;
    EXPECT_FALSE(Manager.LoadSceneNow(index));
    EXPECT_EQ(Manager.ActiveSceneIndex(), 1);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Level"}));
    if (index == 2) {
      EXPECT_TRUE(
          capture->Contains(LogLevel::Error, "scenes/broken.json:/objects/0/components/0/Mass: expected a number"));
    } else {
      EXPECT_TRUE(capture->Contains(LogLevel::Error, "project/scenes.json lists no scene 3"));
    }
  }
}

}  // namespace
}  // namespace Tests
