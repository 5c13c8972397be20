// The game's own screens, loaded from the content folder through the real
// registry: every identifier the game asks for is there, each screen is made
// with its UI entities wired, and the pointer goes where the player expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationFiles.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTypes.h"
#include "game/currency/CurrencyTypes.h"
#include "game/game_flow/GameStates.h"
#include "game/game_flow/GameTypes.h"
#include "game/game_flow/ScreenIds.h"
#include "game/game_flow/StateTransitionButton.h"
#include "game/hud/RoundResultCard.h"
#include "game/screens/ECSUIScreen.h"
#include "game/screens/ScreenRequest.h"
#include "game/screens/ScreenTypes.h"
#include "game/screens/UICoreSystemsProvider.h"
#include "game/sound/SoundSwitchButton.h"
#include "game/utils/UtilTypes.h"
#include "game/utils/VibroSwitchButton.h"

namespace UICoreECS {
namespace {

using namespace Engine::Ecs;
using namespace Modules::Rungmark::UI;
using States = Modules::Rungmark::StateTransitionButton::States;

// Built from this source file's own path, so the working directory does not matter. Three steps up
// lead from tests/game/screens to the project root, where the content folder lies. The path
// recorded at build time must still exist when the test runs.
const std::filesystem::path ContentDir = std::filesystem::path(__FILE__).parent_path() / "../../../content";
// Fixed points in the tests below are measured on this screen: (270, 480) is its exact centre.
const Engine::Vec2 ScreenSize(540, 960);

class GameScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::RegisterUiTypes();
    Engine::RegisterAnimTypes();   // the HUD's boost timer shows and hides by its animator
    Modules::RegisterGameTypes();  // the screens hold HUD widgets and the vibration toggle
    // The types are registered before anything is loaded, because content files name their
    // components by type.
    Engine::InstallContentAssets(std::make_shared<const Engine::ContentRoot>(ContentDir), cache);
    collection = cache.Load<ScreensCollection>("settings/screens_collection.json");
    ASSERT_NE(collection, nullptr);
    Engine::SceneObject& ui = scene.CreateObject("UI");
    ui.AddComponent<Engine::Ui::Canvas>();
    ui.AddComponent<Engine::Ui::CanvasInputReceiver>();
    auto& provider = ui.AddComponent<UICoreSystemsProvider>();
    provider.SetScreens({"settings/screens_collection.json", collection});
    // The provider needs its screens before it is asked for systems. The endFrame group is only
    // handed over: it is neither added to root nor run here, so whatever is put into it does not
    // happen in these tests.
    root.Add(provider.GetSystems(world, endFrame, root));
    root.Init();
  }
  // One frame at a fixed step of 1/30 s, so thirty calls make one second. The systems run after
  // input and updates and before routines and tweens, so a slide started by a screen request
  // already moves in the same frame.
  void Frame(double seconds = 1.0 / 30.0) {
    clock.Tick(seconds);
    input.Dispatch(scene, ScreenSize, false, false, false, Engine::Vec2(0.0f));
    scene.RunUpdate();
    root.Run();
    scene.RunRoutinesAndTweens();
    scene.EndOfFrame();
  }
  // Requests the screen, runs one frame and returns its view, which may still be sliding in. With
  // NoScreen the layer is hidden and the callers ignore the result. Screens that were hidden
  // earlier stay in the filter, so the match is on layer and id.
  ECSUIScreen* Show(Layers layer, int id) {
    RequestScreen(world, Id(layer), id);
    Frame();
    auto& screens = world.GetFilter<Inc<UIScreen>>();
    for (int i : screens.Iterate()) {
      if (screens.Get1(i).Layer == Id(layer) && screens.Get1(i).ID == id) return screens.Get1(i).Screen.Get();
    }
    return nullptr;
  }
  // Where a widget's centre is on the screen after layout.
  Engine::Vec2 CentreOf(const Engine::SceneObject& o) {
    return o.GetComponent<Engine::Ui::RectTransform>()->ScreenRect().Center();
  }
  // A press and a release at one point with no frame between them. The result tells whether the UI
  // took the press; what the release returns is dropped. No systems run here, so effects seen
  // right after it come from the click itself.
  bool Press(Engine::Vec2 at) {
    const bool taken = input.Dispatch(scene, ScreenSize, true, true, false, at);
    input.Dispatch(scene, ScreenSize, false, false, true, at);
    return taken;
  }
  int GamePlayStates() { return world.GetFilter<Inc<Modules::EventGroup::GamePlayState>>().Count(); }

  // Members are destroyed in reverse order: the system groups go before the world they refer to,
  // the world before the scene its views live in, and the scene before its clock.
  Engine::AssetCache cache;
  std::shared_ptr<const ScreensCollection> collection;
  Engine::GameClock clock;
  Engine::Scene scene{clock};
  Engine::Ui::UiInput input;
  World world;
  SystemGroup root{world, "Root"};
  SystemGroup endFrame{world, "EndFrame"};
};

TEST_F(GameScreens, EveryScreenTheGameRequestsIsMadeWithoutErrors) {
  // Capturing starts after SetUp, so the counts below cover what is logged while the screens are
  // requested and made.
  Engine::Log::ScopedCapture log;
  const std::pair<Layers, int> all[] = {{Layers::MainLayer, Id(MainScreens::TTS)},
                                        {Layers::MainLayer, Id(MainScreens::GamePlay)},
                                        {Layers::MainLayer, Id(MainScreens::RoundCompleted)},
                                        {Layers::MainLayer, Id(MainScreens::RoundFailed)},
                                        {Layers::MainLayer, Id(MainScreens::RaycastBlock)},
                                        {Layers::MainLayer, Id(MainScreens::Tutorial)},
                                        {Layers::MainLayer, Id(MainScreens::LevelLoadFailed)},
                                        {Layers::SecondLayer, Id(SecondScreens::GamePlay)}};
  for (auto [layer, id] : all) {
    ECSUIScreen* screen = Show(layer, id);
    // Stops the test here, because the next line reads through the pointer; the message names the
    // layer and id that failed.
    ASSERT_NE(screen, nullptr) << Id(layer) << "/" << id;
    EXPECT_EQ(screen->ID, id);
  }
  EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0u);
  EXPECT_EQ(log->Count(Engine::LogLevel::Warning), 0u);
  // Both result screens have been replaced on their layer by now and still count: a hidden screen
  // keeps its entities.
  EXPECT_EQ(world.GetFilter<Inc<RoundResultCardView>>().Count(), 2) << "one result card per result screen";
}

TEST_F(GameScreens, ResultScreensOfferNextLevelAndRestartAndSlideIn) {
  for (int id : {Id(MainScreens::RoundCompleted), Id(MainScreens::RoundFailed)}) {
    ECSUIScreen* screen = Show(Layers::MainLayer, id);
    ASSERT_NE(screen, nullptr);
    std::vector<States> targets;
    for (auto* b : screen->Object().GetComponentsInChildren<Modules::Rungmark::StateTransitionButton>(true))
      targets.push_back(b->GetState());
    // Two targets in total and both states found below means no third button and no repeated one,
    // whatever their order.
    EXPECT_EQ(targets.size(), 2u);
    EXPECT_NE(std::find(targets.begin(), targets.end(), States::NextLevelState), targets.end());
    EXPECT_NE(std::find(targets.begin(), targets.end(), States::RestartRoundState), targets.end());

    // One second of frames, so that the slide is over before the card's position is read.
    for (int i = 0; i < 30; ++i) Frame();
    Engine::SceneObject* card = screen->Object().Find("Content/Card");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->ActiveInHierarchy());
    const Engine::Vec2 centre = CentreOf(*card);
    EXPECT_NEAR(centre.x, ScreenSize.x / 2, 1.0f);
    EXPECT_GT(centre.y, 0.0f) << "the card has slid onto the screen";
    EXPECT_EQ(screen->LockHolder(), nullptr);

    // The primary button's click reaches the world through the copied references.
    Press(CentreOf(*screen->Object().Find("Content/Card/Primary")));
    // No frame has run since the press: the button adds the state to the world during the click.
    // The entity is destroyed next so that the second pass starts again from zero.
    EXPECT_EQ(world.GetFilter<Inc<Modules::EventGroup::GameState>>().Count(), 1);
    for (int i : world.GetFilter<Inc<Modules::EventGroup::GameState>>().Iterate())
      world.GetFilter<Inc<Modules::EventGroup::GameState>>().GetEntity(i).Destroy();

    // Hiding does not destroy the screen, so the card pointer taken above can still be read after
    // the slide.
    Show(Layers::MainLayer, NoScreen);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(card->ActiveInHierarchy()) << "the hide chain ends with the content off";
  }
}

TEST_F(GameScreens, AResultCardOnItsWayOutTakesNoMorePresses) {
  for (int id : {Id(MainScreens::RoundCompleted), Id(MainScreens::RoundFailed)}) {
    ECSUIScreen* screen = Show(Layers::MainLayer, id);
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 30; ++i) Frame();
    // A reference to the live filter, so its count follows later presses and removals without
    // being fetched again.
    auto& states = world.GetFilter<Inc<Modules::EventGroup::GameState>>();
    Press(CentreOf(*screen->Object().Find("Content/Card/Primary")));
    ASSERT_EQ(states.Count(), 1);
    for (int i : states.Iterate()) states.GetEntity(i).Destroy();
    Frame();

    // The card slides out over 0.35 s: a tap on its other button meanwhile does nothing.
    Show(Layers::MainLayer, NoScreen);
    Engine::SceneObject* secondary = screen->Object().Find("Content/Card/Secondary");
    // If the button were already off, the press would miss it and the zero below would prove
    // nothing. Show has run a single frame, about 0.03 s of the 0.35 s slide, so the card is still
    // there.
    ASSERT_TRUE(secondary->ActiveInHierarchy());
    // The centre is read now, in the middle of the slide, so the press lands on the button where
    // it currently is.
    Press(CentreOf(*secondary));
    Frame();
    EXPECT_EQ(states.Count(), 0) << id;

    // Shown again, it takes presses as before.
    Show(Layers::MainLayer, id);
    for (int i = 0; i < 30; ++i) Frame();
    Press(CentreOf(*screen->Object().Find("Content/Card/Secondary")));
    EXPECT_EQ(states.Count(), 1) << id;
    for (int i : states.Iterate()) states.GetEntity(i).Destroy();
    // The card is hidden for a full second before the other result screen takes its turn, so no
    // slide of this pass is left running in the next.
    Show(Layers::MainLayer, NoScreen);
    for (int i = 0; i < 30; ++i) Frame();
  }
}

TEST_F(GameScreens, TapToStartStartsOnAPressButNotFromTheSettings) {
  ECSUIScreen* screen = Show(Layers::MainLayer, Id(MainScreens::TTS));
  ASSERT_NE(screen, nullptr);
  Frame();
  Engine::SceneObject* gear = screen->Object().Find("Gear");
  Engine::SceneObject* settings = screen->Object().Find("Settings");
  ASSERT_NE(gear, nullptr);
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->ActiveSelf());

  // True means the UI took the press.
  EXPECT_TRUE(Press(CentreOf(*gear)));
  EXPECT_TRUE(settings->ActiveSelf()) << "the gear opens the settings";
  EXPECT_NE(settings->GetComponentInChildren<Modules::VibroService::VibroSwitchButton>(), nullptr);
  EXPECT_EQ(GamePlayStates(), 0) << "and does not start the race";
  Frame();
  // This is the same point that starts the race at the end of the test. Now the open card lies
  // over it, so the press is taken without a GamePlayState being made.
  EXPECT_TRUE(Press(Engine::Vec2(270, 480)));
  EXPECT_TRUE(settings->ActiveSelf()) << "a tap on the card keeps them open";
  // Off the card but still over the settings, which take the press and close, so it does not fall
  // through to the tap area below.
  EXPECT_TRUE(Press(Engine::Vec2(270, 120)));
  EXPECT_EQ(GamePlayStates(), 0) << "the open settings cover the tap area";
  EXPECT_FALSE(settings->ActiveSelf()) << "a tap beside the card closes them";

  Frame();
  EXPECT_TRUE(Press(Engine::Vec2(270, 480)));
  // Exactly one state after four presses: only the last one, with the settings closed, reached the
  // tap area.
  EXPECT_EQ(GamePlayStates(), 1);
}

TEST_F(GameScreens, TheSettingsOfTapToStartAndOfThePauseCardHaveVibrationSoundAndMusic) {
  for (MainScreens id : {MainScreens::TTS, MainScreens::Pause}) {
    ECSUIScreen* screen = Show(Layers::MainLayer, Id(id));
    ASSERT_NE(screen, nullptr);
    const Engine::SceneObject* settings = &screen->Object();
    // The argument true includes objects that are switched off, which is needed because the
    // settings of TTS start inactive.
    EXPECT_NE(settings->GetComponentInChildren<Modules::VibroService::VibroSwitchButton>(true), nullptr) << Id(id);
    std::vector<std::string> channels;
    for (auto* toggle : settings->GetComponentsInChildren<Modules::Sound::SoundSwitchButton>(true))
      channels.push_back(toggle->_channel);
    // Comparing whole lists fixes the number and the order of the toggles as well: sound first,
    // then music, and nothing else.
    EXPECT_EQ(channels, (std::vector<std::string>{"sound", "music"})) << Id(id);
  }
}

TEST_F(GameScreens, TutorialAndHudLeaveThePointerToTheWorld) {
  Show(Layers::MainLayer, Id(MainScreens::Tutorial));
  // The two screens sit on different layers, so both are showing when the points below are pressed
  // and neither may take them.
  Show(Layers::SecondLayer, Id(SecondScreens::GamePlay));
  Frame();
  for (Engine::Vec2 at : {Engine::Vec2(270, 480), Engine::Vec2(270, 180), Engine::Vec2(270, 900)})
    EXPECT_FALSE(Press(at)) << at.x << "," << at.y;
  // Replaces the tutorial on the main layer while the HUD stays on the second. The centre, which
  // let the press through a moment ago, now takes it.
  Show(Layers::MainLayer, Id(MainScreens::RaycastBlock));
  Frame();
  EXPECT_TRUE(Press(Engine::Vec2(270, 480))) << "the finish blocks input";
}

}  // namespace
}  // namespace UICoreECS
