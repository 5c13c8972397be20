// The scene's per-type lists: membership and creation order as components are
// enabled, disabled, deactivated, reparented and destroyed, also from inside a
// frame's callbacks; and the per-frame callbacks that skip types without work.
#include <gtest/gtest.h>

#include "tests/engine/scene/SceneTestSupport.h"

namespace Tests {
namespace {

using Engine::SceneObject;

struct Tagged : Engine::SceneComponent {
  explicit Tagged(std::string tag = {}) : Tag(std::move(tag)) {}
  std::string Tag;
};
struct Derived : Tagged {
  using Tagged::Tagged;
};
struct Other : Engine::SceneComponent {};

// Joins the tags in the list's own order, without sorting, so one string comparison checks both
// membership and order. Two entries a and b give "a,b", and an empty list gives "".
template <class T>
std::string Tags(const std::vector<T*>& list) {
  std::string out;
  for (const T* t : list) out += (out.empty() ? "" : ",") + t->Tag;
  return out;
}

// a [Tagged a] ─ b [Derived b] ; c [Other, Tagged c] ; d (inactive) [Tagged d]
struct Lists : ::testing::Test {
  // Members are initialised in the order they are declared, so the rig has to come before the
  // references made from its world.
  SceneRig Rig;
  SceneObject& A = Rig.World.CreateObject("a");
  SceneObject& B = Rig.World.CreateObject("b", &A);
  SceneObject& C = Rig.World.CreateObject("c");
  SceneObject& D = Rig.World.CreateObject("d", nullptr, false);
  Tagged* TA = nullptr;
  Derived* TB = nullptr;
  Tagged* TC = nullptr;
  Tagged* TD = nullptr;

  // Components are attached in the order a, b, c, d, and that is the order the tests expect from
  // the lists whatever happens to the objects later.
  void SetUp() override {
    TA = &A.AddComponent<Tagged>("a");
    TB = &B.AddComponent<Derived>("b");
    C.AddComponent<Other>();
    TC = &C.AddComponent<Tagged>("c");
    TD = &D.AddComponent<Tagged>("d");
  }
  // Asks the scene again on each call, so it can be compared after each change.
  std::string Live() const { return Tags(Rig.World.LiveComponents<Tagged>()); }
};

TEST_F(Lists, HoldDerivedTypesInCreationOrderAndFollowEveryChange) {
  EXPECT_EQ(Live(), "a,b,c");
  // Passing true also finds components on inactive objects, which brings in d.
  EXPECT_EQ(Tags(Rig.World.FindComponents<Tagged>(true)), "a,b,c,d");
  EXPECT_EQ(Tags(Rig.World.LiveComponents<Derived>()), "b");
  EXPECT_EQ(Rig.World.LiveComponents<Other>().size(), 1u);

  TB->SetEnabled(false);
  EXPECT_EQ(Live(), "a,c");
  // A disabled component of an active object is still found, as before.
  EXPECT_EQ(Tags(Rig.World.FindComponents<Tagged>()), "a,b,c");
  D.SetActive(true);
  EXPECT_EQ(Live(), "a,c,d");
  TB->SetEnabled(true);
  EXPECT_EQ(Live(), "a,b,c,d") << "a component that comes back takes its creation place, not the end";
  A.SetActive(false);
  EXPECT_EQ(Live(), "c,d") << "deactivating a parent takes its children out";
  // B itself was never switched off, it was hidden by its inactive parent. Under the active C it
  // counts again, and it is listed before c because creation order decides, not the place in the
  // tree.
  B.SetParent(&C);
  EXPECT_EQ(Live(), "b,c,d") << "reparented under an active object, in creation order";
  A.SetActive(true);
  EXPECT_EQ(Live(), "a,b,c,d");

  // Removes one component, not its object: C keeps its Other and its child B until C itself is
  // destroyed below.
  Rig.World.Destroy(*TC);
  EXPECT_EQ(Live(), "a,b,c,d") << "destruction waits for the end of the frame";
  Rig.Frame();
  EXPECT_EQ(Live(), "a,b,d");
  EXPECT_EQ(Tags(Rig.World.FindComponents<Tagged>(true)), "a,b,d");
  // Takes effect without waiting for a frame, and takes the whole subtree with it: B with its
  // Derived, and C's Other.
  Rig.World.DestroyImmediate(C);
  EXPECT_EQ(Live(), "a,d") << "b went with its new parent";
  EXPECT_TRUE(Rig.World.LiveComponents<Other>().empty());
  EXPECT_EQ(Rig.World.FirstLive<Tagged>(), TA);
}

TEST_F(Lists, AListAskedForLateKnowsEveryComponentAndNewOnesJoinIt) {
  // Other's list is made now, after its components were attached.
  struct Late : Engine::SceneComponent {};
  // This first request comes while no Late exists, so the component added next has to join a list
  // that is already there.
  EXPECT_TRUE(Rig.World.LiveComponents<Late>().empty());
  B.AddComponent<Late>();
  EXPECT_EQ(Rig.World.LiveComponents<Late>().size(), 1u);
  SceneObject& e = Rig.World.CreateObject("e");
  e.AddComponent<Tagged>("e");
  // A Derived belongs to two lists at once, so it must appear both among the Tagged and among the
  // Derived.
  e.AddComponent<Derived>("e2");
  EXPECT_EQ(Live(), "a,b,c,e,e2");
  EXPECT_EQ(Tags(Rig.World.LiveComponents<Derived>()), "b,e2");
}

TEST_F(Lists, ChangesMadeByCallbacksInsideAFrameShowAtOnce) {
  std::string seen;
  SceneObject& driver = Rig.World.CreateObject("driver");
  // The hook runs inside the frame with the name of the current callback, which lets the test
  // change the scene in the middle of an Update.
  auto& recorder = driver.AddComponent<Recorder>(nullptr, "driver");
  recorder.Hook = [&](Recorder&, const std::string& callback) {
    if (callback != "Update") return;
    TA->SetEnabled(false);
    D.SetActive(true);
    SceneObject& f = Rig.World.CreateObject("f");
    f.AddComponent<Tagged>("f");
    Rig.World.Destroy(*TB);
    // Read while the frame is still running: a is disabled and gone, d and the new f are already
    // in, and b is still listed because its destruction is only queued. After the frame b is gone
    // too.
    seen = Live();
    recorder.Hook = nullptr;
  };
  Rig.Frame();
  EXPECT_EQ(seen, "b,c,d,f");
  EXPECT_EQ(Live(), "c,d,f");
}

// Counts its callbacks; a type with no Update or FixedUpdate of its own sits beside it.
struct Counting : Engine::SceneComponent {
  int Updates = 0, Fixed = 0, Starts = 0;

 protected:
  void Start() override { ++Starts; }
  void Update() override { ++Updates; }
  void FixedUpdate() override { ++Fixed; }
};
// Has Start but no Update or FixedUpdate, so it shows that skipping a type's per-frame calls does
// not skip its Start.
struct Quiet : Engine::SceneComponent {
  int Starts = 0;

 protected:
  void Start() override { ++Starts; }
};

TEST(SceneCallbacks, TypesWithoutPerFrameWorkStillStartAndOthersKeepBeingCalled) {
  SceneRig rig;
  SceneObject& o = rig.World.CreateObject("o");
  auto& quiet = o.AddComponent<Quiet>();
  auto& counting = o.AddComponent<Counting>();
  // Stays inactive for the first three frames, so late must start and update only once its object
  // is switched on.
  SceneObject& sleeping = rig.World.CreateObject("sleeping", nullptr, false);
  auto& late = sleeping.AddComponent<Counting>();
  rig.Frames(3);
  EXPECT_EQ(quiet.Starts, 1);
  EXPECT_EQ(counting.Starts, 1);
  EXPECT_EQ(counting.Updates, 3);
  // With one fixed step per frame, three frames give 3 - 1 = 2 calls.
  EXPECT_EQ(counting.Fixed, 2) << "the first frame's fixed step comes before Start";
  // A Quiet made after its type was found to have no Update still starts.
  auto& second = o.AddComponent<Quiet>();
  sleeping.SetActive(true);
  rig.Frames(2);
  EXPECT_EQ(second.Starts, 1);
  EXPECT_EQ(late.Starts, 1);
  EXPECT_EQ(late.Updates, 2);
  // The 3 updates from before plus 2 more frames. The late component, active for just these two,
  // has 2.
  EXPECT_EQ(counting.Updates, 5);
  counting.SetEnabled(false);
  rig.Frame();
  EXPECT_EQ(counting.Updates, 5);
  counting.SetEnabled(true);
  rig.Frame();
  EXPECT_EQ(counting.Updates, 6);
  // Start belongs to the component's first run; being disabled and enabled again does not repeat
  // it.
  EXPECT_EQ(counting.Starts, 1);
}

TEST_F(Lists, AsAnswersLikeACastAttachedOrNot) {
  EXPECT_EQ(TB->As<Tagged>(), TB);
  EXPECT_EQ(TB->As<Derived>(), TB);
  EXPECT_EQ(TA->As<Derived>(), nullptr);
  EXPECT_EQ(TA->As<Other>(), nullptr);
  // The question about Other in between makes sure the remembered answers are kept apart by type.
  EXPECT_EQ(TA->As<Derived>(), nullptr) << "asked twice, the remembered answer";
  Derived loose("loose");  // not attached: no scene to remember for it
  EXPECT_EQ(loose.As<Tagged>(), &loose);
  EXPECT_EQ(C.GetComponent<Tagged>(), TC);
  EXPECT_EQ(B.GetComponent<Other>(), nullptr);
}

TEST_F(Lists, ASubtreeVersionMovesWithChangesInOrBelowTheObjectOnly) {
  // Takes the three versions in the order A, B, C. The tests compare them only for being equal or
  // different, so the size of a step does not matter.
  const auto versions = [&] {
    return std::vector<uint64_t>{A.SubtreeVersion(), B.SubtreeVersion(), C.SubtreeVersion()};
  };
  auto before = versions();
  TB->SetEnabled(false);
  auto after = versions();
  EXPECT_NE(after[0], before[0]) << "a child's change reaches its parent";
  EXPECT_NE(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]) << "an unrelated tree keeps its version";
  // Each step compares with the state just before it, so an earlier change cannot make a later
  // check pass.
  before = after;
  B.SetParent(&C);
  after = versions();
  EXPECT_NE(after[0], before[0]) << "the tree it left";
  EXPECT_NE(after[2], before[2]) << "the tree it joined";
  before = after;
  // B now hangs under C, so a new child of B has to reach C, two levels up, and leave A alone.
  SceneObject& leaf = Rig.World.CreateObject("leaf", &B);
  after = versions();
  EXPECT_EQ(after[0], before[0]);
  EXPECT_NE(after[2], before[2]);
  before = after;
  leaf.SetActive(false);
  EXPECT_NE(C.SubtreeVersion(), before[2]);
  EXPECT_EQ(A.SubtreeVersion(), before[0]);
}

}  // namespace
}  // namespace Tests
