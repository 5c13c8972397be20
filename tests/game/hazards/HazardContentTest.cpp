// The shipped hazard and pickup content: the settings, the prefabs and the
// catalogue's levels as the loader leaves them, checked for what a player needs
// (every kind of hazard introduced alone before levels mix them, coins on every
// level, enough planks to finish when knockdowns and falls lose some).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Prefab.h"
#include "engine/ecs/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Scene.h"
#include "game/hazards/HazardComponents.h"
#include "game/hazards/HazardSettings.h"
#include "game/hazards/HazardTypes.h"
#include "game/hud/HudTypes.h"
#include "game/levels/LevelTypes.h"
#include "game/levels/LevelsCollection.h"
#include "game/race/RaceAiTypes.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceTypes.h"
#include "game/scene_bridges/BridgeTypes.h"
#include "game/scene_bridges/ViewElement.h"

namespace {

using Engine::Ecs::Inc;

// Reads the shipped settings, prefabs and levels with the content readers and checks them as data,
// without simulating play. A level is measured by instantiating its prefab in a temporary scene,
// spawning its view elements into an entity world and counting the components that result. The
// catalogue test walks the levels in their listed order, because the hazards already seen and the
// previous number of runners carry over from level to level. The modules' types are registered
// once for the suite, before the first file is read.
class HazardContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Engine::RegisterEngineTypes();
    Modules::RegisterBridgeTypes();
    Modules::RegisterRaceTypes();
    Modules::RegisterRaceAiTypes();
    Modules::RegisterHudTypes();
    Modules::RegisterLevelTypes();
    Modules::RegisterHazardTypes();
  }
  HazardContent() : _content(std::make_shared<const Engine::ContentRoot>(Engine::ContentRoot::DefaultFolder())) {
    // The direct file reads below use this same root and cache, so assets loaded either way share
    // them.
    Engine::InstallContentAssets(_content, _cache);
  }

  template <class T>
  std::shared_ptr<const T> Settings(const std::string& file) {
    Engine::ContentErrors errors;
    // The cast gives null when nothing was read and also when the file holds settings of another
    // type, so the one check below covers both.
    auto asset = std::dynamic_pointer_cast<const T>(Engine::ReadSettingsFile(*_content, file, errors, _cache));
    for (const Engine::ContentError& e : errors) ADD_FAILURE() << e.ToString();
    EXPECT_NE(asset, nullptr) << file;
    return asset;
  }

  // What one level holds once its templates have spawned.
  struct Census {
    int Runners = 0, Target = 0, Planks = 0, Balls = 0, Geysers = 0, Platforms = 0, Boosts = 0, Coins = 0;
    // Names the hazards a level contains. Coins and planks are left out because they do not make a
    // level harder, while boosts do count as a kind. An empty set marks a plain level, which needs
    // no spare planks.
    std::set<std::string> Kinds() const {
      std::set<std::string> k;
      if (Balls > 0) k.insert("balls");
      if (Geysers > 0) k.insert("geysers");
      if (Platforms > 0) k.insert("platforms");
      if (Boosts > 0) k.insert("boosts");
      return k;
    }
  };
  // Returns a census of zeros when the prefab cannot be read; the caller's check for at least one
  // runner then catches it.
  Census Count(const std::string& file) {
    Census c;
    Engine::ContentErrors errors;
    std::shared_ptr<Engine::Prefab> prefab = Engine::ReadPrefabFile(*_content, file, errors, _cache);
    for (const Engine::ContentError& e : errors) ADD_FAILURE() << e.ToString();
    if (prefab == nullptr) return c;
    Engine::Scene scene;
    // Declared after the scene it works on, so it is destroyed before that scene.
    Engine::PhysicsWorld physics(scene, Engine::PhysicsLayers::FromTable(_content->Layers()));
    Engine::Ecs::World world;
    Engine::SceneObject& level = prefab->Instantiate(scene);
    // Spawning turns each view element into components on an entity of its own; without this step
    // the filters below would have nothing to count.
    for (auto* element : level.GetComponentsInChildren<Modules::ViewHub::ViewElement>()) {
      element->Spawn(world.NewEntity(), world);
    }
    scene.EndOfFrame();
    c.Runners = world.GetFilter<Inc<Character>>().Count();
    auto& configs = world.GetFilter<Inc<LevelConfig>>();
    // The first entry may be read only if the filter has one, so a level without a config reports
    // a target of 0.
    c.Target = configs.Count() > 0 ? configs.Get1(0).PlanksForWin : 0;
    c.Planks = world.GetFilter<Inc<Plank>>().Count();  // free planks and spawner stock alike
    c.Balls = world.GetFilter<Inc<Ball>>().Count();
    c.Geysers = world.GetFilter<Inc<Geyser>>().Count();
    c.Platforms = world.GetFilter<Inc<Platform>>().Count();
    c.Boosts = world.GetFilter<Inc<Boost>>().Count();
    c.Coins = world.GetFilter<Inc<Collectable>>().Count();
    auto& platforms = world.GetFilter<Inc<Platform>>();
    // The links are checked on the spawned entities, where one that the prefab left unset shows up
    // as null.
    for (int i : platforms.Iterate()) {
      EXPECT_NE(platforms.Get1(i).Trigger.Get(), nullptr) << file;
      EXPECT_NE(platforms.Get1(i).Animator.Get(), nullptr) << file;
    }
    auto& spawns = world.GetFilter<Inc<RandomBoostSpawn>>();
    for (int i : spawns.Iterate()) {
      const Engine::SceneObject* boost = spawns.Get1(i).BoostGO.Get();
      // The spawn point holds a scene object, so its boost is found through the entity behind that
      // object. The null test comes first and cuts the expression short, so a missing object is
      // reported without being looked up.
      EXPECT_TRUE(boost != nullptr && Modules::ViewHub::FindEntity(boost).Has<Boost>()) << file << ": a spawn point "
                                                                                        << "must place a boost";
    }
    // Torn down while the scene still exists. The counts are plain numbers already copied into the
    // census, so the result does not depend on the world.
    world.Destroy();
    return c;
  }

  std::shared_ptr<const Engine::ContentRoot> _content;
  Engine::AssetCache _cache;
};

TEST_F(HazardContent, SettingsAndPrefabsLoad) {
  auto ball = Settings<BallConfig>("settings/ball.json");
  auto platform = Settings<PlatformConfig>("settings/platform.json");
  // Both pointers are dereferenced below, so the test must stop here if either is null.
  ASSERT_TRUE(ball && platform);
  EXPECT_GT(ball->Speed, 0.0f);
  EXPECT_GT(ball->ChaseTimer, 0.0f);
  EXPECT_GE(ball->MaxChasers, 1);
  EXPECT_GT(platform->DefaultTremorTime, 0.0f) << "a platform must warn before it falls";
  for (const char* file : {"prefabs/ball.json", "prefabs/geyser.json", "prefabs/platform.json", "prefabs/boost.json",
                           "prefabs/boost_spawn.json", "prefabs/coin.json"}) {
    Engine::ContentErrors errors;
    EXPECT_NE(Engine::ReadPrefabFile(*_content, file, errors, _cache), nullptr) << file;
    for (const Engine::ContentError& e : errors) ADD_FAILURE() << e.ToString();
  }
}

TEST_F(HazardContent, TheCatalogueIntroducesEachHazardAloneAndStaysWinnable) {
  auto catalogue = Settings<Modules::LevelSpawner::LevelsCollection>("settings/levels_collection.json");
  ASSERT_NE(catalogue, nullptr);
  ASSERT_GE(catalogue->Levels.size(), 9u);
  std::map<std::string, int> levelsWith;
  int previousRunners = 0;
  for (const std::string& file : catalogue->Levels) {
    SCOPED_TRACE(file);
    const Census c = Count(file);
    // Stops at an empty census, because with no runners the plank check below would compare 0 with
    // 0 and pass.
    ASSERT_GT(c.Runners, 0);
    const std::set<std::string> kinds = c.Kinds();
    // A kind not yet in the map starts at 0, so the test on the old value holds just once, at its
    // first level. If balls first turn up together with boosts, the set has two entries and the
    // check fails; on later levels the two may mix.
    for (const std::string& kind : kinds) {
      // The first level with a kind shows it on its own.
      if (levelsWith[kind]++ == 0) {
        EXPECT_EQ(kinds.size(), 1u) << kind << " first appears among other hazards";
      }
    }
    EXPECT_GE(c.Coins, 4) << "coins on every level";
    // Every competitor can finish, and hazard levels keep two planks per
    // competitor in hand for the ones knocked off the course or into a moat.
    const int margin = kinds.empty() ? 0 : 2 * c.Runners;
    // With 4 runners and a target of 10, a plain level needs 40 planks and a hazard level 40 + 2 *
    // 4 = 48. The margin stays the same however many kinds the level mixes.
    EXPECT_GE(c.Planks, c.Runners * c.Target + margin);
    // Equal numbers pass, and the start value of 0 lets the first level set the baseline.
    EXPECT_GE(c.Runners, previousRunners) << "later levels have no fewer rivals";
    previousRunners = c.Runners;
  }
  // Each kind has to come back at least once after its introduction. One that is missing from the
  // whole catalogue reads as 0 here and fails too.
  for (const char* kind : {"balls", "geysers", "platforms", "boosts"}) EXPECT_GE(levelsWith[kind], 2) << kind;
}

}  // namespace
