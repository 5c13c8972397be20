/*
 * Checks how transforms combine local values along the parent chain, convert between local and
 * world space, refresh cached results and keep sibling order. Each test builds a small hierarchy
 * in a fresh scene, sets local values and compares world values worked out by hand. No frames are
 * run: every result has to be right as soon as a setter returns, including for descendants whose
 * world values were read before.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/engine/scene/SceneTestSupport.h"

namespace Tests {
namespace {

using Engine::Quat;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vec3;
namespace Math = Engine::Math;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares by angle, since a quaternion and its negation have different components but stand for
// the same rotation.
void ExpectSameRotation(const Quat& actual, const Quat& expected) { EXPECT_LT(Math::Angle(actual, expected), 0.01f); }

struct TransformTest : ::testing::Test {
  SceneRig Rig;
  SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
    return Rig.World.CreateObject(name, parent);
  }
};

TEST_F(TransformTest, WorldValuesComposeThroughRotatedAndScaledParents) {
  SceneObject& root = Make("root");
  SceneObject& child = Make("child", &root);
  SceneObject& grandchild = Make("grandchild", &child);
  Transform& r = root.GetTransform();
  r.SetLocalPosition({1, 2, 3});
  r.SetLocalRotation(Math::Euler(0, 90, 0));  // +z turns into +x, +x into -z
  r.SetLocalScale({2, 2, 2});
  child.GetTransform().SetLocalPosition({1, 0, 0});
  grandchild.GetTransform().SetLocalPosition({0, 0, 1});
  grandchild.GetTransform().SetLocalScale({1, 3, 1});

  // A local point is scaled, then rotated, then moved: (1,0,0) becomes (2,0,0), turns into
  // (0,0,-2), and adding (1,2,3) gives (1,2,1).
  ExpectNear(child.GetTransform().Position(), {1, 2, 1});
  // In the root's space the grandchild lies at (1,0,0) + (0,0,1) = (1,0,1). Scaling gives (2,0,2),
  // the turn gives (2,0,-2), and the root's position makes it (3,2,1).
  ExpectNear(grandchild.GetTransform().Position(), {3, 2, 1});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
  ExpectNear(child.GetTransform().Right(), {0, 0, -1});
  ExpectNear(child.GetTransform().Up(), {0, 1, 0});
  // Scales multiply down the chain axis by axis: 2 * (1,3,1).
  ExpectNear(grandchild.GetTransform().LossyScale(), {2, 6, 2});

  // The cached matrix is the plain product of translate, rotate and scale matrices.
  const Engine::Mat4 expected = glm::translate(Engine::Mat4(1.0f), Vec3(1, 2, 3)) *
                                glm::mat4_cast(Math::Euler(0, 90, 0)) * glm::scale(Engine::Mat4(1.0f), Vec3(2, 2, 2)) *
                                glm::translate(Engine::Mat4(1.0f), Vec3(1, 0, 0));
  // glm matrices are indexed by column first, then row.
  const Engine::Mat4& actual = child.GetTransform().LocalToWorld();
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) EXPECT_NEAR(actual[c][row], expected[c][row], 1e-5f);
  }
}

TEST_F(TransformTest, PointsAndDirectionsGoBothWays) {
  SceneObject& root = Make("root");
  SceneObject& child = Make("child", &root);
  root.GetTransform().SetLocalRotation(Math::Euler(30, 45, 10));
  // The scale differs per axis, so an inverse that divides by it before undoing the rotation, or
  // skips it, fails the round trips below.
  root.GetTransform().SetLocalScale({2, 1, 0.5f});
  root.GetTransform().SetLocalPosition({-4, 1, 7});
  child.GetTransform().SetLocalPosition({1, 2, 3});
  const Transform& t = child.GetTransform();

  const Vec3 local{0.5f, -2, 4};
  ExpectNear(t.InverseTransformPoint(t.TransformPoint(local)), local);
  ExpectNear(t.InverseTransformDirection(t.TransformDirection(local)), local);
  ExpectNear(t.InverseTransformVector(t.TransformVector(local)), local);
  // Directions keep their length; vectors pick up the scale.
  EXPECT_NEAR(Math::Magnitude(t.TransformDirection({0, 0, 1})), 1.0f, 1e-5f);
  // The child has no rotation or scale of its own, so just the root's z scale of 0.5 and its
  // rotation act on the vector.
  ExpectNear(t.TransformVector({0, 0, 1}), root.GetTransform().Rotation() * Vec3(0, 0, 0.5f));
  ExpectNear(t.TransformPoint({0, 0, 0}), t.Position());
}

TEST_F(TransformTest, WorldSettersUndoTheParents) {
  SceneObject& root = Make("root");
  SceneObject& child = Make("child", &root);
  root.GetTransform().SetLocalPosition({5, 0, 0});
  root.GetTransform().SetLocalRotation(Math::Euler(0, -60, 20));
  root.GetTransform().SetLocalScale({3, 3, 3});

  const Quat wanted = Math::Euler(10, 20, 30);
  // The child has to store local values that cancel the root: its offset from the root, (-4,2,3),
  // is turned back by the root's rotation and divided by 3.
  child.GetTransform().SetPositionAndRotation({1, 2, 3}, wanted);
  ExpectNear(child.GetTransform().Position(), {1, 2, 3});
  ExpectSameRotation(child.GetTransform().Rotation(), wanted);

  // Seen from (1,2,3) the target lies 7 units straight along +z, so the expected forward axis is
  // exact whatever the root's rotation.
  child.GetTransform().LookAt({1, 2, 10});
  ExpectNear(child.GetTransform().Forward(), {0, 0, 1});
}

TEST_F(TransformTest, MovingAnAncestorRefreshesCachedDescendants) {
  SceneObject& root = Make("root");
  SceneObject& child = Make("child", &root);
  SceneObject& grandchild = Make("grandchild", &child);
  grandchild.GetTransform().SetLocalPosition({0, 1, 0});
  ExpectNear(grandchild.GetTransform().Position(), {0, 1, 0});  // caches the chain

  // Clears the flag that the earlier setters may have raised, so that it can be true below just
  // because the root moved.
  grandchild.GetTransform().SetHasChanged(false);
  root.GetTransform().SetLocalPosition({10, 0, 0});
  EXPECT_TRUE(grandchild.GetTransform().HasChanged());
  ExpectNear(grandchild.GetTransform().Position(), {10, 1, 0});

  // Read the middle one only, then move the root again: the grandchild must not keep
  // the value it cached under the old root.
  ExpectNear(child.GetTransform().Position(), {10, 0, 0});
  root.GetTransform().SetLocalRotation(Math::Euler(0, 0, 90));  // +y turns into -x
  ExpectNear(child.GetTransform().Position(), {10, 0, 0});
  // The child sits on the root's origin and stays put, while the grandchild's offset (0,1,0) turns
  // into (-1,0,0), giving 10 - 1 = 9.
  ExpectNear(grandchild.GetTransform().Position(), {9, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
  SceneObject& holder = Make("holder");
  holder.GetTransform().SetLocalPosition({0, 5, 0});
  holder.GetTransform().SetLocalRotation(Math::Euler(0, 90, 0));
  holder.GetTransform().SetLocalScale({2, 2, 2});

  SceneObject& kept = Make("kept");
  kept.GetTransform().SetLocalPosition({1, 2, 3});
  kept.GetTransform().SetLocalRotation(Math::Euler(0, 45, 0));
  kept.SetParent(&holder);
  ExpectNear(kept.GetTransform().Position(), {1, 2, 3});
  ExpectSameRotation(kept.GetTransform().Rotation(), Math::Euler(0, 45, 0));
  ExpectNear(kept.GetTransform().LossyScale(), {1, 1, 1});
  // To keep a world scale of 1 under a holder scaled by 2, the local scale has to become 0.5.
  ExpectNear(kept.GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f});

  SceneObject& local = Make("local");
  local.GetTransform().SetLocalPosition({1, 0, 0});
  // With false the local values stay and the world pose jumps: (1,0,0) is scaled to (2,0,0),
  // turned into (0,0,-2) and raised by 5.
  local.SetParent(&holder, false);
  ExpectNear(local.GetTransform().LocalPosition(), {1, 0, 0});
  ExpectNear(local.GetTransform().Position(), {0, 5, -2});

  // And back out to the root, keeping the world pose.
  kept.SetParent(nullptr);
  ExpectNear(kept.GetTransform().Position(), {1, 2, 3});
  ExpectNear(kept.GetTransform().LocalScale(), {1, 1, 1});
  EXPECT_EQ(kept.Parent(), nullptr);
  EXPECT_EQ(holder.GetTransform().ChildCount(), 1);
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
  SceneObject& root = Make("root");
  for (const char* name : {"a", "b", "c", "d"}) Make(name, &root);
  auto order = [&] {
    std::string out;
    const Transform& t = root.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) out += t.GetChild(i).Object().Name();
    return out;
  };
  // This reference is used through all the moves below, so reordering must not replace the
  // transform.
  Transform& c = root.Find("c")->GetTransform();
  EXPECT_EQ(c.GetSiblingIndex(), 2);
  c.SetAsFirstSibling();
  EXPECT_EQ(order(), "cabd");
  c.SetAsLastSibling();
  EXPECT_EQ(order(), "abdc");
  // The index counts places after the move: with c taken out, "abd" gets it back at 1, giving
  // "acbd".
  c.SetSiblingIndex(1);
  EXPECT_EQ(order(), "acbd");
  c.SetSiblingIndex(99);  // clamped
  EXPECT_EQ(order(), "abdc");
  EXPECT_EQ(c.GetSiblingIndex(), 3);

  // Reparenting appends at the end of the new parent's children.
  SceneObject& other = Make("other");
  Make("x", &other);
  root.Find("a")->SetParent(&other);
  EXPECT_EQ(order(), "bdc");
  EXPECT_EQ(other.GetTransform().GetChild(1).Object().Name(), "a");

  // Roots have an order too.
  SceneObject& last = Make("last");
  // The roots so far are root, other and last, in order of creation. Moving last to the front
  // pushes root from index 0 to 1.
  EXPECT_EQ(last.GetTransform().GetSiblingIndex(), 2);
  last.GetTransform().SetAsFirstSibling();
  EXPECT_EQ(Rig.World.Roots().front(), &last);
  EXPECT_EQ(root.GetTransform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, ParentingUnderADescendantIsAProgrammerError) {
  SceneObject& root = Make("root");
  SceneObject& child = Make("child", &root);
  // The link would close a loop in which a walk up the parents never ends. EXPECT_DEATH runs the
  // call in a child process and matches the message on its error output, so this process goes on.
  EXPECT_DEATH(root.SetParent(&child), "parented under itself");
}

}  // namespace
}  // namespace Tests
