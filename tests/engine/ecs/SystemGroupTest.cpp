/*
 * Exercises a system group as a tree: the order in which it calls its members, the removal of
 * one-frame components, the injection of worlds, filters and services, and the messages for
 * misuse. Small systems record what they see, in a shared journal or in public fields, and the
 * tests compare that after driving the root group. The usual order is to add members and services,
 * then call Init once, then Run for each frame, then Destroy. Expected type names are spelled out
 * in full, so renaming a system or its namespace changes the expected strings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ecs/Ecs.h"
#include "tests/engine/ecs/TestComponents.h"

namespace EcsTests {
namespace {

using namespace Engine::Ecs;

using Journal = std::vector<std::string>;

// Writes "<name>.Init", "<name>.Run", "<name>.Destroy" into a shared journal.
class Recorder final : public IInitSystem, public IRunSystem, public IDestroySystem {
 public:
  // Keeps a reference, so the journal must outlive the group that owns the system. The test
  // declares the journal before the group for that reason.
  Recorder(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
  void Init() override { _journal.push_back(_name + ".Init"); }
  void Run() override { _journal.push_back(_name + ".Run"); }
  void Destroy() override { _journal.push_back(_name + ".Destroy"); }

 private:
  Journal& _journal;
  std::string _name;
};

// Has no Init or Destroy, so it must be missing from those journals without upsetting the order of
// the others.
class RunOnly final : public IRunSystem {
 public:
  explicit RunOnly(Journal& journal) : _journal(journal) {}
  void Run() override { _journal.push_back("RunOnly.Run"); }

 private:
  Journal& _journal;
};

TEST(SystemGroup, InitAndRunGoDepthFirstInInsertionOrderAndDestroyInReverse) {
  World world;
  Journal journal;
  SystemGroup root(world);
  root.Add<Recorder>(journal, "a");
  auto nested = std::make_unique<SystemGroup>(world, "nested");
  // Taken before the move. Ownership passes to root but the group stays at the same address, so
  // the reference remains good.
  SystemGroup& inner = *nested;
  root.Add(std::move(nested));
  root.Add<RunOnly>(journal);
  root.Add<Recorder>(journal, "d");
  // Members may be added to a nested group after it joined its parent.
  inner.Add<Recorder>(journal, "b");
  inner.Add<Recorder>(journal, "c");

  root.Init();
  EXPECT_EQ(journal, (Journal{"a.Init", "b.Init", "c.Init", "d.Init"}));
  journal.clear();
  root.Run();
  // The nested group runs at the place where it was added, between a and RunOnly, although b and c
  // joined it last of all.
  EXPECT_EQ(journal, (Journal{"a.Run", "b.Run", "c.Run", "RunOnly.Run", "d.Run"}));
  journal.clear();
  // The second call must add nothing: each Destroy entry appears once in the journal below.
  root.Destroy();
  root.Destroy();
  EXPECT_EQ(journal, (Journal{"d.Destroy", "c.Destroy", "b.Destroy", "a.Destroy"}));
  EXPECT_EQ(root.Name(), "");
  EXPECT_EQ(inner.Name(), "nested");
  EXPECT_EQ(inner.Parent(), &root);
}

// Counts the entities holding Signal each time it runs.
class SignalCounter final : public IRunSystem {
 public:
  std::vector<int> Seen;
  // Adds one entry per Run, so Seen[n] is the count in frame n at this system's place in the
  // order.
  void Run() override { Seen.push_back(_signals->Count()); }

 private:
  // The field receives its owner and its own name; the name is what a failure message prints when
  // the field was never filled.
  InjectFilter<Inc<Signal>> _signals{this, "_signals"};
};

class SignalProducer final : public IRunSystem {
 public:
  // The entity holds nothing but Signal, so removing Signal also ends the entity.
  void Run() override { _world->NewEntity().Get<Signal>(); }

 private:
  Inject<World> _world{this, "_world"};
};

TEST(SystemGroup, OneFrameComponentsGoAtTheirRegistrationPoint) {
  World world;
  SystemGroup root(world);
  // The run order is first, producer, beforeRemoval, Game's counter, EndFrame, afterRemoval.
  // EndFrame is built before Game but added after it, and only the order of adding counts.
  auto& first = root.Add<SignalCounter>();
  root.Add<SignalProducer>();
  auto& beforeRemoval = root.Add<SignalCounter>();
  auto endFrame = std::make_unique<SystemGroup>(world, "EndFrame");
  endFrame->OneFrame<Signal>();
  auto game = std::make_unique<SystemGroup>(world, "Game");
  auto& inGame = game->Add<SignalCounter>();
  root.Add(std::move(game));
  root.Add(std::move(endFrame));
  auto& afterRemoval = root.Add<SignalCounter>();
  root.Init();

  root.Run();
  // A signal added by a system is seen only between its creator and the removal point.
  EXPECT_EQ(first.Seen, std::vector<int>{0});
  EXPECT_EQ(beforeRemoval.Seen, std::vector<int>{1});
  EXPECT_EQ(inGame.Seen, std::vector<int>{1});
  EXPECT_EQ(afterRemoval.Seen, std::vector<int>{0});
  EXPECT_EQ(world.EntityCount(), 0);  // signal entities held nothing else

  // One added between frames (a scene callback) is seen by every system up to the removal point.
  Entity outside = world.NewEntity();
  outside.Get<Signal>();
  outside.Get<Health>();
  root.Run();
  // The second entries are for frame two. The outside signal is there from the start, giving 1,
  // and the producer's makes it 2 until EndFrame removes both.
  EXPECT_EQ(first.Seen, (std::vector<int>{0, 1}));
  EXPECT_EQ(beforeRemoval.Seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(inGame.Seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(afterRemoval.Seen, (std::vector<int>{0, 0}));
  // Health keeps this entity alive when its Signal is removed, unlike the producer's entities.
  EXPECT_TRUE(outside.IsAlive());
  EXPECT_FALSE(outside.Has<Signal>());
}

struct Clock {
  float Time;
};
struct Score {
  int Points;
};
struct Missing {};

// Everything a system can ask for, read back by the test.
class Wired final : public IInitSystem {
 public:
  World* SeenWorld = nullptr;
  Filter<Inc<Position>, Exc<Frozen>>* SeenFilter = nullptr;
  Clock* SeenClock = nullptr;
  Score* SeenScore = nullptr;
  // Starts as true so that a false read by the test proves that Init ran and looked.
  bool MissingInjected = true;

  void Init() override {
    SeenWorld = _world.get();
    SeenFilter = _positions.get();
    SeenClock = _clock.get();
    // Goes through operator* where the others use get(), so both ways of reading a field are
    // covered.
    SeenScore = &*_score;
    // Asking is allowed for a field that has no service. Dereferencing it would end the program.
    MissingInjected = _missing.IsInjected();
  }

 private:
  Inject<World> _world{this, "_world"};
  InjectFilter<Inc<Position>, Exc<Frozen>> _positions{this, "_positions"};
  Inject<Clock> _clock{this, "_clock"};
  Inject<Score> _score{this, "_score"};
  Inject<Missing> _missing{this, "_missing"};
};

// A field takes the service from the closest group going up from its system. The system in inner
// gets inner's Clock; the one in middle gets root's, since middle has none and a child group's
// services are not searched.
TEST(SystemGroup, InjectionReachesNestedGroupsAndTheNearestServiceWins) {
  World world;
  auto rootClock = std::make_shared<Clock>();
  auto innerClock = std::make_shared<Clock>();
  auto score = std::make_shared<Score>();
  SystemGroup root(world);
  auto& top = root.Add<Wired>();
  auto middle = std::make_unique<SystemGroup>(world, "middle");
  auto inner = std::make_unique<SystemGroup>(world, "inner");
  auto& deep = inner->Add<Wired>();
  inner->AddService(innerClock);
  auto& between = middle->Add<Wired>();
  middle->Add(std::move(inner));
  root.Add(std::move(middle));
  // Services may be registered after the members that use them, up to Init.
  root.AddService(rootClock).AddService(score);
  root.Init();

  for (Wired* system : {&top, &between, &deep}) {
    EXPECT_EQ(system->SeenWorld, &world);
    // Compares addresses: asking the world for the same filter types again must give the same
    // filter object.
    EXPECT_EQ(system->SeenFilter, (&world.GetFilter<Inc<Position>, Exc<Frozen>>()));
    EXPECT_EQ(system->SeenScore, score.get());
    EXPECT_FALSE(system->MissingInjected);
  }
  EXPECT_EQ(top.SeenClock, rootClock.get());
  EXPECT_EQ(between.SeenClock, rootClock.get());
  EXPECT_EQ(deep.SeenClock, innerClock.get());
  EXPECT_EQ(root.GetService<Clock>(), rootClock.get());
  // A direct lookup answers null for an unregistered type; it does not end the program.
  EXPECT_EQ(root.GetService<Missing>(), nullptr);
}

namespace Game {
// The extra namespace checks that names in messages are fully qualified.
struct TimeService {
  float Time;
};
class MoveSystem final : public IRunSystem {
 public:
  // This dereference is the first use of the field, and so the place where a missing service is
  // reported.
  void Run() override { _time->Time += 1.0f; }

 private:
  Inject<TimeService> _time{this, "_time"};
};
}  // namespace Game

TEST(SystemGroupDeath, AnUnfilledFieldFailsAtFirstUseNamingSystemAndField) {
  World world;
  SystemGroup root(world);
  auto& system = root.Add<Game::MoveSystem>();
  root.Init();  // not an error yet: the system might never use it
  EXPECT_EQ(system.Name(), "EcsTests::(anonymous namespace)::Game::MoveSystem");
  // The pattern is a regular expression, hence the escaped dot and parentheses. It must name the
  // system, the field and the type wanted.
  EXPECT_DEATH(
      root.Run(),
      "Game::MoveSystem\\._time \\(EcsTests::\\(anonymous namespace\\)::Game::TimeService\\) was not injected");
}

TEST(SystemGroupDeath, MisuseIsAProgrammerError) {
  World world;
  SystemGroup root(world);
  root.Init();
  // EXPECT_DEATH runs its statement in a child process, so the groups here are unchanged by it and
  // can be used in the checks that follow.
  EXPECT_DEATH(root.Init(), "initialised twice");
  EXPECT_DEATH(root.Add<SignalProducer>(), "added before Init");

  SystemGroup notInitialised(world, "late");
  EXPECT_DEATH(notInitialised.Run(), "'late' runs only between Init and Destroy");

  SystemGroup parent(world, "parent");
  auto child = std::make_unique<SystemGroup>(world, "child");
  SystemGroup& childRef = *child;
  parent.Add(std::move(child));
  EXPECT_DEATH(childRef.Init(), "only the root group is initialised");

  World other;
  EXPECT_DEATH(parent.Add(std::make_unique<SystemGroup>(other, "stranger")), "'stranger' is on another world");
  // This one really registers, outside a death check. The next call clashes by type, although it
  // brings a different object.
  parent.AddService(std::make_shared<Score>());
  EXPECT_DEATH(parent.AddService(std::make_shared<Score>()), "already has a service EcsTests::.*Score");
}

// A plain object with injected fields, filled by a group.
class Hud final : public Injectable {
 public:
  Inject<Score> Points{this, "Points"};
  InjectFilter<Inc<Health>> Healthy{this, "Healthy"};
};

TEST(SystemGroup, PlainObjectsCanBeInjected) {
  World world;
  SystemGroup root(world);
  auto score = std::make_shared<Score>();
  root.AddService(score);
  Hud hud;
  // Works on a group that was never initialised, as long as the service is already registered.
  root.InjectInto(hud);
  EXPECT_EQ(hud.Points.get(), score.get());
  world.NewEntity().Get<Health>();
  // The filter was injected before the entity existed, so it has to follow later changes in the
  // world.
  EXPECT_EQ(hud.Healthy->Count(), 1);
}

TEST(SystemGroup, DescribeListsMembersInRunOrder) {
  World world;
  SystemGroup root(world);
  root.Add<SignalProducer>();
  auto endFrame = std::make_unique<SystemGroup>(world, "EndFrame");
  endFrame->OneFrame<Signal>();
  endFrame->Add<SignalCounter>();
  root.Add(std::move(endFrame));
  // Needs no Init. Members of a nested group are indented by two spaces, and a one-frame removal
  // is listed at its place among them.
  EXPECT_EQ(root.Describe(), (std::vector<std::string>{"EcsTests::(anonymous namespace)::SignalProducer",
                                                       "group EndFrame", "  one-frame EcsTests::Signal",
                                                       "  EcsTests::(anonymous namespace)::SignalCounter"}));
}

}  // namespace
}  // namespace EcsTests
