// Collider shapes and sizes, bodies made of the colliders below them, and
// colliders joining and leaving as objects and components change.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

// Distance from `from` along `dir` to the first surface, or -1 without a hit.
float DistanceTo(PhysicsRig& rig, const Vec3& from, const Vec3& dir) {
  // The ray is 100 units long, so a surface farther off counts as a miss. A real distance is never
  // negative, so -1 fails a comparison with any expected distance the tests here use.
  const auto hit = rig.Physics.Raycast(from, dir, 100.0f);
  return hit ? hit->Distance : -1.0f;
}

// One collider set-up and where its surfaces should lie. Build adds the collider to an object that
// already has Scale, so the half sizes are those after scaling. They count from the object's
// origin along the positive axes and include any offset of the collider's centre.
struct ShapeCase {
  const char* Name;
  std::function<void(SceneObject&)> Build;
  Vec3 Scale;
  float HalfX;  // where the surface is on each axis, from the object's origin
  float HalfY;
  float HalfZ;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Shoots a ray at the origin from 10 units out on each positive axis, so the hit distance is 10
// less the expected half size. No step runs between Build and the rays: the collider has to be in
// the world, already scaled, as soon as it is set up. The negative sides are not probed.
TEST_P(ShapeTest, SurfacesAreWhereSizeCentreAndScaleSay) {
  PhysicsRig rig;
  SceneObject& o = rig.Make("Shape");
  o.GetTransform().SetLocalScale(GetParam().Scale);
  GetParam().Build(o);
  EXPECT_NEAR(DistanceTo(rig, {10, 0, 0}, {-1, 0, 0}), 10.0f - GetParam().HalfX, 1e-3f);
  EXPECT_NEAR(DistanceTo(rig, {0, 10, 0}, {0, -1, 0}), 10.0f - GetParam().HalfY, 1e-3f);
  EXPECT_NEAR(DistanceTo(rig, {0, 0, 10}, {0, 0, -1}), 10.0f - GetParam().HalfZ, 1e-3f);
}

// Four base corners at y = -1, in order round the square, then the tip at index 4. The triangle
// list of the Mesh case refers to these positions, so reordering them changes the solid.
const std::vector<Vec3> PyramidVertices{{-2, -1, -2}, {2, -1, -2}, {2, -1, 2}, {-2, -1, 2}, {0, 1, 0}};

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(ShapeCase{"Box",
                                [](SceneObject& o) {
                                  o.AddComponent<BoxCollider>().SetSize({2, 4, 6});
                                },
                                {1, 1, 1},
                                1,
                                2,
                                3},
                      ShapeCase{"ScaledBox",
                                [](SceneObject& o) {
                                  // The scale multiplies each side: 2 x 4 x 6 by (2, 1, 0.5) gives
                                  // 4 x 4 x 3, so the half sizes are 2, 2 and 1.5.
                                  o.AddComponent<BoxCollider>().SetSize({2, 4, 6});
                                },
                                {2, 1, 0.5f},
                                2,
                                2,
                                1.5f},
                      ShapeCase{"OffsetBox",
                                [](SceneObject& o) {
                                  auto& b = o.AddComponent<BoxCollider>();
                                  b.SetSize({2, 4, 2});
                                  // The centre moves the box up by 1, so its top is at 1 + 4 / 2 =
                                  // 3, while x and z keep their plain half size of 1.
                                  b.SetCenter({0, 1, 0});
                                },
                                {1, 1, 1},
                                1,
                                3,
                                1},
                      ShapeCase{"Sphere",
                                [](SceneObject& o) { o.AddComponent<SphereCollider>().SetRadius(1.5f); },
                                {1, 1, 1},
                                1.5f,
                                1.5f,
                                1.5f},
                      // A sphere stays round: the largest axis of the scale wins.
                      ShapeCase{"ScaledSphere",
                                [](SceneObject& o) { o.AddComponent<SphereCollider>().SetRadius(0.5f); },
                                {1, 3, 2},
                                1.5f,
                                1.5f,
                                1.5f},
                      ShapeCase{"Capsule",
                                [](SceneObject& o) {
                                  auto& c = o.AddComponent<CapsuleCollider>();
                                  c.SetRadius(0.5f);
                                  // The height counts the caps: 3 from tip to tip puts the top at
                                  // 1.5, not at 1.5 plus the radius.
                                  c.SetHeight(3.0f);
                                },
                                {1, 1, 1},
                                0.5f,
                                1.5f,
                                0.5f},
                      ShapeCase{"CapsuleAlongX",
                                [](SceneObject& o) {
                                  auto& c = o.AddComponent<CapsuleCollider>();
                                  // No radius is set here, so the expected 0.5 on y and z rests on
                                  // the collider's default radius.
                                  c.SetHeight(4.0f);
                                  c.SetDirection(CapsuleCollider::Axis::X);
                                },
                                {1, 1, 1},
                                2.0f,
                                0.5f,
                                0.5f},
                      // Never shorter than its two caps.
                      ShapeCase{"SquatCapsule",
                                [](SceneObject& o) {
                                  auto& c = o.AddComponent<CapsuleCollider>();
                                  c.SetRadius(1.0f);
                                  // Two caps of radius 1 need a height of 2, so the 0.5 asked for
                                  // gives way and the shape is a ball of radius 1.
                                  c.SetHeight(0.5f);
                                },
                                {1, 1, 1},
                                1.0f,
                                1.0f,
                                1.0f},
                      // A pyramid on a 4 x 4 base, 2 high around the origin; the object scale stretches it.
                      ShapeCase{"Mesh",
                                [](SceneObject& o) {
                                  // The first four triangles are the sloping sides, the last two
                                  // the base. Scaled by 2 in y, the tip is at y = 2 and the base
                                  // at y = -2. The x and z rays run at y = 0, halfway up, where
                                  // the half width has shrunk from 2 to 1.
                                  o.AddComponent<MeshCollider>().SetMesh(
                                      PyramidVertices, {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4, 0, 2, 1, 0, 3, 2});
                                },
                                {1, 2, 1},
                                1.0f,
                                2.0f,
                                1.0f}),
    [](const auto& shape) { return std::string(shape.param.Name); });

TEST(CollidersTest, ChildCollidersAreOneBodyWithTheirParent) {
  PhysicsRig rig;
  rig.Ground();
  SceneObject& cart = rig.Make("Cart", {0, 3, 0});
  Rigidbody& body = cart.AddComponent<Rigidbody>();
  // These positions are in world space: the wheels start level with the cart's origin, which is
  // why the cart later rests at the height of a wheel's centre. The cart has no collider of its
  // own.
  SceneObject& left = rig.Make("Left", {-1, 3, 0}, &cart);
  SceneObject& right = rig.Make("Right", {1, 3, 0}, &cart);
  left.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  right.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  EXPECT_EQ(left.GetComponent<BoxCollider>()->AttachedRigidbody(), &body);
  // The fall of 2.75 m takes about 0.75 s, so three seconds leave ample time to settle.
  rig.Steps(180);
  // Both wheels stand on the ground: the cart rests level at half a wheel.
  EXPECT_NEAR(PhysicsRig::Y(cart), 0.25f, 0.02f);
  EXPECT_NEAR(left.GetTransform().Position().x, -1.0f, 0.02f);
  EXPECT_NEAR(PhysicsRig::Y(left), PhysicsRig::Y(right), 0.01f);
  // A hit names the child that owns the collider as its object, but the parent's body as its
  // rigidbody.
  const auto hit = rig.Physics.Raycast({1, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Object, &right);
  EXPECT_EQ(hit->Rigidbody, &body);
}

// Follows one collider through changes above it: bodies switched off and on, then a new parent.
// Disabled bodies are passed over in the search upwards.
TEST(CollidersTest, ACollidersBodyIsTheNearestOneAbove) {
  PhysicsRig rig;
  SceneObject& outer = rig.Make("Outer");
  Rigidbody& outerBody = outer.AddComponent<Rigidbody>();
  SceneObject& inner = rig.Make("Inner", {0, 0, 0}, &outer);
  Rigidbody& innerBody = inner.AddComponent<Rigidbody>();
  SceneObject& part = rig.Make("Part", {0, 0, 0}, &inner);
  auto& collider = part.AddComponent<SphereCollider>();
  EXPECT_EQ(collider.AttachedRigidbody(), &innerBody);
  // Without the inner body the part joins the outer one; without both it is static.
  innerBody.SetEnabled(false);
  EXPECT_EQ(collider.AttachedRigidbody(), &outerBody);
  outerBody.SetEnabled(false);
  rig.Steps(1);
  EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
  // Reparenting is noticed at the next step.
  outerBody.SetEnabled(true);
  SceneObject& other = rig.Make("Other");
  Rigidbody& otherBody = other.AddComponent<Rigidbody>();
  // Checks that the part is back with the outer body first, so the change seen after reparenting
  // can come from nothing else.
  rig.Steps(1);
  EXPECT_EQ(collider.AttachedRigidbody(), &outerBody);
  part.SetParent(&other);
  rig.Steps(1);
  EXPECT_EQ(collider.AttachedRigidbody(), &otherBody);
}

TEST(CollidersTest, StaticCollidersThatMoveOrGoWakeWhatRestsOnThem) {
  PhysicsRig rig;
  SceneObject& shelf = rig.Box({0, 0, 0}, {2, 1, 2}, false, 0, "Shelf");
  SceneObject& ball = rig.Ball({0, 1, 0});
  rig.Steps(300);
  // The ball must really be asleep here; an awake one would follow the shelf anyway and the test
  // would show nothing about waking.
  ASSERT_TRUE(PhysicsRig::BodyOf(ball).IsSleeping());
  // The shelf's top drops from 0.5 to -0.5, so the ball of radius 0.5 comes to rest with its
  // centre at 0.
  shelf.GetTransform().SetPosition({0, -1, 0});
  rig.Steps(60);
  EXPECT_NEAR(PhysicsRig::Y(ball), 0.0f, 0.02f);  // followed the shelf down
  rig.Steps(300);
  ASSERT_TRUE(PhysicsRig::BodyOf(ball).IsSleeping());
  shelf.SetActive(false);
  // Half a second of free fall is about 1.27 m, well past the limit below.
  rig.Steps(30);
  EXPECT_LT(PhysicsRig::Y(ball), -0.5f);
}

TEST(CollidersTest, JoinAndLeaveWithTheirObjectAndComponent) {
  PhysicsRig rig;
  SceneObject& wall = rig.Box({0, 0, 0}, {1, 1, 1}, false, 0, "Wall");
  // The crate has a rigidbody and the wall has none, hence two colliders but one body. It stands
  // at z = 5, out of the way of the rays shot down at the origin.
  SceneObject& crate = rig.Box({0, 0, 5}, {1, 1, 1}, true, 0, "Crate");
  EXPECT_EQ(rig.Physics.ColliderCount(), 2u);
  EXPECT_EQ(rig.Physics.BodyCount(), 1u);
  auto& box = *wall.GetComponent<BoxCollider>();
  box.SetEnabled(false);
  EXPECT_FALSE(box.IsSimulated());
  EXPECT_FALSE(rig.Physics.Raycast({0, 5, 0}, {0, -1, 0}).has_value());
  box.SetEnabled(true);
  EXPECT_TRUE(rig.Physics.Raycast({0, 5, 0}, {0, -1, 0}).has_value());
  crate.SetActive(false);
  EXPECT_EQ(rig.Physics.BodyCount(), 0u);
  EXPECT_EQ(rig.Physics.ColliderCount(), 1u);
  crate.SetActive(true);
  EXPECT_EQ(rig.Physics.BodyCount(), 1u);
  rig.TheScene.Destroy(crate);
  // The counts are read after the end of the frame, so the test does not ask that Destroy take the
  // crate out at once.
  rig.Manager.EndOfFrame();
  EXPECT_EQ(rig.Physics.BodyCount(), 0u);
  EXPECT_EQ(rig.Physics.ColliderCount(), 1u);
}

TEST(CollidersTest, ShapesFollowSizeAndScaleChanges) {
  PhysicsRig rig;
  SceneObject& post = rig.Box({0, 0, 0}, {1, 1, 1}, false, 0, "Post");
  rig.Steps(1);
  EXPECT_NEAR(DistanceTo(rig, {0, 10, 0}, {0, -1, 0}), 9.5f, 1e-3f);
  post.GetComponent<BoxCollider>()->SetSize({1, 3, 1});
  // A new size shows without a step, whereas the scale below is checked after one. The top goes
  // from 0.5 to 1.5, and with the scale of 2 to 3, leaving 7 of the ray's 10.
  EXPECT_NEAR(DistanceTo(rig, {0, 10, 0}, {0, -1, 0}), 8.5f, 1e-3f);
  post.GetTransform().SetLocalScale({1, 2, 1});
  rig.Steps(1);
  EXPECT_NEAR(DistanceTo(rig, {0, 10, 0}, {0, -1, 0}), 7.0f, 1e-3f);
}

TEST(CollidersTest, TriggersPushNothing) {
  PhysicsRig rig;
  SceneObject& zone = rig.Box({0, 0, 0}, {4, 1, 4}, false, 0, "Zone");
  zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
  SceneObject& ball = rig.Ball({0, 2, 0});
  // One second of free fall takes the ball from 2 to about -3. A solid zone would have stopped it
  // at y = 1, its radius above the top at 0.5.
  rig.Steps(60);
  EXPECT_LT(PhysicsRig::Y(ball), -1.0f);
}

TEST(CollidersTest, BadMeshesAreReportedAndCollideWithNothing) {
  struct Case {
    std::vector<Vec3> Vertices;
    std::vector<int> Triangles;
    LogLevel Level;
    const char* Message;
  };
  const std::vector<Vec3> tri{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  const std::vector<Case> cases{
      {tri, {0, 1, 7}, LogLevel::Error, "triangle index 7 is outside the 3 vertices"},
      {tri, {0, 1}, LogLevel::Error, "not a multiple of 3"},
      {{}, {}, LogLevel::Warning, "no triangles"},
  };
  for (const Case& c : cases) {
    // Capturing starts before the rig exists, so a report counts whether it comes from SetMesh or
    // from the step.
    Log::ScopedCapture capture;
    PhysicsRig rig;
    SceneObject& o = rig.Make("Floor");
    o.AddComponent<MeshCollider>().SetMesh(c.Vertices, c.Triangles);
    rig.Steps(1);
    EXPECT_TRUE(capture.Sink().Contains(c.Level, c.Message)) << c.Message;
    EXPECT_TRUE(capture.Sink().Contains(c.Level, "MeshCollider on 'Floor'")) << c.Message;
    // The point (0.2, 0.2) lies inside the triangle the three vertices span, so a mesh built from
    // them despite the bad indices would be hit.
    EXPECT_FALSE(rig.Physics.Raycast({0.2f, 1, 0.2f}, {0, -1, 0}).has_value()) << c.Message;
  }
}

}  // namespace
}  // namespace Tests
