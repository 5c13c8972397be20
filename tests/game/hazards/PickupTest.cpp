// Speed boosts and coins: dropping boosts around spawn points on real ground,
// taking them and coins by reach, the HUD timer and counter, and the coin total
// in a real store file.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/hazards/BoostSystems.h"
#include "game/hazards/CoinSystems.h"
#include "game/hud/BoostTimer.h"
#include "game/hud/CollectableCounter.h"
#include "tests/game/hazards/HazardRig.h"
#include "tests/support/TempDir.h"

namespace Tests {
namespace {

using Engine::Vec3;

// A boost object (model child) spawned by its template at `at`.
Engine::Ecs::Entity AddBoost(HazardRig& rig, const Vec3& at, Engine::SceneObject** out = nullptr) {
  // The object is created inactive and switched on after its template is filled in, so nothing
  // active ever holds a template with missing references.
  Engine::SceneObject& o = rig.Scene.Objects.CreateObject("Boost", rig.Container, false);
  o.GetTransform().SetPosition(at);
  // The model has to be created before the burst: a test below finds it as child 0 of the boost.
  Engine::SceneObject& model = rig.Scene.Objects.CreateObject("Bolt", &o);
  Engine::SceneObject& fx = rig.Scene.Objects.CreateObject("Burst", &o);
  auto& burst = fx.AddComponent<Engine::ParticleEffect>();
  auto& t = o.AddComponent<BoostTemplate>();
  t.Renderer = &model;
  t.ParticleSystem = &burst;
  o.SetActive(true);
  if (out != nullptr) *out = &o;
  return rig.Spawn(t);
}

// Spawns a point that refers to one existing boost object. The radius is the horizontal scatter
// around the point, and the boost is referred to, not copied, so destroying it leaves the point
// with a dead reference.
Engine::Ecs::Entity AddSpawnPoint(HazardRig& rig, const Vec3& at, float radius, Engine::SceneObject& boost) {
  Engine::SceneObject& o = rig.Scene.Objects.CreateObject("BoostSpawn", rig.Container, false);
  o.GetTransform().SetPosition(at);
  auto& t = o.AddComponent<RandomBoostSpawnTemplate>();
  t.Radius = radius;
  t.BoostGO = &boost;
  o.SetActive(true);
  return rig.Spawn(t);
}

class BoostSpawns : public ::testing::Test {
 protected:
  // Without BoostSystem in the group no character can take a boost here, so a change in a boost's
  // visibility comes from spawning or from the test itself.
  BoostSpawns() { rig.Add<BoostSpawnSystem>(); }
  HazardRig rig;
};

TEST_F(BoostSpawns, BoostsOfSpawnPointsHideAtOnceAndDropOneByOneDuringPlay) {
  Engine::SceneObject *a = nullptr, *b = nullptr, *free = nullptr;
  // Both boosts of the points start at the origin at height 5, far from where they should land, so
  // the position checked later can only come from the drop.
  AddBoost(rig, {0, 5, 0}, &a);
  AddBoost(rig, {0, 5, 0}, &b);
  AddBoost(rig, {-5, 1, 0}, &free);
  AddSpawnPoint(rig, {3.0f, 2.0f, 0.0f}, 1.0f, *a);
  AddSpawnPoint(rig, {-3.0f, 2.0f, 2.0f}, 1.0f, *b);
  rig.Init();
  rig.Frame();
  EXPECT_FALSE(a->ActiveInHierarchy());
  EXPECT_FALSE(b->ActiveInHierarchy());
  EXPECT_TRUE(free->ActiveInHierarchy()) << "a boost no point refers to stays where it is";

  rig.EnterState<Modules::EventGroup::GamePlayState>();
  rig.Frame();
  ASSERT_TRUE(a->ActiveInHierarchy()) << "the first boost drops in the first frame of play";
  // The point is at (3, 2, 0) with radius 1 and the spot inside it is random. So the height is
  // checked as an exact value, while x and z are checked as a distance from the point.
  const Vec3 p = a->GetTransform().Position();
  EXPECT_NEAR(p.y, 1.0f, 1e-3f) << "a metre above the ground it hit";
  EXPECT_LE(std::hypot(p.x - 3.0f, p.z), 1.0f + 1e-4f);
  // Two boosts in sight (the free one and this one): nothing more, whatever the timer says.
  rig.Frames(static_cast<int>(16.0f / HazardRig::Dt));
  EXPECT_FALSE(b->ActiveInHierarchy());
  // Take the free one away: the second point drops its boost once 15 s have passed.
  free->SetActive(false);
  // One frame is enough: the 16 seconds already run have used up the wait of 15, and the number of
  // boosts in sight was the last thing holding the drop back.
  rig.Frame();
  EXPECT_TRUE(b->ActiveInHierarchy());
  // A point loses its component once it has dropped, so an empty filter means that both are spent.
  EXPECT_EQ(rig.World.GetFilter<Engine::Ecs::Inc<RandomBoostSpawn>>().Count(), 0);
}

TEST_F(BoostSpawns, ADropOffTheDefaultLayerFailsAndIsRetriedHalfASecondLater) {
  Engine::SceneObject* a = nullptr;
  AddBoost(rig, {0, 5, 0}, &a);
  // A plank-layer slab over the ground where the point drops.
  Engine::SceneObject& slab = rig.Scene.AddBox("Slab", {6.0f, 0.2f, 0.0f}, {4.0f, 0.4f, 4.0f}, HazardRig::PlankLayer);
  // The point stands over the slab's centre. Its radius of 1 is less than half of the slab's 4 in
  // x and z, so wherever the random spot falls, it hits the plank layer and not the ground beside
  // it.
  AddSpawnPoint(rig, {6.0f, 2.0f, 0.0f}, 1.0f, *a);
  rig.EnterState<Modules::EventGroup::GamePlayState>();
  rig.Init();
  rig.Frames(20);
  EXPECT_FALSE(a->ActiveInHierarchy());
  slab.SetActive(false);
  rig.Frame();  // the slab leaves the world
  const float t = rig.RunUntil([&] { return a->ActiveInHierarchy(); }, 1.0f);
  // A time above zero shows that the boost was still hidden when the wait began, so the frame that
  // removed the slab did not drop it.
  EXPECT_GT(t, 0.0f);
  // The two extra frames allow for a retry timer that runs out between frames and for the frame in
  // which the drop shows.
  EXPECT_LE(t, 0.5f + 2 * HazardRig::Dt) << "the next try comes at most half a second later";
}

TEST_F(BoostSpawns, NothingDropsOutsidePlayOrAfterTheLastPoint) {
  Engine::SceneObject* a = nullptr;
  AddBoost(rig, {0, 5, 0}, &a);
  AddSpawnPoint(rig, {0.0f, 2.0f, 0.0f}, 0.5f, *a);
  rig.Init();
  // Thirty frames pass before the play state exists. The point must neither drop nor be used up in
  // them, because the first frame of play below still expects its boost.
  rig.Frames(30);
  EXPECT_FALSE(a->ActiveInHierarchy());
  rig.EnterState<Modules::EventGroup::GamePlayState>();
  rig.Frame();
  EXPECT_TRUE(a->ActiveInHierarchy());
  // Hiding the dropped boost leaves none in sight, and 20 seconds is longer than the wait of 15. A
  // point that could drop twice would bring the boost back here.
  a->SetActive(false);
  rig.Frames(static_cast<int>(20.0f / HazardRig::Dt));
  EXPECT_FALSE(a->ActiveInHierarchy()) << "each point drops once";
}

// A point whose boost is gone would block every point behind it for good; it is
// spent instead and the next point drops its boost.
TEST_F(BoostSpawns, APointWhoseBoostIsGoneIsSkipped) {
  Engine::SceneObject *gone = nullptr, *b = nullptr;
  AddBoost(rig, {0, 5, 0}, &gone);
  AddBoost(rig, {0, 5, 0}, &b);
  AddSpawnPoint(rig, {3.0f, 2.0f, 0.0f}, 1.0f, *gone);
  AddSpawnPoint(rig, {-3.0f, 2.0f, 0.0f}, 1.0f, *b);
  rig.Init();
  rig.Frame();
  // EndOfFrame follows Destroy so that the object is really gone, and the first point's reference
  // dead, before play starts.
  rig.Scene.Objects.Destroy(*gone);
  rig.Scene.Objects.EndOfFrame();
  rig.EnterState<Modules::EventGroup::GamePlayState>();
  // Two frames are far less than the 15 second wait, so a spent point must not cost the next one a
  // full interval.
  rig.Frames(2);
  EXPECT_TRUE(b->ActiveInHierarchy());
  EXPECT_EQ(rig.World.GetFilter<Engine::Ecs::Inc<RandomBoostSpawn>>().Count(), 0);
}

class Boosts : public ::testing::Test {
 protected:
  // With no spawn system in the group, boosts stay visible where AddBoost puts them and can be
  // taken from the first run.
  Boosts() { rig.Add<BoostSystem>(); }
  HazardRig rig;
};

TEST_F(Boosts, EveryCharacterWithinReachIsBoostedAndTheBoostIsTakenOnce) {
  // The model sits at (0, 1, 0), and reach is a distance in space with its limit included. Near is
  // sqrt(1 + 0.25), about 1.12 away, and is boosted; Edge at 1.5 still counts; Far at 1.51 does
  // not.
  Engine::Ecs::Entity boost = AddBoost(rig, {0.0f, 1.0f, 0.0f});
  HazardRig::Runner edge = rig.AddRunner("Edge", {1.5f, 1.0f, 0.0f}, 0);  // exactly 1.5 from the model
  HazardRig::Runner near = rig.AddRunner("Near", {0.0f, 0.0f, 0.5f}, 1);
  HazardRig::Runner far = rig.AddRunner("Far", {1.51f, 1.0f, 0.0f}, 2);
  rig.Init();
  // A boost is counted down in the same run that grants it, so a zero step is what leaves the
  // timer at exactly 10 for the checks below.
  rig.Time->DeltaTime = 0.0f;
  rig.Group->Run();
  EXPECT_TRUE(edge.Entity.Has<Boosted>());
  EXPECT_TRUE(near.Entity.Has<Boosted>());
  EXPECT_FALSE(far.Entity.Has<Boosted>());
  EXPECT_FLOAT_EQ(near.Entity.Get<Boosted>().Timer, 10.0f);
  EXPECT_FLOAT_EQ(near.Entity.Get<Boosted>().TotalTime, 10.0f);
  // Losing the Boost component is what keeps the boost from being taken again. Its object stays
  // active, so the component and the model are the things to check.
  EXPECT_FALSE(boost.Has<Boost>());
  // Child 0 is the model, the first child that AddBoost creates.
  EXPECT_FALSE(HazardRig::ObjectOf(boost).GetTransform().GetChild(0).Object().ActiveInHierarchy())
      << "the model is hidden";
  EXPECT_TRUE(HazardRig::ObjectOf(boost).ActiveInHierarchy()) << "the object itself stays";
}

TEST_F(Boosts, ANewBoostRestartsTheTimeAndBoostsRunOutAtZero) {
  HazardRig::Runner r = rig.AddRunner("A", {0.0f, 0.0f, 0.0f}, 0);
  rig.Init();
  // The old boost has 0.35 seconds left, which tells a restart from an extension: restarting gives
  // 10 - 0.1 = 9.9, while adding would give 10.35 - 0.1 = 10.25.
  r.Entity.Get<Boosted>() = {0.35f, 10.0f};
  AddBoost(rig, {0.0f, 1.0f, 0.0f});
  rig.Time->DeltaTime = 0.1f;
  rig.Group->Run();
  EXPECT_FLOAT_EQ(r.Entity.Get<Boosted>().Timer, 9.9f) << "reset to 10, then counted down this frame";
  // 0.2f is exactly twice 0.1f, so the first run leaves 0.1 and the second lands on 0 without a
  // rounding remainder. The runner still stands where the boost was, so a boost that could be
  // taken again would refill the timer.
  r.Entity.Get<Boosted>().Timer = 0.2f;
  rig.Group->Run();
  EXPECT_TRUE(r.Entity.Has<Boosted>());
  rig.Group->Run();
  EXPECT_FALSE(r.Entity.Has<Boosted>()) << "removed in the frame its timer reaches 0";
}

// The HUD widget on a screen entity, with its images and the animator bool.
struct TimerWidget {
  explicit TimerWidget(HazardRig& rig) {
    Engine::SceneObject& o = rig.Scene.Objects.CreateObject("BoostTimer");
    icon = &rig.Scene.Objects.CreateObject("Icon", &o).AddComponent<Engine::Ui::Image>();
    back = &rig.Scene.Objects.CreateObject("Back", &o).AddComponent<Engine::Ui::Image>();
    widget = &o.AddComponent<BoostTimer>();
    // The images are assigned before Init, so the widget is complete by the time it is bound to
    // the screen entity.
    widget->Icon = icon;
    widget->BackIcon = back;
    screen = rig.World.NewEntity();
    widget->Init(rig.World, screen);
  }
  Engine::Ui::Image* icon = nullptr;
  Engine::Ui::Image* back = nullptr;
  BoostTimer* widget = nullptr;
  Engine::Ecs::Entity screen;
};

TEST(BoostTimerSystemTest, ShowsThePlayersRemainingFractionAndFollowsIt) {
  HazardRig rig;
  rig.Add<BoostTimerSystem>();
  HazardRig::Runner player = rig.AddRunner("P", {0, 0, 0}, 0);
  HazardRig::Runner rival = rig.AddRunner("R", {3, 0, 0}, 1);
  TimerWidget w(rig);
  rig.Init();
  // The rival's boost comes first, while the player has none. A system that read whichever boost
  // it found would show 5 / 10 = 0.5 here.
  rival.Entity.Get<Boosted>() = {5.0f, 10.0f};
  rig.Group->Run();
  EXPECT_FLOAT_EQ(w.icon->FillAmount, 0.0f) << "a rival's boost is not shown";
  // The back image runs 0.01 ahead of the icon: 0.01 at an empty timer, and 0.26 when the icon
  // shows 2.5 / 10 = 0.25.
  EXPECT_FLOAT_EQ(w.back->FillAmount, 0.01f);
  EXPECT_FALSE(w.widget->IsActive());
  player.Entity.Get<Boosted>() = {2.5f, 10.0f};
  rig.Group->Run();
  EXPECT_FLOAT_EQ(w.icon->FillAmount, 0.25f);
  EXPECT_FLOAT_EQ(w.back->FillAmount, 0.26f);
  EXPECT_TRUE(w.widget->IsActive());
  // Removing the component is how a boost ends, so the widget must empty and switch off when it is
  // missing, not just when its timer reads zero.
  player.Entity.Del<Boosted>();
  rig.Group->Run();
  EXPECT_FLOAT_EQ(w.icon->FillAmount, 0.0f);
  EXPECT_FALSE(w.widget->IsActive());
}

// Coins -----------------------------------------------------------------

class Coins : public ::testing::Test {
 protected:
  Coins() {
    // The file store is installed before the systems are added and initialised, so the stored
    // total they work with comes from this test's own directory.
    Engine::Prefs::Install(Engine::PrefsStore::Open(dir / "prefs.db"));
    rig.Add<CollectableSystem>();
    // The order matters: the counting system runs before the flight system, so a coin that lands
    // in one frame is counted in the next. Swapping the two would break the check made right after
    // landing.
    rig.Add<LerpCoinSystem>();
  }
  // The destructor body runs before the members are destroyed, so the file store is replaced while
  // its temporary directory still exists, and later tests start from an empty store in memory.
  ~Coins() override { Engine::Prefs::Install(Engine::PrefsStore::InMemory()); }

  // Pointers into the scene, which owns the objects. They let a test check the parts of a coin
  // after its Collectable component is gone.
  struct CoinParts {
    Engine::Ecs::Entity Entity;
    Engine::SceneObject* Model = nullptr;
    Engine::SceneObject* Burst = nullptr;
    Engine::Animator* Animator = nullptr;
  };
  CoinParts AddCoin(const Vec3& at) {
    CoinParts c;
    Engine::SceneObject& o = rig.Scene.Objects.CreateObject("Coin", rig.Container, false);
    o.GetTransform().SetPosition(at);
    c.Model = &rig.Scene.Objects.CreateObject("Model", &o);
    c.Animator = &c.Model->AddComponent<Engine::Animator>();
    // The burst starts switched off, so finding it active later proves that the coin was taken.
    c.Burst = &rig.Scene.Objects.CreateObject("Burst", &o, false);
    auto& t = o.AddComponent<CollectableTemplate>();
    t.Renderer = c.Model;
    t.Particles = c.Burst;
    t.Animator = c.Animator;
    o.SetActive(true);
    c.Entity = rig.Spawn(t);
    return c;
  }
  // The HUD counter, at a screen point, and a camera to fly towards it.
  CollectableCounter& AddCounter() {
    Engine::SceneObject& cam = rig.Scene.Objects.CreateObject("Camera");
    cam.GetTransform().SetPosition({0.0f, 10.0f, -10.0f});
    // The counter lives in screen pixels and the coin in the world, so the flight needs a camera
    // of known pixel size. The counter at (500, 900) lies inside these 540 by 960 pixels, near a
    // corner.
    cam.AddComponent<Engine::Camera>().SetPixelSize(540, 960);
    Engine::SceneObject& o = rig.Scene.Objects.CreateObject("Counter");
    o.GetTransform().SetPosition({500.0f, 900.0f, 0.0f});
    label = &o.AddComponent<Engine::Ui::Label>();
    auto& counter = o.AddComponent<CollectableCounter>();
    counter.text = label;
    counter.Init(rig.World, rig.World.NewEntity());
    return counter;
  }
  // The fallback of -1 tells a total that was never written from a stored 0.
  int Stored() { return Engine::Prefs::Store().GetInt(CollectableSystem::StoreKey, -1); }

  TempDir dir;
  HazardRig rig;
  Engine::Ui::Label* label = nullptr;
};

TEST_F(Coins, APlayersCoinFliesForASecondToTheCounterAndIsSavedOnArrival) {
  AddCounter();
  HazardRig::Runner player = rig.AddRunner("P", {0, 0, 0}, 0);
  // The coin is sqrt(1 + 0.25 + 0.25), about 1.22 from the player, so the first frame already
  // takes it.
  CoinParts coin = AddCoin({1.0f, 0.5f, 0.5f});
  rig.Init();
  rig.Frame();
  EXPECT_EQ(label->Text, "0") << "a first start shows 0";
  EXPECT_FALSE(coin.Entity.Has<Collectable>());
  EXPECT_TRUE(coin.Burst->ActiveInHierarchy());
  EXPECT_FALSE(coin.Animator->Enabled());
  EXPECT_TRUE(coin.Model->ActiveInHierarchy()) << "in flight";
  // The start is read after the frame that took the coin, so the distance checked below is covered
  // by the flight itself.
  const Vec3 start = coin.Model->GetTransform().Position();
  const float t = rig.RunUntil([&] { return !coin.Model->ActiveInHierarchy(); }, 2.0f);
  EXPECT_NEAR(t, 1.0f, 2 * HazardRig::Dt);
  EXPECT_GT(Engine::Math::Distance(coin.Model->GetTransform().Position(), start), 5.0f) << "it moved to the counter";
  EXPECT_EQ(Stored(), -1) << "counted in the frame after it lands";
  rig.Frame();
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(label->Text, "1");
  (void)player;
}

TEST_F(Coins, ARivalsCoinVanishesUncountedAndTheEarlierCharacterTakesAContestedOne) {
  AddCounter();
  HazardRig::Runner rival = rig.AddRunner("R", {0, 0, 0}, 1);
  HazardRig::Runner player = rig.AddRunner("P", {0.5f, 0, 0}, 0);
  // Both characters are within reach, the rival about 0.54 and the player about 0.58 away. The
  // rival was added first and gets the coin, which shows in the absence of a flight and of a
  // stored total.
  CoinParts contested = AddCoin({0.2f, 0.5f, 0.0f});
  rig.Init();
  rig.Frames(90);
  EXPECT_FALSE(contested.Model->ActiveInHierarchy());
  EXPECT_TRUE(contested.Burst->ActiveInHierarchy());
  EXPECT_TRUE(contested.Animator->Enabled()) << "never flew";
  EXPECT_EQ(rig.World.GetFilter<Engine::Ecs::Inc<LerpCoin>>().Count(), 0);
  EXPECT_EQ(Stored(), -1);
  (void)rival;
  (void)player;
}

TEST_F(Coins, ThreeArrivalsInOneFrameAddThreeAndWithoutACounterNothingIsCounted) {
  rig.Init();
  // The tags are put on bare entities, which stands in for three coins landing together and leaves
  // the flight out of the test.
  for (int i = 0; i < 3; ++i) rig.World.NewEntity().Get<CoinCollectedTag>();
  rig.Frame();
  EXPECT_EQ(Stored(), 3);
  // The tags are used up by counting; one left behind would be added again in the next frame.
  EXPECT_EQ(rig.World.GetFilter<Engine::Ecs::Inc<CoinCollectedTag>>().Count(), 0);

  // No counter on screen: the player's coin disappears at once and is not counted.
  HazardRig::Runner player = rig.AddRunner("P", {0, 0, 0}, 0);
  // The three tags above were counted with no counter present, so counting itself does not need
  // one. This coin adds nothing because without a counter it never flies, and so no arrival is
  // reported.
  CoinParts coin = AddCoin({0.0f, 0.5f, 0.0f});
  rig.Frame();
  EXPECT_FALSE(coin.Model->ActiveInHierarchy());
  rig.Frames(90);
  EXPECT_EQ(Stored(), 3);
  (void)player;
}

TEST_F(Coins, TheTotalIsReadBackAfterARestart) {
  Engine::Prefs::Store().SetInt(CollectableSystem::StoreKey, 41);
  // The flush puts 41 into the file before a second store opens it. The new store is opened as the
  // argument of Install, while the old one is still installed.
  Engine::Prefs::Store().Flush();
  Engine::Prefs::Install(Engine::PrefsStore::Open(dir / "prefs.db"));  // a new run
  AddCounter();
  rig.Init();
  rig.World.NewEntity().Get<CoinCollectedTag>();
  rig.Frame();
  EXPECT_EQ(label->Text, "42");
  // Opening the file once more drops whatever was held in memory alone. The test does not flush
  // here, so 42 can only be read if the system did.
  Engine::Prefs::Install(Engine::PrefsStore::Open(dir / "prefs.db"));
  EXPECT_EQ(Stored(), 42) << "flushed at once";
}

TEST_F(Coins, ADamagedStoredTotalIsBroughtIntoRangeAndStopsAtItsTop) {
  // The first value is the largest int, where adding one would overflow: it is brought down to
  // MaxCount and stays there when the coin arrives. The second is raised to 0, and the coin makes
  // it 1.
  for (int stored : {2147483647, -7}) {
    Engine::Prefs::Store().SetInt(CollectableSystem::StoreKey, stored);
    Engine::Log::ScopedCapture capture;
    // A new rig for each value, because the total has to be read from the store again by a system
    // that has not started yet.
    HazardRig fresh;
    fresh.Add<CollectableSystem>();
    fresh.Init();
    fresh.World.NewEntity().Get<CoinCollectedTag>();
    fresh.Frame();
    EXPECT_EQ(Stored(), stored < 0 ? 1 : CollectableSystem::MaxCount) << stored;
    // The capture is new in each round, so one warning means one report per damaged value, with no
    // second one when the coin is stopped at the top.
    EXPECT_EQ(capture->Count(Engine::LogLevel::Warning), 1u) << stored;
  }
}

}  // namespace
}  // namespace Tests
