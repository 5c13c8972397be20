/*
 * Searches one small fixed tree of objects for components and paths, and compares the results as
 * readable tags. Each test gets a fresh tree with an inactive branch placed ahead of an active
 * one, so both the order of a search and its treatment of inactive objects show in the result.
 * Lookups cover the object itself, its descendants, its ancestors and the whole scene.
 */
#include <gtest/gtest.h>

#include "tests/engine/scene/SceneTestSupport.h"

namespace Tests {
namespace {

using Engine::SceneObject;

// The tag tells apart components of the same type, so a failed check names what was found.
struct Marker : Engine::SceneComponent {
  explicit Marker(std::string tag = {}) : Tag(std::move(tag)) {}
  std::string Tag;
};
// Also a Marker, so a search for the base type must find it as well.
struct Special : Marker {
  using Marker::Marker;
};
// Never attached to anything; searches for it must come back empty.
struct Absent : Engine::SceneComponent {};

std::string TagOf(const Marker* m) { return m == nullptr ? "none" : m->Tag; }

// Joins the tags with commas in the order found, so one string comparison checks both content and
// order.
std::string Tags(const std::vector<Marker*>& markers) {
  std::string out;
  for (const Marker* m : markers) out += (out.empty() ? "" : ",") + m->Tag;
  return out;
}

// root [root]
// ├─ sleeping (inactive) [sleeping]
// │  └─ deep [deep]
// └─ awake [awake-1, awake-2 (Special)]
//    └─ leaf (no markers)
struct LookupTree : ::testing::Test {
  // Must stay the first member: the references below are initialised from it in order of
  // declaration, each parent before its children.
  SceneRig Rig;
  SceneObject& Root = Rig.World.CreateObject("root");
  SceneObject& Sleeping = Rig.World.CreateObject("sleeping", &Root, false);
  SceneObject& Deep = Rig.World.CreateObject("deep", &Sleeping);
  SceneObject& Awake = Rig.World.CreateObject("awake", &Root);
  SceneObject& Leaf = Rig.World.CreateObject("leaf", &Awake);

  void SetUp() override {
    Root.AddComponent<Marker>("root");
    Sleeping.AddComponent<Marker>("sleeping");
    Deep.AddComponent<Marker>("deep");
    Awake.AddComponent<Marker>("awake-1");
    Awake.AddComponent<Special>("awake-2");
  }
};

TEST_F(LookupTree, OnTheObjectItself) {
  // Of several matches the one added first wins, and a search for the derived type skips the plain
  // marker.
  EXPECT_EQ(TagOf(Awake.GetComponent<Marker>()), "awake-1");
  EXPECT_EQ(TagOf(Awake.GetComponent<Special>()), "awake-2");
  EXPECT_EQ(Tags(Awake.GetComponents<Marker>()), "awake-1,awake-2");
  EXPECT_EQ(Awake.GetComponent<Absent>(), nullptr);
  EXPECT_TRUE(Leaf.GetComponents<Marker>().empty());
}

TEST_F(LookupTree, DownwardsSkipsInactiveBranchesUnlessAsked) {
  EXPECT_EQ(TagOf(Root.GetComponentInChildren<Marker>()), "root");
  EXPECT_EQ(TagOf(Root.GetComponentInChildren<Special>()), "awake-2");
  // Here the starting object is itself inactive, so by default even its own marker is passed over.
  EXPECT_EQ(TagOf(Sleeping.GetComponentInChildren<Marker>()), "none");
  EXPECT_EQ(TagOf(Sleeping.GetComponentInChildren<Marker>(true)), "sleeping");
  EXPECT_EQ(Tags(Root.GetComponentsInChildren<Marker>()), "root,awake-1,awake-2");
  // Depth first in child order: the inactive branch comes before its later sibling.
  EXPECT_EQ(Tags(Root.GetComponentsInChildren<Marker>(true)), "root,sleeping,deep,awake-1,awake-2");
  EXPECT_EQ(Leaf.GetComponentInChildren<Marker>(), nullptr);
}

TEST_F(LookupTree, UpwardsFindsTheNearestAncestor) {
  // The search begins at the object itself, but Leaf has no markers, so its parent answers.
  EXPECT_EQ(TagOf(Leaf.GetComponentInParent<Marker>()), "awake-1");
  EXPECT_EQ(TagOf(Leaf.GetComponentInParent<Special>()), "awake-2");
  EXPECT_EQ(TagOf(Awake.GetComponentInParent<Marker>()), "awake-1");
  // Deep's own flag is active, but its parent is not, so both are skipped and the root is the
  // first match. With true, Deep's own marker is found at once.
  EXPECT_EQ(TagOf(Deep.GetComponentInParent<Marker>()), "root");
  EXPECT_EQ(TagOf(Deep.GetComponentInParent<Marker>(true)), "deep");
  EXPECT_EQ(Leaf.GetComponentInParent<Absent>(), nullptr);
  // The component-side shorthands search from the owner.
  EXPECT_EQ(TagOf(Leaf.GetComponentInParent<Marker>()),
            TagOf(Awake.GetComponent<Marker>()->GetComponentInParent<Marker>()));
}

TEST_F(LookupTree, FindByPathAndSceneWideSearch) {
  // Paths given to an object start at its children, while scene paths start with the name of a
  // root object. Inactive objects are found in either case below.
  EXPECT_EQ(Root.Find("awake/leaf"), &Leaf);
  EXPECT_EQ(Root.Find("sleeping/deep"), &Deep);
  EXPECT_EQ(Root.Find("awake/missing"), nullptr);
  EXPECT_EQ(Root.Find(""), nullptr);
  EXPECT_EQ(Rig.World.FindObject("root/awake/leaf"), &Leaf);
  EXPECT_EQ(Rig.World.FindObject("root"), &Root);
  EXPECT_EQ(Rig.World.FindObject("nothing"), nullptr);
  EXPECT_EQ(Tags(Rig.World.FindComponents<Marker>()), "root,awake-1,awake-2");
  EXPECT_EQ(Tags(Rig.World.FindComponents<Marker>(true)), "root,sleeping,deep,awake-1,awake-2");
}

}  // namespace
}  // namespace Tests
