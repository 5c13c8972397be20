/*
 * Turns scene, prefab and settings JSON from a temporary content folder into live objects and
 * checks the fields, layers and references that come out. The fixture writes a layer table, one
 * settings file and two prefabs, and the tests add their own files on top. Scene text goes through
 * Load, which has ReadSceneFile build a tree and InstantiateTree make objects from it in World.
 * Reads through the fixture share its Cache, so an asset named by several files is one object
 * within a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ContentFiles.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;
using ::testing::FloatEq;

// Rotations written in degrees pass through sines and cosines, so vectors are compared per axis
// with a small tolerance.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct SceneFileTest : ContentFixture {
  void SetUp() override {
    // The base SetUp registers Holder, Mover and the settings types, which the JSON below names in
    // its "type" entries, so it must run before any file is read.
    ContentFixture::SetUp();
    Write("project/layers.json", R"({"layers": {"0": "Default", "2": "Ignore Raycast", "9": "Ball", "12": "Wall"}})");
    // Laps is left out so that a test can see it keep its default of 3.
    Write("settings/tuning.json", R"({"type": "RaceTuning", "TopSpeed": 12.5})");
    // A prefab with a reference inside itself, used twice by a nesting prefab.
    Write("prefabs/crate.json", R"({
      "id": "crate", "name": "Crate", "layer": "Wall",
      "components": [{"type": "Holder", "Capacity": 2}],
      "children": [{"name": "Lid", "components": [{"type": "Mover", "Target": "#crate", "Carrier": "#crate/Holder"}]}]
    })");
    // "#bottom/Lid" starts at the id given to the first use and then goes down by child name. In
    // the override key "Lid:Mover" the part before the colon is the path to the object and the
    // part after it the component type, so Mass 9 reaches the Lid of the second crate alone.
    Write("prefabs/stack.json", R"({
      "name": "Stack",
      "components": [{"type": "Mover", "Target": "#bottom/Lid"}],
      "children": [
        {"prefab": "prefabs/crate.json", "id": "bottom"},
        {"prefab": "prefabs/crate.json", "name": "Top", "position": [0, 1, 0],
         "overrides": {"Lid:Mover": {"Mass": 9}}}
      ]
    })");
  }

  // Returns the root objects in file order. Content errors are reported without ending the test,
  // and a file that gives no tree returns an empty list, so callers assert the size before they
  // index into it.
  std::vector<SceneObject*> Load(const std::string& text) {
    Write("scenes/main.json", text);
    ContentErrors errors;
    const ContentRoot root = Root();
    auto tree = ReadSceneFile(root, "scenes/main.json", errors, Cache);
    EXPECT_TRUE(errors.empty()) << Listing(errors);
    if (tree == nullptr) return {};
    return InstantiateTree(World, *tree);
  }
};

TEST_F(SceneFileTest, ObjectsGetTransformsLayersFieldsAndDefaults) {
  const auto roots = Load(R"({"objects": [
    {"id": "holder", "name": "Holder", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
     "components": [{"type": "Holder", "Capacity": 7}]},
    {"id": "runner", "name": "Runner", "layer": "Ball", "active": false, "scale": [1, 2, 3],
     "components": [{"type": "Mover", "Mass": 2.5, "Count": 4.0, "Flag": false, "Label": "hi", "Size": [3, 4],
                     "Offset": [1, 2, 3], "Turn": [0, 90, 0], "Tint": "#ff000080", "Pace": "Sprint",
                     "Weights": [1, 2.5], "Tuning": "settings/tuning.json", "enabled": false}]},
    {"name": "Plain", "components": [{"type": "Mover"}]}
  ]})");
  ASSERT_EQ(roots.size(), 3u);

  SceneObject& holder = *roots[0];
  EXPECT_EQ(holder.Name(), "Holder");
  EXPECT_EQ(holder.Layer(), 8);
  EXPECT_TRUE(holder.ActiveSelf());
  ExpectNear(holder.GetTransform().LocalPosition(), {1, 2, 3});
  ExpectNear(holder.GetTransform().Forward(), {1, 0, 0});  // +90 about y turns +z into +x
  ExpectNear(holder.GetTransform().LocalScale(), {2, 2, 2});
  EXPECT_EQ(holder.GetComponent<Holder>()->Capacity, 7);

  SceneObject& runner = *roots[1];
  // The file gives the layer as "Ball", which the table written in SetUp maps to 9. The holder
  // above gives its layer as a plain number instead.
  EXPECT_EQ(runner.Layer(), 9);
  EXPECT_FALSE(runner.ActiveSelf());
  ExpectNear(runner.GetTransform().LocalScale(), {1, 2, 3});
  const Mover& m = *runner.GetComponent<Mover>();
  EXPECT_FALSE(m.Enabled());
  EXPECT_THAT(m.Mass, FloatEq(2.5f));
  // The file says 4.0: a number with a zero fraction is accepted for an int field.
  EXPECT_EQ(m.Count, 4);
  EXPECT_FALSE(m.Flag);
  EXPECT_EQ(m.Label, "hi");
  EXPECT_EQ(m.Size, Vec2(3, 4));
  EXPECT_EQ(m.Offset, Vec3(1, 2, 3));
  ExpectNear(m.Turn * Vec3(0, 0, 1), {1, 0, 0});
  EXPECT_EQ(m.Tint.r, 1.0f);
  // The last two digits of "#ff000080" are the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(m.Tint.a, 128.0f / 255.0f, 1e-6f);
  // Sprint is the third name but has the value 5, so reading the name as a position in the list
  // would fail here.
  EXPECT_EQ(m.Pace, Gait::Sprint);
  EXPECT_EQ(m.Weights, (std::vector<float>{1.0f, 2.5f}));
  ASSERT_TRUE(m.Tuning);
  EXPECT_EQ(m.Tuning->TopSpeed, 12.5f);
  EXPECT_EQ(m.Tuning->Laps, 3);
  // Settings are loaded once per path and shared.
  EXPECT_EQ(m.Tuning.Target, Cache.Load<RaceTuning>("settings/tuning.json"));

  // A component entry with nothing but its type keeps the values of the member initialisers in
  // Mover, and an object without a layer lands on layer 0.
  const Mover& plain = *roots[2]->GetComponent<Mover>();
  EXPECT_EQ(roots[2]->Layer(), 0);
  EXPECT_EQ(plain.Mass, 1.0f);
  EXPECT_EQ(plain.Label, "plank");
  EXPECT_EQ(plain.Offset, Vec3(0, 1, 0));
  EXPECT_EQ(plain.Pace, Gait::Run);
  EXPECT_TRUE(plain.Target.IsNull());
  EXPECT_FALSE(plain.Tuning);
}

TEST_F(SceneFileTest, ReferencesResolveToObjectsAndComponentsBeforeAwake) {
  const auto roots = Load(R"({"objects": [
    {"name": "Runner", "components": [{"type": "Mover", "Mass": 4, "Target": "#holder", "Carrier": "#holder/Holder",
        "Anything": "#holder/Arm/Hand/Mover", "Stops": ["#hand", null, "#holder/Arm"]}]},
    {"id": "holder", "name": "Holder", "components": [{"type": "Holder"}],
     "children": [{"name": "Arm", "children": [{"id": "hand", "name": "Hand", "components": [{"type": "Mover"}]}]}]}
  ]})");
  ASSERT_EQ(roots.size(), 2u);
  SceneObject& holder = *roots[1];
  SceneObject& arm = *holder.Find("Arm");
  SceneObject& hand = *holder.Find("Arm/Hand");
  const Mover& m = *roots[0]->GetComponent<Mover>();
  // A reference is "#" and an id, then child names separated by slashes. A component field ends
  // with a type name, as in "#holder/Arm/Hand/Mover", while an object field ends at the object
  // itself, as in "#holder/Arm".
  EXPECT_EQ(m.Target.Get(), &holder);
  EXPECT_EQ(m.Carrier.Get(), holder.GetComponent<Holder>());
  EXPECT_EQ(m.Anything.Get(), hand.GetComponent<Mover>());
  ASSERT_EQ(m.Stops.size(), 3u);
  EXPECT_EQ(m.Stops[0].Get(), &hand);
  // A null in a list keeps its place as an empty handle, so the entries after it do not move up.
  EXPECT_TRUE(m.Stops[1].IsNull());
  EXPECT_EQ(m.Stops[2].Get(), &arm);
  // The reference points at an object made later in the file, and was in place when Awake ran.
  EXPECT_EQ(m.MassInAwake, 4.0f);
  EXPECT_TRUE(m.TargetAliveInAwake);
}

TEST_F(SceneFileTest, PrefabUsesNestWithOverridesAndTheirOwnReferences) {
  const auto roots = Load(R"({"objects": [
    {"id": "goal", "name": "Goal"},
    {"prefab": "prefabs/stack.json", "id": "stack", "position": [5, 0, 0],
     "overrides": {"Top/Lid:Mover": {"Target": "#goal", "Label": "top"}, "Top": {"layer": 9, "active": false}}},
    {"name": "Watcher", "components": [{"type": "Mover", "Target": "#stack", "Anything": "#stack/Top/Holder"}]}
  ]})");
  ASSERT_EQ(roots.size(), 3u);
  SceneObject& goal = *roots[0];
  SceneObject& stack = *roots[1];
  EXPECT_EQ(stack.Name(), "Stack");
  ExpectNear(stack.GetTransform().LocalPosition(), {5, 0, 0});
  ASSERT_EQ(stack.GetTransform().ChildCount(), 2);
  // Children keep the order of the file: index 0 is the use with the id "bottom", index 1 the one
  // named "Top".
  SceneObject& bottom = stack.GetTransform().GetChild(0).Object();
  SceneObject& top = stack.GetTransform().GetChild(1).Object();
  // The id of a use serves references only. Without a name of its own the use keeps the prefab's
  // name.
  EXPECT_EQ(bottom.Name(), "Crate");
  EXPECT_EQ(top.Name(), "Top");
  EXPECT_EQ(bottom.Layer(), 12);  // the prefab's own layer, by name
  EXPECT_EQ(top.Layer(), 9);      // overridden by the scene
  // The override key "Top" has no colon, so its values go to the object itself and not to one of
  // its components.
  EXPECT_FALSE(top.ActiveSelf());
  ExpectNear(top.GetTransform().LocalPosition(), {0, 1, 0});

  // Each use of the crate points at its own copy.
  const Mover& bottomLid = *bottom.Find("Lid")->GetComponent<Mover>();
  EXPECT_EQ(bottomLid.Target.Get(), &bottom);
  EXPECT_EQ(bottomLid.Carrier.Get(), bottom.GetComponent<Holder>());
  EXPECT_EQ(bottomLid.Mass, 1.0f);
  // Overrides from two levels meet on this component. The crate sets Target and Carrier, the stack
  // adds Mass 9, and the scene then replaces Target and sets Label. Carrier is named by neither
  // override, so it still points into its own crate.
  const Mover& topLid = *top.Find("Lid")->GetComponent<Mover>();
  EXPECT_EQ(topLid.Mass, 9.0f);           // the stack's override
  EXPECT_EQ(topLid.Target.Get(), &goal);  // the scene's override, naming the scene's id
  EXPECT_EQ(topLid.Carrier.Get(), top.GetComponent<Holder>());
  EXPECT_EQ(topLid.Label, "top");
  // The stack's own reference into its first crate.
  EXPECT_EQ(stack.GetComponent<Mover>()->Target.Get(), bottom.Find("Lid"));
  // From outside, the use's id names the instance.
  const Mover& watcher = *roots[2]->GetComponent<Mover>();
  EXPECT_EQ(watcher.Target.Get(), &stack);
  // The path goes through the instance by child name, so an object outside can reach a component
  // that came from a nested prefab.
  EXPECT_EQ(watcher.Anything.Get(), top.GetComponent<Holder>());
}

TEST_F(SceneFileTest, APrefabInstantiatesAsOftenAsAskedActiveOrNotUnderAParent) {
  ContentErrors errors;
  const ContentRoot root = Root();
  std::shared_ptr<Prefab> crate = ReadPrefabFile(root, "prefabs/crate.json", errors, Cache);
  ASSERT_NE(crate, nullptr) << Listing(errors);
  // This is the prefab's name, not that of its root object, which is "Crate" with a capital.
  EXPECT_EQ(crate->Name(), "crate");
  // The count takes in the whole tree: the crate and its Lid.
  EXPECT_EQ(crate->Tree().ObjectCount, 2u);

  SceneObject& parent = World.CreateObject("Level");
  SceneObject& a = crate->Instantiate(World, &parent);
  // The third argument makes the root inactive from the start, which holds back Awake on
  // everything below it.
  SceneObject& b = crate->Instantiate(World, &parent, false);
  EXPECT_EQ(a.Parent(), &parent);
  EXPECT_TRUE(a.ActiveInHierarchy());
  EXPECT_FALSE(b.ActiveSelf());
  const Mover& lidA = *a.Find("Lid")->GetComponent<Mover>();
  const Mover& lidB = *b.Find("Lid")->GetComponent<Mover>();
  // Both copies come from one tree, so "#crate" has to be resolved anew for each instance. A
  // handle kept from the first would make lidB point at a.
  EXPECT_EQ(lidA.Target.Get(), &a);
  EXPECT_EQ(lidB.Target.Get(), &b);
  EXPECT_EQ(lidA.MassInAwake, 1.0f);   // woke with its fields set
  EXPECT_EQ(lidB.MassInAwake, -1.0f);  // still asleep under an inactive root
  // Activating the root wakes the Lid, and its Awake then records whether the reference was
  // already in place.
  b.SetActive(true);
  EXPECT_TRUE(lidB.TargetAliveInAwake);
}

TEST_F(SceneFileTest, SettingsAssetsHoldAssetReferences) {
  Write("settings/race.json", R"({"type": "RaceTuning", "Laps": 5, "Marker": "prefabs/crate.json"})");
  ContentErrors errors;
  const ContentRoot root = Root();
  // The reader returns the base settings type, as the file itself names the type. The cast gives
  // null both for a failed read and for a different type, so one assertion covers the two.
  auto settings = std::dynamic_pointer_cast<RaceTuning>(ReadSettingsFile(root, "settings/race.json", errors, Cache));
  ASSERT_NE(settings, nullptr) << Listing(errors);
  EXPECT_EQ(settings->Laps, 5);
  EXPECT_EQ(settings->TopSpeed, 8.0f);
  ASSERT_TRUE(settings->Marker);
  // The asset reference leads to the parsed prefab, not to an object in a scene, so its tree can
  // be inspected without instantiating it.
  EXPECT_EQ(settings->Marker->Tree().Roots.front().Name, "Crate");

  // Through the cache with the content loader installed, as game code reads them.
  AssetCache cache;
  // A fresh cache is used, so nothing the reads above left in the fixture's Cache can answer these
  // loads.
  InstallContentAssets(std::make_shared<const ContentRoot>(Dir.Path()), cache);
  auto loaded = cache.Load<RaceTuning>("settings/race.json");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded, cache.Load<RaceTuning>("settings/race.json"));
  // The prefab reached through the settings file and the one loaded by path are the same object,
  // so nested references go through the same cache as direct loads.
  EXPECT_EQ(loaded->Marker.Target, cache.Load<Prefab>("prefabs/crate.json"));
}

}  // namespace
}  // namespace Tests
