// The shipped race content as the game reads it: the settings assets and race
// prefabs through the content layer, and every level instantiated, spawned into
// entities, set up, stood on real physics and walked on a real navigation mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Prefab.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/nav/NavLevel.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Scene.h"
#include "game/frame/TimeService.h"
#include "game/game_flow/GameStates.h"
#include "game/hazards/HazardTypes.h"
#include "game/hud/HudTypes.h"
#include "game/hud/NamesList.h"
#include "game/levels/LevelSignals.h"
#include "game/race/HolderSystem.h"
#include "game/race/LerpSystem.h"
#include "game/race/NpcSystem.h"
#include "game/race/PlankSpawnerSystem.h"
#include "game/race/PlankSystem.h"
#include "game/race/PlayerSystem.h"
#include "game/race/PlayersSetupSystem.h"
#include "game/race/RaceAiTypes.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/race/RaceTypes.h"
#include "game/race/RoundCompletionTracker.h"
#include "game/race/StairsSystem.h"
#include "game/scene_bridges/BridgeTypes.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/SceneView.h"
#include "game/scene_bridges/ViewElement.h"

namespace {

using Engine::Vec3;
using Engine::Ecs::Entity;
using Engine::Ecs::Inc;
using Modules::ViewHub::SceneView;

// The layers the level files must agree with: every plank object has to be on PlankLayer, and both
// ground tests accept only hits on WalkableLayer.
constexpr int PlankLayer = 10;
constexpr int WalkableLayer = 0;
constexpr int MostCompetitors = 6;  // the largest field a level may have: the player and five rivals
// One step length for physics, navigation and the game clock, so simulated time is the frame count
// divided by 60.
constexpr float Dt = 1.0f / 60.0f;

const std::vector<std::string> LevelFiles = {"levels/level_01.json", "levels/level_02.json", "levels/level_03.json",
                                             "levels/level_04.json", "levels/level_05.json", "levels/level_06.json",
                                             "levels/level_07.json", "levels/level_08.json", "levels/level_09.json",
                                             "levels/level_10.json", "levels/level_11.json", "levels/level_12.json",
                                             "levels/level_13.json", "levels/level_14.json", "levels/level_15.json"};

// Distance over the ground. Height is left out, so a path end on the mesh can be compared with a
// plank lying slightly above it.
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0.0f, a.z - b.z)); }
Vec3 PositionOf(const SceneView& view) { return view.Transform->Position(); }

class ContentReading : public ::testing::Test {
 protected:
  // Runs once before the first test of each suite built on this fixture, including the level suite
  // derived from it. The types have to be known before any content file naming them is read.
  static void SetUpTestSuite() {
    Engine::RegisterEngineTypes();
    Modules::RegisterBridgeTypes();
    Modules::RegisterRaceTypes();
    Modules::RegisterRaceAiTypes();
    Modules::RegisterHudTypes();
    Modules::RegisterHazardTypes();  // runners carry a knockdown sensor; levels hold hazards and coins
  }

  // Each test gets its own content root and asset cache. Both members are already constructed when
  // the body installs them, and the readers below use the same pair.
  ContentReading() : _content(std::make_shared<const Engine::ContentRoot>(Engine::ContentRoot::DefaultFolder())) {
    Engine::InstallContentAssets(_content, _cache);
  }

  // Reports every read error as a test failure, then casts to the wanted type. A missing file or a
  // wrong type gives null after a non-fatal failure, so callers must assert on the result before
  // using it.
  template <class T>
  std::shared_ptr<const T> Settings(const std::string& file) {
    Engine::ContentErrors errors;
    std::shared_ptr<Engine::SettingsAsset> asset = Engine::ReadSettingsFile(*_content, file, errors, _cache);
    for (const Engine::ContentError& e : errors) ADD_FAILURE() << e.ToString();
    auto typed = std::dynamic_pointer_cast<const T>(asset);
    EXPECT_NE(typed, nullptr) << file << " is not a settings asset of the expected type";
    return typed;
  }

  // Like Settings, this goes on after a failure and may return null; SetUp therefore asserts on
  // the prefab before instantiating it.
  std::shared_ptr<Engine::Prefab> ReadPrefab(const std::string& file) {
    Engine::ContentErrors errors;
    std::shared_ptr<Engine::Prefab> prefab = Engine::ReadPrefabFile(*_content, file, errors, _cache);
    for (const Engine::ContentError& e : errors) ADD_FAILURE() << e.ToString();
    EXPECT_NE(prefab, nullptr) << file;
    return prefab;
  }

  std::shared_ptr<const Engine::ContentRoot> _content;
  Engine::AssetCache _cache;
};

TEST_F(ContentReading, SettingsAssetsLoadWithPlayableValues) {
  auto colors = Settings<ColorConfig>("settings/color.json");
  auto player = Settings<PlayerConfig>("settings/player.json");
  auto holder = Settings<PlankHolderConfig>("settings/plank_holder.json");
  auto finish = Settings<FinishConfig>("settings/finish.json");
  auto names = Settings<NamesList>("settings/names.json");
  auto npc = Settings<NpcConfig>("settings/npc.json");
  // For these four the result is dropped on purpose: loading without errors and having the
  // expected type is the whole check, and Settings reports both.
  Settings<StairsConfig>("settings/stairs.json");
  Settings<CharacterConfig>("settings/character.json");
  Settings<CameraFocusConfig>("settings/camera_focus.json");
  Settings<TutorialConfig>("settings/tutorial.json");
  ASSERT_TRUE(colors && player && holder && finish && names && npc);

  // Colour indices run up to the largest field, and every entry must be a real material.
  ASSERT_NE(colors->DefaultPlank.Get(), nullptr);
  // Each table is indexed by competitor, so it needs at least six entries, and a null material in
  // any slot fails with its path.
  for (const auto* table : {&colors->Planks, &colors->Players, &colors->PlayersAoe}) {
    ASSERT_GE(table->size(), static_cast<size_t>(MostCompetitors));
    for (const auto& material : *table) EXPECT_NE(material.Get(), nullptr) << material.Path;
  }
  EXPECT_GE(colors->ProgressBars.size(), static_cast<size_t>(MostCompetitors));
  // A set drops repeats: six entries with one path used twice would leave five names, and the
  // sizes would differ.
  std::set<std::string> bodies;
  for (const auto& m : colors->Players) bodies.insert(m.Path);
  EXPECT_EQ(bodies.size(), colors->Players.size()) << "competitors must not share a colour";

  EXPECT_GT(holder->MaxDiff, 0.0f) << "the sway divides by it";
  EXPECT_LT(player->DeadZoneOfJoystick, player->MaxZoneOfJoystick);
  EXPECT_GT(player->Speed, npc->Speed) << "at full rival speed the player must still be able to win";
  EXPECT_GT(finish->StairsRisingTime, 0.0f);
  EXPECT_GT(finish->FinishMoveTime, 0.0f);
  EXPECT_GT(finish->RotateTime, 0.0f);
  EXPECT_GE(names->Names().size(), static_cast<size_t>(MostCompetitors));
}

TEST_F(ContentReading, RacePrefabsLoad) {
  for (const char* file : {"prefabs/character.json", "prefabs/plank_free.json", "prefabs/staircase.json",
                           "prefabs/plank_spawner.json", "prefabs/finish.json", "prefabs/level_config.json"}) {
    SCOPED_TRACE(file);
    ReadPrefab(file);
  }
}

// One level as the loader leaves it: instantiated in a scene with physics and
// navigation, its navigation mesh in place, one entity per template.
class LevelContent : public ContentReading, public ::testing::WithParamInterface<std::string> {
 protected:
  // The base fixture is built first, so the layer table can be read from _content here. The scene
  // is declared before the physics and navigation worlds that take it, and so also outlives them.
  LevelContent() : _physics(_scene, Engine::PhysicsLayers::FromTable(_content->Layers())), _nav(_scene) {}

  // The order matters: the navigation mesh is attached to the instantiated level, and each view
  // element then gets a fresh entity, tagged as part of the level before Spawn fills in its
  // components. A null prefab is a fatal failure here, which makes gtest skip the test body.
  void SetUp() override {
    _prefab = ReadPrefab(GetParam());
    ASSERT_NE(_prefab, nullptr);
    _level = &_prefab->Instantiate(_scene);
    Engine::UseLevelNavMesh(_nav, *_prefab, *_level);
    for (Modules::ViewHub::ViewElement* element : _level->GetComponentsInChildren<Modules::ViewHub::ViewElement>()) {
      Entity entity = _world.NewEntity();
      entity.Get<Modules::LevelSpawner::LevelEntityTag>();
      element->Spawn(entity, _world);
    }
    _scene.EndOfFrame();
  }

  // Destroys the entities while the scene objects their components refer to still exist; the scene
  // itself goes later, with the fixture's members.
  void TearDown() override { _world.Destroy(); }

  // Returns the filter of entities that have all the listed components. The position in the list
  // sets the accessor: in Of<Stairs, SceneView>(), Get1 is the Stairs and Get2 the SceneView.
  template <class... T>
  auto& Of() {
    return _world.GetFilter<Inc<T...>>();
  }

  // Gives 0 when the level has no LevelConfig, so the caller has to assert a positive target
  // before relying on comparisons with it.
  int Target() {
    auto& configs = Of<LevelConfig>();
    return configs.Count() > 0 ? configs.Get1(0).PlanksForWin : 0;
  }

  // One engine frame without the game systems: fixed update and physics first, then update,
  // navigation, routines and tweens, and the end of the frame last. Tests that run systems call
  // their group before this.
  void Frame() {
    _scene.RunFixedUpdate();
    _physics.FixedStep(Dt);
    _scene.RunUpdate();
    _nav.Update(Dt);
    _scene.RunRoutinesAndTweens();
    _scene.EndOfFrame();
  }

  Engine::Scene _scene;
  Engine::PhysicsWorld _physics;
  Engine::NavWorld _nav;
  Engine::Ecs::World _world;
  std::shared_ptr<Engine::Prefab> _prefab;
  Engine::SceneObject* _level = nullptr;
};

TEST_P(LevelContent, SpawnsAFieldOfRunnersWithAStaircaseEach) {
  auto& characters = Of<Character, PlankHolder, SceneView, Modules::UPhysics::RigidbodyComponent>();
  auto& stairs = Of<Stairs, SceneView>();
  const int n = characters.Count();
  ASSERT_GE(n, 3) << "a player and at least two rivals";
  ASSERT_LE(n, MostCompetitors) << "a player and at most five rivals";
  // The filter above counts only runners that have all four components. If the plain Character
  // count is higher, some runner lacks one of them and would be missed by the loop below.
  EXPECT_EQ(Of<Character>().Count(), n) << "every runner needs its rigid body on the entity";
  EXPECT_EQ(stairs.Count(), n);
  ASSERT_EQ(Of<LevelConfig>().Count(), 1);
  ASSERT_EQ(Of<Finish>().Count(), 1);
  EXPECT_NE(Of<Finish>().Get1(0).FinishPoint.Get(), nullptr);
  const int target = Target();
  ASSERT_GT(target, 0);

  for (int i : characters.Iterate()) {
    const Character& c = characters.Get1(i);
    const PlankHolder& h = characters.Get2(i);
    EXPECT_NE(c.Rigidbody.Get(), nullptr);
    // Two components refer to the runner's body. If they named different bodies, code using one
    // would not move what code using the other reads.
    EXPECT_EQ(c.Rigidbody.Get(), characters.Get4(i).Rigidbody.Get()) << "one body for both records";
    EXPECT_NE(c.SensorOrigin.Get(), nullptr);
    EXPECT_NE(c.BoostParticle.Get(), nullptr);
    EXPECT_FALSE(c.BoostParticle.Get()->Object().ActiveSelf()) << "the boost trail shows only while boosted";
    EXPECT_NE(c.Smoke.Get(), nullptr);
    EXPECT_NE(c.Animator.Get(), nullptr);
    EXPECT_NE(c.Agent.Get(), nullptr);
    EXPECT_NE(c.Renderer.Get(), nullptr);
    EXPECT_NE(c.AoeRenderer.Get(), nullptr);
    ASSERT_NE(h.HolderTransform.Get(), nullptr);
    // Dropped planks go to the anchor's grandparent, which must be the runners' container.
    EXPECT_EQ(h.HolderTransform.Get()->Parent(), characters.Get3(i).SceneObject.Get());
    EXPECT_TRUE(h.HolderTransform.Get()->GetTransform().Children().empty());
    EXPECT_GT(h.Offset.y, 0.0f);
  }

  for (int i : stairs.Iterate()) {
    const Stairs& s = stairs.Get1(i);
    ASSERT_NE(s.HolderTransform.Get(), nullptr);
    EXPECT_TRUE(s.HolderTransform.Get()->GetTransform().Children().empty()) << "the anchor holds only laid steps";
    ASSERT_NE(s.Center.Get(), nullptr);
    EXPECT_GT(s.Radius, 0.5f);
    ASSERT_NE(s.Arrow.Get(), nullptr);
    EXPECT_FALSE(s.Arrow.Get()->ActiveSelf()) << "the marker is for the player's staircase only";
    EXPECT_GE(s.Ghosts.size(), static_cast<size_t>(target)) << "a ghost for every step to win";
    for (const auto& ghost : s.Ghosts) {
      ASSERT_NE(ghost.Get(), nullptr);
      EXPECT_FALSE(ghost.Get()->ActiveSelf());
      // A ghost under the anchor would be counted among the laid steps, as the anchor's children
      // are meant to be laid steps only.
      EXPECT_NE(ghost.Get()->Parent(), s.HolderTransform.Get());
    }
    EXPECT_FALSE(s.Renderers.empty());
    for (const auto& r : s.Renderers) EXPECT_NE(r.Get(), nullptr);
  }

  auto& planks = Of<Plank, SceneView, Modules::UPhysics::RigidbodyComponent>();
  EXPECT_EQ(Of<Plank>().Count(), planks.Count()) << "every plank needs its rigid body on the entity";
  for (int i : planks.Iterate()) {
    const Engine::SceneObject* object = planks.Get2(i).SceneObject.Get();
    EXPECT_EQ(object->Layer(), PlankLayer);
    EXPECT_NE(planks.Get1(i).Renderer.Get(), nullptr);
    EXPECT_NE(planks.Get3(i).Rigidbody.Get(), nullptr);
  }
  // Collects the planks that spawners hold in stock. Being a set, it counts a plank listed by two
  // spawners once, so the subtraction below leaves the number of planks lying free.
  std::set<const Engine::SceneObject*> stock;
  auto& spawners = Of<PlankSpawner>();
  for (int i : spawners.Iterate()) {
    const PlankSpawner& spawner = spawners.Get1(i);
    EXPECT_FALSE(spawner.PlanksGO.empty());
    EXPECT_LE(spawner.PlanksNumberTrigger, spawner.MaxSpawnNumber);
    for (const auto& go : spawner.PlanksGO) {
      ASSERT_NE(go.Get(), nullptr);
      EXPECT_TRUE(Modules::ViewHub::FindEntity(go.Get()).Has<Plank>()) << "stock must be ordinary planks";
      stock.insert(go.Get());
    }
  }
  EXPECT_GE(planks.Count() - static_cast<int>(stock.size()), target) << "enough free planks lie about to win";
  // Planks are never stolen, so only this many guarantee that some staircase fills
  // however evenly the field shares them out; fewer can stall a race for good.
  EXPECT_GT(planks.Count(), n * (target - 1)) << "the level runs out of planks before anyone can win";
}

TEST_P(LevelContent, SetUpGivesOnePlayerAndARivalForEveryOtherRunner) {
  auto colors = Settings<ColorConfig>("settings/color.json");
  ASSERT_NE(colors, nullptr);
  Engine::Ecs::SystemGroup group(_world);
  group.Add<PlayersSetupSystem>(*colors);
  group.Init();
  // The setup system is run once with the next-level state present, the same state the race tests
  // below use for their first frame.
  Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::NextLevelState>(_world);
  group.Run();

  auto& characters = Of<Character>();
  std::set<int> ids;
  for (int i : characters.Iterate()) ids.insert(characters.Get1(i).Id);
  // Compares the ids with the full range from 0 to count - 1. The set drops duplicates, so four
  // runners with ids 0, 1, 1, 3 give {0, 1, 3} and fail, as does an id left outside the range.
  EXPECT_EQ(ids, [&] {
    std::set<int> all;
    for (int id = 0; id < characters.Count(); ++id) all.insert(id);
    return all;
  }()) << "every runner found a staircase of its own";
  EXPECT_EQ(Of<Player>().Count(), 1);
  EXPECT_EQ(Of<NPC>().Count(), characters.Count() - 1);
}

TEST_P(LevelContent, RunnersAndPlanksRestOnWalkableGround) {
  // Sixty frames of 1/60 s give everything one second to fall and settle before heights are
  // measured.
  for (int frame = 0; frame < 60; ++frame) Frame();

  auto& characters = Of<Character, SceneView>();
  for (int i : characters.Iterate()) {
    const Character& c = characters.Get1(i);
    EXPECT_NEAR(PositionOf(characters.Get2(i)).y, 0.0f, 0.15f) << "runner " << i << " stands on the ground";
    const Vec3 sensor = c.SensorOrigin.Get()->GetTransform().Position();
    // The player's ground test: a short ray down must meet layer 0.
    bool rayFindsGround = false;
    // Looks through all hits rather than the nearest, because the ray may also meet colliders on
    // other layers; one hit on the walkable layer within 0.3 is enough.
    for (const Engine::RaycastHit& hit : _physics.RaycastAll(sensor, Vec3(0.0f, -1.0f, 0.0f), 0.3f)) {
      rayFindsGround = rayFindsGround || hit.Object->Layer() == WalkableLayer;
    }
    EXPECT_TRUE(rayFindsGround) << "runner " << i;
    // The rivals' ground test: a probe sphere around the sensor must touch layer 0.
    bool probeFindsGround = false;
    // A cast of length 0 does not travel, so it serves as an overlap test for a sphere of radius
    // 0.55 around the sensor.
    for (const Engine::RaycastHit& hit : _physics.SphereCastAll(sensor, 0.55f, Vec3(0.0f, -1.0f, 0.0f), 0.0f)) {
      probeFindsGround = probeFindsGround || hit.Object->Layer() == WalkableLayer;
    }
    EXPECT_TRUE(probeFindsGround) << "runner " << i;
  }
  auto& planks = Of<Plank, SceneView>();
  for (int i : planks.Iterate()) {
    const Engine::SceneObject* object = planks.Get2(i).SceneObject.Get();
    // An inactive object is not simulated, so its height says nothing about where it would come to
    // rest.
    if (!object->ActiveInHierarchy()) continue;
    const float y = PositionOf(planks.Get2(i)).y;
    EXPECT_GT(y, 0.0f) << object->Name();
    EXPECT_LT(y, 0.3f) << object->Name();
  }
}

TEST_P(LevelContent, NavMeshLeadsFromEveryStartToEveryStaircaseAndPlank) {
  const std::shared_ptr<const Engine::NavMesh>& mesh = _nav.Mesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_FALSE(mesh->IsEmpty());
  auto& characters = Of<Character, SceneView>();
  auto& stairs = Of<Stairs, SceneView>();
  auto& planks = Of<Plank, SceneView>();
  for (int c : characters.Iterate()) {
    const Vec3 start = PositionOf(characters.Get2(c));
    for (int s : stairs.Iterate()) {
      // Rivals head for the staircase's own position; it must be reachable and in the drop-off zone.
      const Vec3 goal = PositionOf(stairs.Get2(s));
      const std::vector<Vec3> path = mesh->CalculatePath(start, goal);
      // An empty path ends the test at once, since the next check reads its last point.
      ASSERT_FALSE(path.empty()) << "runner " << c << " is off the mesh";
      // A path that is not empty may still stop short of its goal, so its end is compared with the
      // staircase position. Half a unit allows for the goal being moved onto the mesh.
      EXPECT_LT(Flat(path.back(), goal), 0.5f) << "runner " << c << " cannot reach staircase " << s;
      EXPECT_LE(glm::distance(goal, stairs.Get1(s).Center.Get()->GetTransform().Position()), stairs.Get1(s).Radius);
    }
    for (int p : planks.Iterate()) {
      const Vec3 plank = PositionOf(planks.Get2(p));
      const std::vector<Vec3> path = mesh->CalculatePath(start, plank);
      ASSERT_FALSE(path.empty());
      // The limit is wider than for staircases because a rival need not stand on the plank, only
      // come close enough to pick it up.
      EXPECT_LT(Flat(path.back(), plank), 1.4f)
          << "a rival could never pick up " << planks.Get2(p).SceneObject.Get()->Name();
    }
  }
}

// The rivals alone (the player's runner stands still) must be able to collect
// and lay enough planks for a win: the speeds, reach, zones and plank supply fit.
TEST_P(LevelContent, RivalsRaceToAWin) {
  auto colors = Settings<ColorConfig>("settings/color.json");
  auto npc = Settings<NpcConfig>("settings/npc.json");
  auto stairsConfig = Settings<StairsConfig>("settings/stairs.json");
  auto holder = Settings<PlankHolderConfig>("settings/plank_holder.json");
  ASSERT_TRUE(colors && npc && stairsConfig && holder);
  // The clock is shared: the group's systems read it as a service, while the frame lambda below
  // advances it by hand. Simulated time is therefore independent of how fast the test runs.
  auto time = std::make_shared<Modules::Utils::TimeService>();
  Engine::Ecs::SystemGroup group(_world);
  group.AddService(time);
  group.Add<PlayersSetupSystem>(*colors);
  group.Add<PlankSystem>(*colors);
  group.Add<StairsSystem>(*stairsConfig, *colors);
  group.Add<NpcSystem>(*npc, *stairsConfig);
  group.Add<PlankSpawnerSystem>();
  group.Add<RoundCompletionTracker>(*stairsConfig);
  group.Add<LerpSystem>();
  group.Add<HolderSystem>(*holder);
  group.OneFrame<Modules::EventGroup::StateEnter>();
  group.Init();

  using namespace Modules::EventGroup;
  Entity state = StateFactory::CreateState<NextLevelState>(_world);
  // Sets the clock before the systems run, so that they see the new DeltaTime, and steps the scene
  // after them, so that physics and navigation act on what the systems just decided.
  auto frame = [&] {
    time->DeltaTime = Dt;
    time->Time += Dt;
    group.Run();
    Frame();
  };
  frame();
  // The first frame ran under the next-level state to set up the runners. That state is removed
  // before play begins, so the two are never present together.
  state.Destroy();
  StateFactory::CreateState<GamePlayState>(_world);

  int winner = -1;
  // Simulated seconds, not waiting time: at 1/60 s a frame the loop gives up after about 9000
  // frames.
  const float limit = 150.0f;
  while (winner < 0 && time->Time < limit) {
    frame();
    auto& wins = Of<WinInfo>();
    if (wins.Count() > 0) winner = wins.Get1(0).WinPlayerId;
  }
  // Fails for -1, when time ran out, and also for 0, which is not a rival's id.
  ASSERT_GE(winner, 1) << "no rival finished within " << limit << " s";
  // Puts the time to win, cut to whole seconds, into the gtest report, so that the pace of the
  // levels can be compared without a limit on it.
  RecordProperty("SecondsToWin", static_cast<int>(time->Time));
}

// Picked-up planks glide through their carrier's body onto its back and then ride
// on it as kinematic bodies: runners and planks must not collide, or every pickup
// shoves the player off its line (and off the ground, which drops the stack).
TEST_P(LevelContent, PickingUpPlanksLeavesTheCarrierWhereItStands) {
  auto colors = Settings<ColorConfig>("settings/color.json");
  auto player = Settings<PlayerConfig>("settings/player.json");
  auto holder = Settings<PlankHolderConfig>("settings/plank_holder.json");
  ASSERT_TRUE(colors && player && holder);
  auto time = std::make_shared<Modules::Utils::TimeService>();
  Engine::Ecs::SystemGroup group(_world);
  group.AddService(time);
  // NpcSystem and StairsSystem are not added, so neither rival steering nor stair laying plays a
  // part in the result.
  group.Add<PlayersSetupSystem>(*colors);
  group.Add<PlayerSystem>(*player);  // no finger on the screen: the runner stands
  group.Add<PlankSystem>(*colors);
  group.Add<LerpSystem>();
  group.Add<HolderSystem>(*holder);
  group.Init();
  using namespace Modules::EventGroup;
  Entity state = StateFactory::CreateState<NextLevelState>(_world);
  auto frame = [&] {
    time->DeltaTime = Dt;
    time->Time += Dt;
    group.Run();
    Frame();
  };
  frame();
  state.Destroy();
  StateFactory::CreateState<GamePlayState>(_world);

  auto& players = _world.GetFilter<Inc<Player, PlankHolder, SceneView>>();
  ASSERT_EQ(players.Count(), 1);
  Engine::Transform* runner = players.Get3(0).Transform;
  // A small pile right in front of the runner, within reach.
  auto& planks = Of<Plank, SceneView>();
  // Moves the first four planks of the filter to heights 0.1, 0.3, 0.5 and 0.7, each 1.2 along
  // world z from the runner. The level must hold at least that many planks.
  constexpr int Pile = 4;
  for (int k = 0; k < Pile; ++k) {
    planks.Get2(k).Transform->SetPositionAndRotation(runner->Position() + Vec3(0.0f, 0.1f + 0.2f * k, 1.2f),
                                                     Engine::Math::Identity);
  }
  // Taken after the setup frame and before any pickup, so the distance measured covers only the
  // two seconds of play that follow.
  const Vec3 start = runner->Position();
  float farthest = 0.0f;
  for (int f = 0; f < 120; ++f) {
    frame();
    // Keeps the largest distance seen, not the last one, so a shove that is later undone still
    // counts.
    farthest = std::max(farthest, Flat(runner->Position(), start));
  }
  // Checked along with the distance because a runner that picked nothing up would also stand
  // still. The count must match exactly, so a fifth plank picked up elsewhere fails too.
  EXPECT_EQ(players.Get2(0).HolderTransform.Get()->GetTransform().Children().size(), static_cast<size_t>(Pile));
  EXPECT_LT(farthest, 0.1f) << "the pickup pushed the runner";
}

// Runs every level test once for each file. The name is the eight characters after the slash, so
// "levels/level_01.json" becomes "level_01". File names have to keep that form: gtest needs unique
// names made of letters, digits and underscores, and a longer name would be cut.
INSTANTIATE_TEST_SUITE_P(Race, LevelContent, ::testing::ValuesIn(LevelFiles),
                         [](const ::testing::TestParamInfo<std::string>& level) {
                           return level.param.substr(level.param.find('/') + 1, 8);
                         });

}  // namespace
