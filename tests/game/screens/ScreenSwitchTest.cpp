// The screen switcher against a registry read from content files: screens are
// made once from their templates under the UI root, switched per layer, and an
// unknown pair is refused with an error.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiTypes.h"
#include "game/screens/ECSUIScreen.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/ScreenRequest.h"
#include "game/screens/ScreenTypes.h"
#include "game/screens/ShowScreenButton.h"
#include "game/screens/UICoreSystemsProvider.h"
#include "tests/support/TempDir.h"

namespace UICoreECS {
namespace {

using namespace Engine::Ecs;

// A screen template: a stretched panel with a ShowScreenButton as its one UI entity.
std::string ScreenPrefab(const std::string& name) {
  // References starting with "#root" point inside the prefab itself. Listing the button under
  // _extensions makes it a UI entity of the screen, which is how it gets the world. Its target is
  // the same in all these screens: a click asks for id 2 on layer 0.
  return R"({"name": ")" + name + R"(", "id": "root", "components": [
    {"type": "RectTransform", "SizeDelta": [0, 0]},
    {"type": "ECSUIScreen", "_extensions": ["#root/ShowScreenButton"]},
    {"type": "ShowScreenButton", "_button": "#root/Button", "_targetID": 2, "_targetLayer": 0},
    {"type": "Image"}, {"type": "Button"}]})";
}

// Writes a small registry to a temporary folder and loads it the way real content is loaded: a
// collection of layers, layers of entries, and entries that pair an id with a prefab.
class ScreenSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::RegisterUiTypes();
    Modules::RegisterScreenTypes();
    // The ids have gaps, so an id is not a position: id 2 is the second entry of its layer and id
    // 5 the third. The objects are named Main0, Main2 and Main5.
    for (const char* id : {"0", "2", "5"}) {
      dir.Write("prefabs/screen_" + std::string(id) + ".json", ScreenPrefab(std::string("Main") + id));
      dir.Write("settings/entry_0_" + std::string(id) + ".json",
                R"({"type": "ScreenIDEntry", "ID": )" + std::string(id) + R"(, "Screen": "prefabs/screen_)" + id +
                    R"(.json"})");
    }
    dir.Write("prefabs/hud.json", ScreenPrefab("Hud"));
    // The HUD has id 0, just as Main0 does on layer 0, so only layer and id together name a
    // screen.
    dir.Write("settings/entry_1_0.json", R"({"type": "ScreenIDEntry", "ID": 0, "Screen": "prefabs/hud.json"})");
    dir.Write("settings/layer_0.json", R"({"type": "ScreenCollectionLayer", "LayerID": 0, "Screens": [
      "settings/entry_0_0.json", "settings/entry_0_2.json", "settings/entry_0_5.json"]})");
    dir.Write("settings/layer_1.json",
              R"({"type": "ScreenCollectionLayer", "LayerID": 1, "Screens": ["settings/entry_1_0.json"]})");
    // A second layer 1 is never searched: the first one with that id answers.
    dir.Write("settings/layer_1b.json",
              R"({"type": "ScreenCollectionLayer", "LayerID": 1, "Screens": ["settings/entry_0_2.json"]})");
    dir.Write("settings/screens.json", R"({"type": "ScreensCollection", "Layers": [
      "settings/layer_0.json", "settings/layer_1.json", "settings/layer_1b.json"]})");
    // The files have to be written before this point, because the load below reads them at once.
    Engine::InstallContentAssets(std::make_shared<const Engine::ContentRoot>(dir.Path()), cache);
    auto collection = cache.Load<ScreensCollection>("settings/screens.json");
    ASSERT_NE(collection, nullptr);

    Engine::SceneObject& root = scene.CreateObject("UI");
    auto& provider = root.AddComponent<UICoreSystemsProvider>();
    provider.SetScreens({"settings/screens.json", collection});
    // Made first because the provider needs a reference to it, but added last so that it runs
    // after the screen systems. Ownership moves to the group, and the raw pointer stays usable as
    // long as the group lives.
    auto end = std::make_unique<SystemGroup>(world, "EndFrame");
    endFrame = end.get();
    group.Add(provider.GetSystems(world, *endFrame, group));
    group.Add(std::move(end));
    group.Init();
  }

  void Request(int layer, int id) { RequestScreen(world, layer, id); }

  // The screen of (layer, id), or null before it is made.
  const UIScreen* Find(int layer, int id) {
    // Besides finding the screen, this fails the test when a pair has more than one instance. The
    // pointer leads into the world's component storage, so look it up again after a run that may
    // add screens.
    auto& screens = world.GetFilter<Inc<UIScreen>>();
    const UIScreen* found = nullptr;
    int copies = 0;
    for (int i : screens.Iterate()) {
      if (screens.Get1(i).Layer == layer && screens.Get1(i).ID == id) {
        found = &screens.Get1(i);
        ++copies;
      }
    }
    EXPECT_LE(copies, 1) << "one instance per screen";
    return found;
  }
  // Looks at the object itself, not at the Active flag, so the tests can check that the two agree.
  // A screen that was not made counts as not visible.
  bool Visible(const UIScreen* s) { return s != nullptr && s->Screen.Get()->Object().ActiveInHierarchy(); }
  int ScreenCount() { return world.GetFilter<Inc<UIScreen>>().Count(); }
  int Updated() { return world.GetFilter<Inc<ScreenUpdateTag>>().Count(); }

  // The folder is declared first and so removed last, and the group is destroyed before the world
  // its systems work on.
  Tests::TempDir dir;
  Engine::AssetCache cache;
  Engine::GameClock clock;
  Engine::Scene scene{clock};
  World world;
  SystemGroup group{world, "Root"};
  SystemGroup* endFrame = nullptr;
};

TEST_F(ScreenSwitch, ScreensAreMadeOnceAndSwitchedPerLayer) {
  Request(0, 0);
  group.Run();
  const UIScreen* tts = Find(0, 0);
  ASSERT_NE(tts, nullptr);
  EXPECT_TRUE(tts->Active);
  EXPECT_TRUE(Visible(tts));
  Engine::SceneObject* ui = scene.FindObject("UI");
  // The provider sits on the UI object, and its screens become children of that object.
  EXPECT_EQ(tts->Screen.Get()->Object().Parent(), ui) << "made under the UI root";
  EXPECT_EQ(tts->Screen.Get()->ID, 0);
  EXPECT_EQ(tts->Screen.Get()->GetWorld(), &world);

  Request(1, 0);  // the HUD on layer 1 leaves layer 0 alone
  group.Run();
  EXPECT_TRUE(Visible(Find(0, 0)));
  EXPECT_TRUE(Visible(Find(1, 0)));

  Request(0, 2);
  group.Run();
  // Showing id 2 switches off id 0 on the same layer, both flag and object, while the HUD on layer
  // 1 stays.
  EXPECT_FALSE(Find(0, 0)->Active);
  EXPECT_FALSE(Visible(Find(0, 0)));
  EXPECT_TRUE(Visible(Find(0, 2)));
  EXPECT_TRUE(Visible(Find(1, 0)));

  Request(0, 0);  // back to the first: reused, not made again
  group.Run();
  // Main0, Hud and Main2 make three. The child count below checks the objects too, since a stray
  // copy without an entity would not show in the filter.
  EXPECT_EQ(ScreenCount(), 3);
  EXPECT_EQ(ui->GetTransform().ChildCount(), 3);
  EXPECT_TRUE(Visible(Find(0, 0)));
  EXPECT_FALSE(Visible(Find(0, 2)));

  // NoScreenID hides what the layer shows and puts nothing in its place; the other layer is not
  // touched.
  Request(0, NoScreenID);
  group.Run();
  EXPECT_FALSE(Find(0, 0)->Active);
  EXPECT_FALSE(Visible(Find(0, 0)));
  EXPECT_TRUE(Visible(Find(1, 0)));
  EXPECT_EQ(world.GetFilter<Inc<ShowScreenTag>>().Count(), 0) << "requests are consumed";
}

TEST_F(ScreenSwitch, ShowingTheActiveScreenAgainRaisesItsUpdateAgain) {
  Request(0, 5);
  group.Run();
  EXPECT_EQ(Updated(), 1);
  group.Run();  // ScreenUpdateTag lasts one run of UICore
  EXPECT_EQ(Updated(), 0);
  // The screen is already showing, so nothing is switched or made, yet the update signal has to
  // come again.
  Request(0, 5);
  group.Run();
  EXPECT_EQ(Updated(), 1);
  EXPECT_TRUE(Find(0, 5)->Active);
}

TEST_F(ScreenSwitch, EveryRequestEndsWithARefreshEvenWhenNothingIsMade) {
  // A group of our own without EndFrame, so the refresh signals stay to be counted.
  World w;
  SystemGroup g{w, "Root"};
  // No screens are set on this provider: a request that only hides needs no registry.
  UICoreSystemsProvider provider;
  SystemGroup end{w, "EndFrame"};
  g.Add(provider.GetSystems(w, end, g));
  g.Init();
  RequestScreen(w, 0, NoScreenID);
  // Layer 3 has never shown anything, and the request still counts as handled.
  RequestScreen(w, 3, NoScreenID);
  g.Run();
  // One refresh for each of the two requests, not one for the run.
  EXPECT_EQ(w.GetFilter<Inc<UIUpdate>>().Count(), 2);
  EXPECT_EQ(w.GetFilter<Inc<UIScreen>>().Count(), 0);
}

TEST_F(ScreenSwitch, UnknownPairIsLoggedAndIgnored) {
  Request(0, 2);
  group.Run();
  // Starts after Main2 has been shown, so only the refusals below are counted.
  Engine::Log::ScopedCapture log;
  // Three ways to be unknown: a known layer without the id, a layer that does not exist, and a
  // pair found only in the second layer 1, where the search does not look.
  for (auto [layer, id] : {std::pair{0, 9}, std::pair{7, 0}, std::pair{1, 2}}) {
    Request(layer, id);
    group.Run();
  }
  EXPECT_EQ(log->Count(Engine::LogLevel::Error), 3u);
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "layer 0, id 9"));
  // Still just Main2: a refused request makes no screen.
  EXPECT_EQ(ScreenCount(), 1);
  EXPECT_TRUE(Visible(Find(0, 2))) << "an unknown id hides nothing";
  EXPECT_EQ(world.GetFilter<Inc<ShowScreenTag>>().Count(), 0);
}

TEST_F(ScreenSwitch, LaterRequestOfALayerWinsInOneFrame) {
  Request(0, 0);
  Request(0, 5);
  // Both requests are handled in this one run, in the order they were made.
  group.Run();
  // Holds whether id 0 was made and hidden again or not made at all, since Visible gives false for
  // a missing screen.
  EXPECT_FALSE(Visible(Find(0, 0)));
  EXPECT_TRUE(Visible(Find(0, 5)));
  EXPECT_TRUE(Find(0, 5)->Active);
}

TEST_F(ScreenSwitch, UiEntitiesGetTheWorldWhenTheirScreenIsMade) {
  Request(0, 0);
  group.Run();
  auto* button = Find(0, 0)->Screen.Get()->GetComponent<DefaultEntities::ShowScreenButton>();
  ASSERT_NE(button, nullptr);
  // Two clicks between frames: two requests, the same result as one.
  button->Click();
  button->Click();
  // A click adds its request at once, without waiting for a run, so both are there.
  EXPECT_EQ(world.GetFilter<Inc<ShowScreenTag>>().Count(), 2);
  group.Run();
  // Main0 and Main2: the second request finds the screen made for the first and reuses it.
  EXPECT_EQ(ScreenCount(), 2);
  EXPECT_TRUE(Visible(Find(0, 2)));
  EXPECT_FALSE(Visible(Find(0, 0)));
}

// The game's world is thrown away and made again under screens that survive (the
// game's startup disabled and enabled): the old world's buttons must not reach
// freed memory, and the new world adopts the screens instead of making copies.
TEST_F(ScreenSwitch, ScreensThatOutliveTheirWorldAreAdoptedByTheNextOne) {
  // The fixture's own provider, which already holds the registry. The worlds made below are
  // separate from the fixture's world and share only the scene with it.
  auto& provider = *scene.FindObject("UI")->GetComponent<UICoreSystemsProvider>();
  // Builds a world and its groups in the same order as SetUp: EndFrame is created before the
  // provider is asked and added after its systems. Calling it twice plays the restart.
  auto startWorld = [&](std::unique_ptr<World>& w, std::unique_ptr<SystemGroup>& g) {
    w = std::make_unique<World>();
    g = std::make_unique<SystemGroup>(*w, "Root");
    auto end = std::make_unique<SystemGroup>(*w, "EndFrame");
    g->Add(provider.GetSystems(*w, *end, *g));
    g->Add(std::move(end));
    g->Init();
  };
  std::unique_ptr<World> first;
  std::unique_ptr<SystemGroup> firstGroup;
  startWorld(first, firstGroup);
  RequestScreen(*first, 0, 0);
  firstGroup->Run();
  auto* button = scene.FindObject("UI/Main0")->GetComponent<DefaultEntities::ShowScreenButton>();
  ASSERT_NE(button, nullptr);

  // The systems go first, because they refer to the world that is destroyed next. The screen
  // objects stay in the scene.
  firstGroup.reset();
  first.reset();
  button->Click();  // the world it had is gone: nothing to ask

  std::unique_ptr<World> second;
  std::unique_ptr<SystemGroup> secondGroup;
  startWorld(second, secondGroup);
  auto& screens = second->GetFilter<Inc<UIScreen>>();
  // No request has been made and no group has run yet: the existing screen is taken over while the
  // new world starts, and it keeps its id and its active state.
  ASSERT_EQ(screens.Count(), 1);
  EXPECT_EQ(screens.Get1(0).ID, 0);
  EXPECT_TRUE(screens.Get1(0).Active);

  button->Click();
  // The same button now reaches the second world, so taking a screen over also gives its UI
  // entities the new world.
  ASSERT_EQ(second->GetFilter<Inc<ShowScreenTag>>().Count(), 1);
  secondGroup->Run();
  // Going back to screen 0 is where a second Main0 would appear if the adopted one were not
  // recognised.
  RequestScreen(*second, 0, 0);
  secondGroup->Run();
  int copies = 0;
  // Counts objects by name, hidden ones included, so a copy the new world does not know of would
  // be caught too.
  for (ECSUIScreen* view : scene.FindObject("UI")->GetComponentsInChildren<ECSUIScreen>(true))
    copies += view->Object().Name() == "Main0" ? 1 : 0;
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(screens.Count(), 2);  // screen 0 adopted, screen 2 made by the click
}

TEST(ShowScreenButtonTest, DoesNothingBeforeItsScreenIsMade) {
  Engine::GameClock clock;
  Engine::Scene scene{clock};
  World world;
  Engine::SceneObject& o = scene.CreateObject("Button");
  auto& engineButton = o.AddComponent<Engine::Ui::Button>();
  auto& button = o.AddComponent<DefaultEntities::ShowScreenButton>();
  // The target is id 3 on layer 0, the values expected in the request at the end.
  button.Setup(&engineButton, 3, 0);
  engineButton.Click();
  EXPECT_EQ(world.GetFilter<Inc<ShowScreenTag>>().Count(), 0);
  // Hands over the world directly, as happens when a screen is made; the button works without an
  // entity of its own.
  button.Init(world, NullEntity);
  engineButton.Click();
  auto& requests = world.GetFilter<Inc<ShowScreenTag>>();
  // One request, not two: the click made before Init is lost and not kept for later.
  ASSERT_EQ(requests.Count(), 1);
  EXPECT_EQ(requests.Get1(0).ID, 3);
  EXPECT_EQ(requests.Get1(0).Layer, 0);
}

}  // namespace
}  // namespace UICoreECS
