// The frame loop's owner: the root group built from the listed providers, the
// order of one frame, one-frame components, and a fresh world on each enable.
#include "game/frame/EcsStartup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ecs/Ecs.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SettingsAsset.h"
#include "game/frame/ISystemsProvider.h"
#include "game/frame/TimeService.h"
#include "tests/game/frame/FrameTestSupport.h"

namespace FrameTests {
namespace {

using Engine::Ecs::Inc;
using Engine::Ecs::Inject;
using Engine::Ecs::InjectFilter;
using Engine::Ecs::SystemGroup;
using Engine::Ecs::World;
using Modules::Root::ECS::EcsStartup;
using Modules::Root::ECS::ISystemsProvider;
using Modules::Utils::TimeService;

// Lasts one frame when some provider registers it with the EndFrame group.
struct Ping {
  int Value = 0;
};
// Each Watcher makes one in Init, so the number in a world tells how many watchers were started in
// it.
struct Marker {
  int Value = 0;
};

using Log = std::vector<std::string>;

// Records what it sees each frame: the pings present and the frame time.
class Watcher final : public Engine::Ecs::IInitSystem, public Engine::Ecs::IRunSystem {
 public:
  Watcher(Log& log, std::string name, const Engine::GameClock& clock)
      : _log(log), _name(std::move(name)), _clock(clock) {}
  void Init() override {
    _log.push_back(_name + ".Init");
    _world->NewEntity().Get<Marker>();
  }
  void Run() override {
    _log.push_back(_name + ".Run pings=" + std::to_string(_pings->Count()));
    // Adds an extra line if the time service lags behind the clock. The exact comparisons of the
    // log elsewhere then fail too, so each of them also checks that time is updated before the
    // providers' groups run.
    if (_time->Time != static_cast<float>(_clock.Time())) _log.push_back(_name + " saw an old time");
  }

 private:
  Log& _log;
  std::string _name;
  const Engine::GameClock& _clock;
  // Injected fields are filled before Init is called, which is why Init can already use the world.
  Inject<World> _world{this, "_world"};
  InjectFilter<Inc<Ping>> _pings{this, "_pings"};
  Inject<TimeService> _time{this, "_time"};
};

// The same provider as a settings asset and as a scene component.
struct ProviderSetup {
  // The pointers are not owned and must be set before the startup is enabled, because Build uses
  // them without a check.
  Log* Out = nullptr;
  std::string Label;
  const Engine::GameClock* Clock = nullptr;
  bool RegistersPing = false;
  bool Fails = false;
  std::unique_ptr<SystemGroup> Build(World& world, SystemGroup& endFrame) {
    // Logged ahead of the throw, so a failing provider still shows that it was asked.
    Out->push_back(Label + ".GetSystems");
    if (Fails) throw std::runtime_error(Label + " could not build");
    // A new group is made on each call, since the startup asks its providers again every time it
    // is enabled.
    auto group = std::make_unique<SystemGroup>(world, Label);
    group->Add<Watcher>(*Out, Label, *Clock);
    // The removal goes into the EndFrame group, not this one. Here it would take the pings away
    // before later providers' groups had run.
    if (RegistersPing) endFrame.OneFrame<Ping>();
    return group;
  }
};
struct AssetProvider : Engine::SettingsAsset, ISystemsProvider, ProviderSetup {
  std::unique_ptr<SystemGroup> GetSystems(World& world, SystemGroup& endFrame, SystemGroup&) override {
    return Build(world, endFrame);
  }
};
struct ComponentProvider : Engine::SceneComponent, ISystemsProvider, ProviderSetup {
  std::unique_ptr<SystemGroup> GetSystems(World& world, SystemGroup& endFrame, SystemGroup&) override {
    return Build(world, endFrame);
  }
};
// This and Bystander are the two kinds of list entry, asset and component, without the provider
// interface.
struct NotAProvider : Engine::SettingsAsset {};
struct Bystander : Engine::SceneComponent {};

// The object is created inactive, so a test can fill the provider list before SetActive starts the
// world. The order of the members matters: Object needs Rig, and Startup needs Object.
struct EcsStartupTest : ::testing::Test {
  SceneRig Rig;
  Log Out;
  Engine::SceneObject& Object = Rig.World.CreateObject("Ecs", nullptr, false);
  EcsStartup& Startup = Object.AddComponent<EcsStartup>();

  std::shared_ptr<AssetProvider> Asset(std::string name, bool registersPing = false) {
    auto p = std::make_shared<AssetProvider>();
    p->Out = &Out;
    p->Label = std::move(name);
    p->Clock = &Rig.Clock;
    p->RegistersPing = registersPing;
    return p;
  }
  ComponentProvider& Component(std::string name) {
    auto& p = Object.AddComponent<ComponentProvider>();
    p.Out = &Out;
    p.Label = std::move(name);
    p.Clock = &Rig.Clock;
    return p;
  }
  int Markers() const {
    World* world = Startup.GetWorld();
    // Gives -1 when there is no world, to tell a stopped startup from a running one without
    // markers.
    return world == nullptr ? -1 : world->GetFilter<Inc<Marker>>().Count();
  }
};

TEST_F(EcsStartupTest, AnEmptyListStillRunsTheTimeAndEndFrame) {
  Object.SetActive(true);
  ASSERT_TRUE(Startup.IsRunning());
  // Two frames tell the two values apart: the time grows to 0.5 while the delta stays 0.25.
  Rig.Frame(0.25);
  Rig.Frame(0.25);
  const TimeService* time = Startup.Systems()->GetService<TimeService>();
  ASSERT_NE(time, nullptr);
  EXPECT_FLOAT_EQ(time->Time, static_cast<float>(Rig.Clock.Time()));
  EXPECT_FLOAT_EQ(time->DeltaTime, 0.25f);
}

TEST_F(EcsStartupTest, ProvidersRunInListOrderAndOtherEntriesAreSkipped) {
  auto first = Asset("First");
  ComponentProvider& second = Component("Second");
  // The list takes shared assets and plain pointers to scene components side by side.
  auto& list = Startup.SystemProviders();
  list.emplace_back(std::make_shared<NotAProvider>());
  list.emplace_back(first);
  list.emplace_back();  // empty
  list.emplace_back(&Object.AddComponent<Bystander>());
  list.emplace_back(&second);
  Object.SetActive(true);
  Rig.Frame();
  // Five entries yield two groups. All groups are built before the first Init, and all are
  // initialized before the first Run.
  EXPECT_EQ(Out, (Log{"First.GetSystems", "Second.GetSystems", "First.Init", "Second.Init", "First.Run pings=0",
                      "Second.Run pings=0"}));
}

TEST_F(EcsStartupTest, AOneFramePingAddedBetweenFramesIsSeenByEveryGroupThenGone) {
  // Only the first provider registers Ping, yet the second group still has to see it, because the
  // removal waits for EndFrame.
  Startup.SystemProviders() = {Asset("First", true), &Component("Second")};
  Object.SetActive(true);
  Rig.Frame();
  // Clears the lines of the start and the first frame, so the next check sees one frame only.
  Out.clear();
  // What a button press or a contact does between frames.
  Startup.GetWorld()->NewEntity().Get<Ping>().Value = 1;
  Rig.Frame();
  EXPECT_EQ(Out, (Log{"First.Run pings=1", "Second.Run pings=1"}));
  EXPECT_EQ(Startup.GetWorld()->GetFilter<Inc<Ping>>().Count(), 0);
  Out.clear();
  Rig.Frame();
  EXPECT_EQ(Out, (Log{"First.Run pings=0", "Second.Run pings=0"}));
}

TEST_F(EcsStartupTest, DisablingThrowsTheWorldAwayAndEnablingStartsAfresh) {
  Startup.SystemProviders() = {Asset("First")};
  Object.SetActive(true);
  Rig.Frame();
  EXPECT_EQ(Markers(), 1);
  // A second marker in the old world. If that world were kept, the restart would bring the count
  // to 3 and not 1.
  Startup.GetWorld()->NewEntity().Get<Marker>();

  Startup.SetEnabled(false);
  EXPECT_FALSE(Startup.IsRunning());
  EXPECT_EQ(Startup.GetWorld(), nullptr);
  Out.clear();
  Rig.Frame();
  EXPECT_TRUE(Out.empty());  // nothing runs while stopped

  // The same asset is asked for its systems again, and Init runs within this call, before any
  // frame.
  Startup.SetEnabled(true);
  EXPECT_EQ(Markers(), 1);  // only what the new Init made
  EXPECT_EQ(Out, (Log{"First.GetSystems", "First.Init"}));
  Rig.Frame();
  EXPECT_EQ(Out.back(), "First.Run pings=0");
}

TEST_F(EcsStartupTest, AFailingProviderStopsTheStartWithAnError) {
  Engine::Log::ScopedCapture log;
  auto broken = Asset("Broken");
  broken->Fails = true;
  // The failing provider stands in the middle to show both sides: the one before it is asked, the
  // one after it is not.
  Startup.SystemProviders() = {Asset("First"), broken, Asset("Last")};
  // The provider's exception does not come out of this call. It ends up as an error in the log,
  // and the startup stays stopped.
  Object.SetActive(true);
  EXPECT_FALSE(Startup.IsRunning());
  EXPECT_EQ(Out, (Log{"First.GetSystems", "Broken.GetSystems"}));
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "Broken could not build"));
  Rig.Frame();
  // Still the two lines from the start: even the group First had already built is neither
  // initialized nor run.
  EXPECT_EQ(Out.size(), 2u);
}

TEST_F(EcsStartupTest, DestroyingTheObjectStopsTheWorld) {
  Startup.SystemProviders() = {Asset("First")};
  Object.SetActive(true);
  ASSERT_TRUE(Startup.IsRunning());
  // The object is gone at once, so Object and Startup must not be used after this. The test looks
  // only at Out.
  Rig.World.DestroyImmediate(Object);
  Out.clear();
  Rig.Frame();
  EXPECT_TRUE(Out.empty());
}

}  // namespace
}  // namespace FrameTests
