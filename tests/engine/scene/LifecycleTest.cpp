/*
 * Runs scripted scenes and compares the exact callback sequence their recorders write, to pin down
 * when components wake, start, update, switch off and are destroyed. Most checks are rows of one
 * table: a row acts on a fresh rig, the recorders append entries such as "a.Update" to a shared
 * log, and the whole log must match, so a missing or extra callback fails as surely as a misplaced
 * one. Rows clear the log to drop setup entries, or push a marker to separate phases. The log has
 * to outlive the scene, because teardown still writes to it. The single tests after the table
 * cover handles, immediate destruction, scene teardown and event delivery.
 */
#include <gtest/gtest.h>

#include "tests/engine/scene/SceneTestSupport.h"

namespace Tests {
namespace {

using Engine::SceneObject;

// One row of the table: a scripted scenario and the complete log it must leave behind.
struct LifecycleCase {
  // Becomes the generated test's name suffix, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest demands.
  const char* Name;
  // Acts on a fresh rig; the log is cleared right before `act` starts.
  std::function<void(SceneRig&, CallbackLog&)> Act;
  // Compared as a whole and in order. Entries that Act pushes itself, such as "--", must be listed
  // here too.
  CallbackLog Expected;
};

// Sets the enabled flag before the component is attached, since attaching to an active object runs
// Awake and OnEnable at once. Disabling it afterwards would leave OnEnable and OnDisable in the
// log of rows that expect only "a.Awake". The object owns the recorder; the returned reference is
// valid until the component is destroyed.
Recorder& Add(SceneObject& object, CallbackLog& log, const std::string& name, bool enabled = true) {
  auto recorder = std::make_unique<Recorder>(&log, name);
  recorder->SetEnabled(enabled);
  return static_cast<Recorder&>(object.AddComponent(std::move(recorder)));
}

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase> {};

// Runs one row. The rig is built per test, so no objects, components or clock time carry over
// between rows.
TEST_P(LifecycleTable, CallbacksComeInOrder) {
  CallbackLog log;  // before the rig: teardown callbacks still write to it
  SceneRig rig;
  GetParam().Act(rig, log);
  // Checked while the rig is still alive, so the OnDisable and OnDestroy entries of its teardown
  // are not part of what a row expects.
  EXPECT_EQ(log, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scene, LifecycleTable,
    ::testing::Values(LifecycleCase{"AddedToActiveObject_StartWaitsForTheNextUpdatePhase",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      // Awake and OnEnable run inside the add itself, which is why
                                      // both stand before the marker.
                                      Add(rig.World.CreateObject("o"), log, "a");
                                      log.push_back("--");
                                      // The first frame gives Start and Update, the second
                                      // FixedUpdate and then Update. Within a frame the fixed
                                      // phase comes before the update phase.
                                      rig.Frame();
                                      rig.Frame();
                                    },
                                    {"a.Awake", "a.OnEnable", "--", "a.Start", "a.Update", "a.FixedUpdate",
                                     "a.Update"}},
                      LifecycleCase{"AddedToInactiveObject_AwakeWaitsForActivation",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      // The arguments are name, parent and active flag: a root
                                      // object that begins inactive.
                                      SceneObject& o = rig.World.CreateObject("o", nullptr, false);
                                      Add(o, log, "a");
                                      // A whole frame on the inactive object logs nothing, so the
                                      // marker is the first entry.
                                      rig.Frame();
                                      log.push_back("--");
                                      // Activation runs the postponed Awake and then OnEnable;
                                      // Start still waits for the frame that follows.
                                      o.SetActive(true);
                                      rig.Frame();
                                    },
                                    {"--", "a.Awake", "a.OnEnable", "a.Start", "a.Update"}},
                      LifecycleCase{"DisabledComponent_AwakesButNeitherEnablesNorStarts",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      // Awake depends only on the object being active, while
                                      // OnEnable, Start and Update also need the component
                                      // enabled. The frame before the marker therefore adds
                                      // nothing after "a.Awake".
                                      Recorder& a = Add(rig.World.CreateObject("o"), log, "a", false);
                                      rig.Frame();
                                      log.push_back("--");
                                      // The object is active already, so enabling triggers
                                      // OnEnable alone; Awake has run and is not repeated.
                                      a.SetEnabled(true);
                                      rig.Frame();
                                    },
                                    {"a.Awake", "--", "a.OnEnable", "a.Start", "a.Update"}},
                      LifecycleCase{"AncestorDeactivation_DisablesDescendantsAndReactivationDoesNotAwakeAgain",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      SceneObject& root = rig.World.CreateObject("root");
                                      SceneObject& child = rig.World.CreateObject("child", &root);
                                      Add(root, log, "r");
                                      Add(child, log, "c");
                                      // Drops the first Awake and OnEnable of both recorders, so
                                      // an Awake repeated on reactivation would stand out.
                                      log.clear();
                                      root.SetActive(false);
                                      // No Update shows up between the disable and enable entries,
                                      // which proves that the child is silenced by its parent
                                      // although its own active flag was never touched.
                                      rig.Frame();
                                      root.SetActive(true);
                                    },
                                    {"r.OnDisable", "c.OnDisable", "r.OnEnable", "c.OnEnable"}},
                      LifecycleCase{"InactiveChild_StaysAsleepWhileItsParentToggles",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      SceneObject& root = rig.World.CreateObject("root");
                                      // The child is inactive by its own flag. Toggling the parent
                                      // changes only the parent's flag, so the child stays asleep
                                      // until line-by-line activation reaches the child itself.
                                      SceneObject& child = rig.World.CreateObject("child", &root, false);
                                      Add(child, log, "c");
                                      root.SetActive(false);
                                      root.SetActive(true);
                                      rig.Frame();
                                      // No frame follows, so Awake and OnEnable must come from
                                      // this call directly, and no Start is expected.
                                      child.SetActive(true);
                                    },
                                    {"c.Awake", "c.OnEnable"}},
                      LifecycleCase{"DestroyIsDeferredToTheEndOfTheFrame",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      SceneObject& o = rig.World.CreateObject("o");
                                      Add(o, log, "a");
                                      rig.Frame();
                                      log.clear();
                                      // Only marks the object. It takes part in the next update
                                      // phase as usual and is removed by EndOfFrame.
                                      rig.World.Destroy(o);
                                      log.push_back("requested");
                                      // The frame is run by its parts here: calling only the
                                      // update phase and the end of the frame keeps a FixedUpdate
                                      // entry out of the log.
                                      rig.World.RunUpdate();
                                      rig.Manager.EndOfFrame();
                                    },
                                    {"requested", "a.Update", "a.OnDisable", "a.OnDestroy"}},
                      LifecycleCase{"DestroyingAParentDestroysItsChildren",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      SceneObject& root = rig.World.CreateObject("root");
                                      Add(root, log, "r");
                                      Add(rig.World.CreateObject("child", &root), log, "c");
                                      log.clear();
                                      // Naming the root is enough to take the child along. The
                                      // parent's OnDisable and OnDestroy both finish before the
                                      // child's begin; the two kinds of callback are not grouped
                                      // across objects.
                                      rig.World.Destroy(root);
                                      rig.Manager.EndOfFrame();
                                    },
                                    {"r.OnDisable", "r.OnDestroy", "c.OnDisable", "c.OnDestroy"}},
                      LifecycleCase{"DestroyingANeverAwokenComponentRunsNoCallbacks",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      SceneObject& o = rig.World.CreateObject("o", nullptr, false);
                                      Add(o, log, "a");
                                      // OnDestroy is the counterpart of Awake, so a component that
                                      // never woke gets neither OnDisable nor OnDestroy.
                                      rig.World.Destroy(o);
                                      rig.Frame();
                                    },
                                    {}},
                      LifecycleCase{"DestroyingADisabledComponentSkipsOnDisable",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      Recorder& a = Add(rig.World.CreateObject("o"), log, "a", false);
                                      // Destroy also accepts a single component. This one woke but
                                      // was never enabled, so it gets OnDestroy without OnDisable,
                                      // and the frame adds no Start or Update.
                                      rig.World.Destroy(a);
                                      rig.Frame();
                                    },
                                    {"a.Awake", "a.OnDestroy"}},
                      LifecycleCase{"DestroyingOneComponentLeavesTheOthers",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      SceneObject& o = rig.World.CreateObject("o");
                                      Recorder& a = Add(o, log, "a");
                                      Add(o, log, "b");
                                      rig.Frame();
                                      log.clear();
                                      // The request comes before the frame, yet a still gets that
                                      // frame's FixedUpdate and Update and leaves only at its end.
                                      // The second frame then holds entries of b alone.
                                      rig.World.Destroy(a);
                                      rig.Frame();
                                      rig.Frame();
                                    },
                                    {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.OnDisable",
                                     "a.OnDestroy", "b.FixedUpdate", "b.Update"}},
                      LifecycleCase{"UpdatesFollowCreationOrderAcrossObjects",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      SceneObject& first = rig.World.CreateObject("first");
                                      SceneObject& second = rig.World.CreateObject("second");
                                      // Components are added in the order b, a, c, against the
                                      // creation order of their objects. The expected log follows
                                      // the components: b, a, c, although "first" was created
                                      // before "second" and b and c share an object.
                                      Add(second, log, "b");
                                      Add(first, log, "a");
                                      Add(second, log, "c");
                                      log.clear();
                                      // Both phases keep that order, and all three Starts come
                                      // before the first Update.
                                      rig.Frame();
                                    },
                                    {"b.Start", "a.Start", "c.Start", "b.Update", "a.Update", "c.Update"}},
                      LifecycleCase{"ComponentAddedDuringUpdate_StartsNextFrame",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      SceneObject& o = rig.World.CreateObject("o");
                                      Recorder& a = Add(o, log, "a");
                                      // The recorder writes its entry before it calls the hook, so
                                      // whatever the hook causes appears after the entry:
                                      // "a.Update", then "late.Awake".
                                      a.Hook = [&](Recorder& self, const std::string& callback) {
                                        // The count makes the hook act once. In the first Update
                                        // the object has one recorder and a second is added; in
                                        // the next it finds two and returns. Without this check
                                        // each frame would add another.
                                        if (callback != "Update" || self.Object().GetComponents<Recorder>().size() > 1)
                                          return;
                                        Add(o, log, "late");
                                      };
                                      rig.Frame();
                                      // In this second frame a gets FixedUpdate but late does not,
                                      // as it has not started yet. Its Start then comes ahead of
                                      // both Updates.
                                      rig.Frame();
                                    },
                                    {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "late.Awake", "late.OnEnable",
                                     "a.FixedUpdate", "late.Start", "a.Update", "late.Update"}},
                      LifecycleCase{"ReparentingUnderAnInactiveObjectDisables",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      SceneObject& sleeping = rig.World.CreateObject("sleeping", nullptr, false);
                                      SceneObject& o = rig.World.CreateObject("o");
                                      Add(o, log, "a");
                                      log.clear();
                                      // The object's own flag stays true, but an inactive ancestor
                                      // makes it inactive in effect. Moving it back to the top
                                      // level enables it again, with no second Awake and without a
                                      // frame in between.
                                      o.SetParent(&sleeping);
                                      o.SetParent(nullptr);
                                    },
                                    {"a.OnDisable", "a.OnEnable"}},
                      LifecycleCase{"DeactivatingItselfInOnEnable_DisablesOnce",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      SceneObject& o = rig.World.CreateObject("o", nullptr, false);
                                      Recorder& a = Add(o, log, "a");
                                      Add(o, log, "b");
                                      // Switches the object off from inside its own activation, so
                                      // the nested SetActive(false) runs while the outer
                                      // SetActive(true) is still working through the components.
                                      a.Hook = [](Recorder& self, const std::string& callback) {
                                        if (callback == "OnEnable") self.Object().SetActive(false);
                                      };
                                      o.SetActive(true);
                                      // The object is inactive by now, so this frame must add no
                                      // Start or Update for either recorder.
                                      rig.Frame();
                                    },
                                    // b never wakes: the object went inactive before its turn came.
                                    {"a.Awake", "a.OnEnable", "a.OnDisable"}},
                      LifecycleCase{"DestroyRequestedFromOnDestroyHappensInTheSameEndOfFrame",
                                    [](SceneRig& rig, CallbackLog& log) {
                                      SceneObject& first = rig.World.CreateObject("first");
                                      SceneObject& second = rig.World.CreateObject("second");
                                      Recorder& a = Add(first, log, "a");
                                      Add(second, log, "b");
                                      // Requests another destruction while EndOfFrame is already
                                      // carrying out the first. The new request must be handled by
                                      // the same call, not left for the next frame.
                                      a.Hook = [&](Recorder&, const std::string& callback) {
                                        if (callback == "OnDestroy") rig.World.Destroy(second);
                                      };
                                      log.clear();
                                      rig.World.Destroy(first);
                                      rig.Manager.EndOfFrame();
                                      // The table compares nothing but the log, so the object
                                      // count is written there as text: "objects 0" proves that
                                      // both objects are gone.
                                      log.push_back("objects " + std::to_string(rig.World.ObjectCount()));
                                    },
                                    {"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy", "objects 0"}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& p) { return std::string(p.param.Name); });

// Follows handles to an object, its child and the child's component through a deferred destruction
// and then past the creation of new objects.
TEST(SceneHandles, GoStaleWhenTheirTargetIsDestroyedAtTheEndOfTheFrame) {
  CallbackLog log;  // before the rig: teardown callbacks still write to it
  SceneRig rig;
  SceneObject& root = rig.World.CreateObject("root");
  SceneObject& child = rig.World.CreateObject("child", &root);
  Recorder& recorder = Add(child, log, "c");
  // Handles are taken while the targets live. After EndOfFrame the references root, child and
  // recorder dangle, and only the handles may still be asked.
  const Engine::ObjectHandle rootHandle = root.Handle();
  const Engine::ObjectHandle childHandle = child.Handle();
  const Engine::ComponentHandle<Recorder> recorderHandle(&recorder);

  rig.World.Destroy(root);
  // Still there until the frame ends, and marked.
  EXPECT_EQ(rootHandle.Get(), &root);
  // The mark tells code that holds the object that it is on its way out, although handles still
  // resolve to it.
  EXPECT_TRUE(root.IsDestroyRequested());
  EXPECT_EQ(recorderHandle.Get(), &recorder);

  // Only root was named in the request, but the child and its component go with it, so all three
  // handles turn empty.
  rig.Manager.EndOfFrame();
  EXPECT_FALSE(rootHandle.IsAlive());
  EXPECT_EQ(childHandle.Get(), nullptr);
  EXPECT_EQ(recorderHandle.Get(), nullptr);
  EXPECT_EQ(rig.World.ObjectCount(), 0u);

  // A new object may take the freed slot; the old handles must not see it.
  SceneObject& reuse = rig.World.CreateObject("reuse");
  // Adds a new recorder too, so that the component handle is tested against possible reuse just as
  // the object handles are.
  Add(reuse, log, "r");
  EXPECT_EQ(rootHandle.Get(), nullptr);
  EXPECT_EQ(childHandle.Get(), nullptr);
  EXPECT_EQ(recorderHandle.Get(), nullptr);
  EXPECT_EQ(Engine::ObjectHandle(&reuse).Get(), &reuse);
  // A default-made handle points at nothing and yields null.
  EXPECT_EQ(Engine::ObjectHandle().Get(), nullptr);
}

TEST(SceneHandles, TypedComponentHandleChecksTheTypeOfAnUntypedOne) {
  SceneRig rig;
  SceneObject& o = rig.World.CreateObject("o");
  Recorder& recorder = o.AddComponent<Recorder>();
  const Engine::AnyComponentHandle any(&recorder);
  // Unrelated to Recorder, so converting the untyped handle to this type must give an empty
  // handle, not a wrongly cast pointer.
  struct Other : Engine::SceneComponent {};
  EXPECT_EQ(Engine::ComponentHandle<Recorder>::From(any).Get(), &recorder);
  EXPECT_EQ(Engine::ComponentHandle<Other>::From(any).Get(), nullptr);
}

// Unlike Destroy, the immediate form needs no EndOfFrame: when the call returns, the callbacks
// have run and the object is gone. From then on o must not be used, so the last check goes through
// the handle.
TEST(SceneDestroy, DestroyImmediateRunsTheCallbacksAtOnce) {
  CallbackLog log;  // before the rig: teardown callbacks still write to it
  SceneRig rig;
  SceneObject& o = rig.World.CreateObject("o");
  Add(o, log, "a");
  const Engine::ObjectHandle handle = o.Handle();
  log.clear();
  rig.World.DestroyImmediate(o);
  EXPECT_EQ(log, (CallbackLog{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(handle.IsAlive());
}

// Removes an object while the update loop is walking the components, and the victim is the very
// next one in line.
TEST(SceneDestroy, ObjectDestroyedDuringUpdateDoesNotBreakTheLoop) {
  CallbackLog log;  // before the rig: teardown callbacks still write to it
  SceneRig rig;
  SceneObject& first = rig.World.CreateObject("first");
  SceneObject& second = rig.World.CreateObject("second");
  Recorder& a = Add(first, log, "a");
  Add(second, log, "b");
  // Gets both Starts out of the way before the hook is set, so the log below holds only the update
  // phase under test.
  rig.Frame();
  // Acts on "Update" only. The recorder also calls the hook for OnDisable and OnDestroy at
  // teardown, when second is long gone and must not be touched.
  a.Hook = [&](Recorder&, const std::string& callback) {
    if (callback == "Update") rig.World.DestroyImmediate(second);
  };
  log.clear();
  rig.World.RunUpdate();
  // No "b.Update" may appear: the loop has to pass over a component that was destroyed after the
  // phase began.
  EXPECT_EQ(log, (CallbackLog{"a.Update", "b.OnDisable", "b.OnDestroy"}));
}

// Uses a bare clock and scene in an inner scope, not the rig, because the scene must be destroyed
// before the log is checked.
TEST(SceneDestroy, TearingDownTheSceneRunsDestroyCallbacks) {
  CallbackLog log;
  {
    // Declared before the scene that is built on it, so it is destroyed after the scene.
    Engine::GameClock clock;
    Engine::Scene scene(clock);
    Add(scene.CreateObject("o"), log, "a");
  }
  EXPECT_EQ(log, (CallbackLog{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

// Delivery needs both an active object and an enabled component; the two sends test one condition
// each.
TEST(SceneEvents, SendToComponentsReachesOnlyEnabledComponentsOfActiveObjects) {
  SceneRig rig;
  // Counts the presses that reach it, so that a skipped component stays at 0.
  struct Pointer : Engine::SceneComponent {
    int Presses = 0;
    void OnPointerDown(const Engine::PointerEventData&) override { ++Presses; }
  };
  SceneObject& o = rig.World.CreateObject("o");
  Pointer& on = o.AddComponent<Pointer>();
  Pointer& off = o.AddComponent<Pointer>();
  off.SetEnabled(false);
  const Engine::PointerEventData press{{10.0f, 20.0f}, 0};
  // Passes a callback that is run once for each eligible component of the object; what is sent is
  // up to the callback.
  auto send = [&] { o.SendToComponents([&](Engine::SceneComponent& c) { c.OnPointerDown(press); }); };
  send();
  o.SetActive(false);
  send();
  // The first send reaches on and skips the disabled off. The second finds the object inactive and
  // reaches neither, so the counts stay 1 and 0.
  EXPECT_EQ(on.Presses, 1);
  EXPECT_EQ(off.Presses, 0);
}

}  // namespace
}  // namespace Tests
