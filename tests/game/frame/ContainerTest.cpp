// The dependency container: the parent chain, its error, bindings, injection of
// marked fields, and the once-only install and init.
#include "game/frame/Container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FrameTests {
namespace {

using namespace Modules::Root::ContainerComponentModel;

// Serves as a binding key of its own, apart from the FixedClock that implements it.
struct IClock {
  virtual ~IClock() = default;
  virtual int Now() const = 0;
};
struct FixedClock : IClock {
  explicit FixedClock(int now) : Value(now) {}
  int Now() const override { return Value; }
  int Value;
};
struct Ledger {
  int Entries = 0;
};
struct Missing {};

// A service with injected fields, one of them inherited.
struct ClockUser : InjectTarget {
  // The field is given its owner and its name, which is how the reflector can list it and a
  // container can fill it.
  Inject<IClock> Clock{this, "Clock"};
};
// Adds a field to the inherited one, so a full injection fills both Clock and Books.
struct Accountant : ClockUser {
  Inject<Ledger> Books{this, "Books"};
};

// Leaves its name in a shared log, which shows both the order and the number of Init calls. The
// log must outlive the step, as only a reference is kept.
struct Step : IInitializable {
  Step(std::vector<std::string>& log, std::string name) : Log(log), Name(std::move(name)) {}
  void Init() override { Log.push_back(Name); }
  std::vector<std::string>& Log;
  std::string Name;
};

// The clock is bound at the top, the ledger in the middle and nothing in Local. Parents are
// declared before children, because each child is given its parent's address.
struct Chain : ::testing::Test {
  Container App;
  Container Scene{&App};
  Container Local{&Scene};
  void SetUp() override {
    App.Bind<IClock>(std::make_shared<FixedClock>(7));
    Scene.Bind(std::make_shared<Ledger>());
  }
};

TEST_F(Chain, LookupsGoUpTheChainNeverDown) {
  struct Case {
    const char* Name;
    IContainer* From;
    bool WantsClock;  // else the Ledger
    bool Found;
  };
  const Case cases[] = {
      {"clock from the app", &App, true, true},      {"clock from the scene", &Scene, true, true},
      {"clock two levels down", &Local, true, true}, {"ledger from the scene", &Scene, false, true},
      {"ledger from below", &Local, false, true},    {"ledger is not above the scene", &App, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.WantsClock) {
      // Each clock case expects to find it, so this guards the table against a row the branch
      // could not check.
      ASSERT_TRUE(c.Found);
      EXPECT_EQ(c.From->Component<IClock>()->Now(), 7);
      continue;
    }
    if (c.Found) {
      EXPECT_NE(c.From->Component<Ledger>(), nullptr);
    } else {
      try {
        c.From->Component<Ledger>();
        ADD_FAILURE() << "no error";
      } catch (const InjectorException& e) {
        // The message begins with the readable, fully qualified type name, including the anonymous
        // namespace.
        EXPECT_STREQ(e.what(), "FrameTests::(anonymous namespace)::Ledger is not at container");
      }
    }
  }
}

TEST_F(Chain, TryGetComponentAnswersFalseAtTheEndOfTheChain) {
  // Starts out non-null, so the check below shows that a failed lookup also resets the caller's
  // pointer.
  std::shared_ptr<Missing> missing = std::make_shared<Missing>();
  EXPECT_FALSE(Local.TryGetComponent(missing));
  EXPECT_EQ(missing, nullptr);
  std::shared_ptr<IClock> clock;
  EXPECT_TRUE(Local.TryGetComponent(clock));
  EXPECT_EQ(clock->Now(), 7);
  EXPECT_THROW(Local.Component<Missing>(), InjectorException);
}

TEST_F(Chain, AnEmptyBindingIsFoundAsEmpty) {
  // A null binding counts as a binding. The search from Local stops at Scene and never reaches the
  // app's clock of 7.
  Scene.Bind<IClock>(std::shared_ptr<IClock>());
  std::shared_ptr<IClock> clock = std::make_shared<FixedClock>(1);
  EXPECT_TRUE(Local.TryGetComponent(clock));
  EXPECT_EQ(clock, nullptr);
  // Component throws only when no container has the key; a key bound to null comes back as null.
  EXPECT_EQ(Local.Component<IClock>(), nullptr);
}

TEST(Container, BindingTwiceKeepsTheSecondAndBindsByReference) {
  Container c;
  c.Bind<IClock>(std::make_shared<FixedClock>(1));
  FixedClock second(2);
  // The second binding under the same key replaces the first. The address check below proves that
  // the object itself is handed out, not a copy.
  c.Bind<IClock>(second);
  EXPECT_EQ(c.Component<IClock>().get(), &second);
  // Bound under the interface only: the concrete type is another key.
  EXPECT_THROW(c.Component<FixedClock>(), InjectorException);
}

TEST_F(Chain, InitFillsMarkedFieldsFromThisContainerAndItsParents) {
  auto accountant = std::make_shared<Accountant>();
  // Bound before what it needs: injection waits for Init.
  Local.Bind(accountant);
  // Local now has its own ledger, which hides the one in Scene because the nearest container wins.
  Local.Bind(std::make_shared<Ledger>());
  Local.Init();
  ASSERT_TRUE(accountant->Clock);
  EXPECT_EQ(accountant->Clock->Now(), 7);  // only the app binds it
  EXPECT_EQ(accountant->Books.get(), Local.Component<Ledger>().get());
  EXPECT_NE(accountant->Books.get(), Scene.Component<Ledger>().get());
}

TEST_F(Chain, InjectAsABaseFillsOnlyTheBasesFields) {
  Accountant a;
  // The template argument decides which fields are considered, so Books stays empty although a
  // ledger is in reach.
  Local.Inject<ClockUser>(a);
  EXPECT_TRUE(a.Clock);
  EXPECT_FALSE(a.Books);
  // Books is now filled with Scene's ledger, since Local binds none in this test.
  Local.Inject(a);  // as its own type
  EXPECT_TRUE(a.Books);
}

TEST(Reflector, WorksOutATypesFieldsOnceWithInheritedOnesFirst) {
  // A type local to this test cannot be in the cache yet, which the rise by exactly one below
  // depends on.
  struct Auditor : Accountant {};  // seen by no other test
  Auditor first;
  Auditor second;
  // Compared relatively, because other tests in the same process may already have filled the
  // cache.
  const std::size_t before = Reflector::CachedCount();
  const auto& fields = Reflector::Fields(first);
  EXPECT_EQ(Reflector::CachedCount(), before + 1);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].Name, "Clock");
  EXPECT_EQ(fields[0].Type, std::type_index(typeid(IClock)));
  EXPECT_EQ(fields[1].Name, "Books");
  // The same address for another object shows that the list is kept per type, not per instance.
  EXPECT_EQ(&Reflector::Fields(second), &fields);
  EXPECT_EQ(Reflector::CachedCount(), before + 1);
}

TEST(Container, InitRunsInstallersOnceThenInitializablesInOrderOnce) {
  std::vector<std::string> log;
  struct Installer : IInstaller {
    explicit Installer(std::vector<std::string>& l) : Log(l) {}
    void Install(IContainer& c) override {
      Log.push_back("install");
      auto late = std::make_shared<Step>(Log, "second");
      // Registered while Init is already under way, yet still run by that same Init, because
      // installing comes first.
      c.RegisterInitializable(std::make_shared<Step>(Log, "first"));
      c.RegisterInitializable(late);
    }
    std::vector<std::string>& Log;
  };
  Container c({std::make_shared<Installer>(log)});
  c.Init();
  // Init has already installed, so neither this call nor the Init after it adds a line to the log.
  c.Install();
  c.Init();
  EXPECT_EQ(log, (std::vector<std::string>{"install", "first", "second"}));
  EXPECT_TRUE(c.IsInitialized());
}

TEST(Container, AMissingTypeDuringInitStopsTheRest) {
  struct NeedsMissing : InjectTarget {
    Inject<Missing> Gone{this, "Gone"};
  };
  std::vector<std::string> log;
  Container c;
  auto user = std::make_shared<ClockUser>();
  // Injection follows the order of binding. With the failing object first, `user` is never
  // reached, even though the clock it needs is bound.
  c.Bind(std::make_shared<NeedsMissing>());
  c.Bind(user);
  c.Bind<IClock>(std::make_shared<FixedClock>(3));
  // Initializables wait until injection is complete, so a failure there leaves the log empty.
  c.RegisterInitializable(std::make_shared<Step>(log, "init"));
  try {
    c.Init();
    FAIL() << "no error";
  } catch (const InjectorException& e) {
    // Only the end of the message is compared, leaving out the qualified prefix of the type name.
    EXPECT_NE(std::string(e.what()).find("Missing is not at container"), std::string::npos);
  }
  EXPECT_FALSE(user->Clock);  // bound after the failing one: not reached
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(c.IsInitialized());
}

}  // namespace
}  // namespace FrameTests
