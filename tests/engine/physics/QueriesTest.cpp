// Ray casts, sphere sweeps and overlap tests with layer masks and triggers.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/WorldState.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

// Places colliders and asks the world about them with rays, sphere sweeps and sphere or box
// overlaps, comparing the answers by object name. Overlap results are sorted by name first, so
// their order does not count, while hit lists keep the order the query gave. Only the comparison
// with Bullet's contact test steps the world; the other tests query straight after building their
// objects. That comparison also reaches past the public queries into the Bullet world underneath.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (const Collider* c : colliders) out.push_back(c->Object().Name());
  std::sort(out.begin(), out.end());
  return out;
}
// Left unsorted on purpose: comparing these names also checks that hits come nearest first.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (const RaycastHit& h : hits) out.push_back(h.Object->Name());
  return out;
}

// Three boxes in a row along +z, one on each of layers 0, 2 and 5, the last a trigger.
struct Row : PhysicsRig {
  // A ray from the origin along +z meets the front faces at 1.5, 3.5 and 5.5. Middle has a body
  // with gravity on, and stays in the row because the tests using it run no steps.
  Row() {
    Box({0, 0, 2}, {1, 1, 1}, false, 0, "Near");
    Box({0, 0, 4}, {1, 1, 1}, true, 2, "Middle");
    Box({0, 0, 6}, {1, 1, 1}, false, 5, "Far").GetComponent<BoxCollider>()->SetIsTrigger(true);
  }
};

TEST(QueriesTest, RaycastGivesTheFirstHitWithAllItsFacts) {
  Row rig;
  const auto hit = rig.Physics.Raycast({0, 0, 0}, {0, 0, 10});  // the direction's length does not matter
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Object->Name(), "Near");
  EXPECT_EQ(hit->Collider, hit->Object->GetComponent<BoxCollider>());
  // Near has a collider but no body, so the hit carries a null Rigidbody.
  EXPECT_EQ(hit->Rigidbody, nullptr);
  EXPECT_EQ(hit->Layer, 0);
  EXPECT_NEAR(hit->Distance, 1.5f, 1e-3f);
  EXPECT_NEAR(glm::distance(hit->Point, Vec3(0, 0, 1.5f)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(hit->Normal, Vec3(0, 0, -1)), 0.0f, 1e-3f);
  // Short of it, nothing.
  EXPECT_FALSE(rig.Physics.Raycast({0, 0, 0}, {0, 0, 1}, 1.4f).has_value());
  // A zero vector gives no direction to cast along, and the query answers with no hit.
  EXPECT_FALSE(rig.Physics.Raycast({0, 0, 0}, {0, 0, 0}).has_value());
}

TEST(QueriesTest, MasksAndTriggersChooseWhatRaysSee) {
  struct Case {
    // An empty optional asks for the default layers, whereas 0 is a real mask that selects no
    // layer at all.
    std::optional<uint32_t> Mask;
    QueryTriggers Triggers;
    std::vector<std::string> Hits;
  };
  const std::vector<Case> cases{
      {std::nullopt, QueryTriggers::Collide, {"Near", "Far"}},  // the default set leaves layer 2 out
      {PhysicsLayers::AllLayers, QueryTriggers::Collide, {"Near", "Middle", "Far"}},
      {PhysicsLayers::AllLayers, QueryTriggers::Ignore, {"Near", "Middle"}},
      {PhysicsLayers::MaskOf(2) | PhysicsLayers::MaskOf(5), QueryTriggers::Collide, {"Middle", "Far"}},
      {0u, QueryTriggers::Collide, {}},
  };
  Row rig;
  for (const Case& c : cases) {
    EXPECT_EQ(Names(rig.Physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, c.Mask, c.Triggers)), c.Hits);
    // The single ray cast must agree with the full list under the same filter: no hit when the
    // list is empty, otherwise its front entry.
    const auto first = rig.Physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, c.Mask, c.Triggers);
    EXPECT_EQ(first.has_value(), !c.Hits.empty());
    if (first) {
      EXPECT_EQ(first->Object->Name(), c.Hits.front());
    }
  }
}

TEST(QueriesTest, RaycastAllListsEachColliderOnceNearestFirst) {
  PhysicsRig rig;
  // A folded mesh the ray crosses twice, behind a ball.
  SceneObject& fold = rig.Make("Fold", {0, 0, 0});
  // Two separate triangles in one mesh, at z = 3 and z = 5, both across the ray's path.
  fold.AddComponent<MeshCollider>().SetMesh({{-1, -1, 3}, {1, -1, 3}, {0, 1, 3}, {-1, -1, 5}, {1, -1, 5}, {0, 1, 5}},
                                            {0, 1, 2, 3, 4, 5});
  rig.Ball({0, 0, 1}, 0.5f, 0, "Ball").GetComponent<Rigidbody>()->SetUseGravity(false);
  const auto hits = rig.Physics.RaycastAll({0, 0, -5}, {0, 0, 1});
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"Ball", "Fold"}));
  EXPECT_NEAR(hits[0].Distance, 5.5f, 1e-3f);
  // From z = -5 the mesh's triangles are 8 and 10 away. The collider is listed once, with the
  // nearer distance.
  EXPECT_NEAR(hits[1].Distance, 8.0f, 1e-3f);
}

TEST(QueriesTest, RaysThatStartInsideAColliderDoNotHitIt) {
  PhysicsRig rig;
  rig.Ground();
  SceneObject& runner = rig.Make("Runner", {0, 1, 0});
  runner.AddComponent<CapsuleCollider>();
  runner.AddComponent<Rigidbody>();
  // The ray runs from y = 0.2, inside the runner's capsule, to y = -0.1, just past the ground's
  // top at 0. Only the ground may be reported, although the capsule is around the start.
  const auto hits = rig.Physics.RaycastAll({0, 0.2f, 0}, {0, -1, 0}, 0.3f);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"Ground"}));
}

TEST(QueriesTest, SphereOverlapAndItsZeroLengthSweepFindTheSameColliders) {
  PhysicsRig rig;
  rig.Ground(0.0f, 0);
  // Its near face is at x = 0.5, so it lies 0.5 from the sensor's centre and within the radius of
  // 0.55. Away begins at x = 2.5, well out of reach.
  rig.Box({0.6f, 0.2f, 0}, {0.2f, 0.2f, 0.2f}, false, 11, "Step");
  rig.Box({3, 0.5f, 0}, {1, 1, 1}, false, 0, "Away");
  SceneObject& runner = rig.Make("Runner", {0, 1, 0}, nullptr, 3);
  runner.AddComponent<CapsuleCollider>();  // overlaps too
  const Vec3 sensor{0, 0.1f, 0};
  const std::vector<std::string> expected{"Ground", "Runner", "Step"};
  EXPECT_EQ(Names(rig.Physics.OverlapSphere(sensor, 0.55f)), expected);
  std::vector<std::string> swept = Names(rig.Physics.SphereCastAll(sensor, 0.55f, {0, -1, 0}, 0.0f));
  // Colliders that overlap the start of a sweep have no distance to order them by, so the names
  // are sorted before comparing.
  std::sort(swept.begin(), swept.end());
  EXPECT_EQ(swept, expected);
  EXPECT_EQ(Names(rig.Physics.OverlapSphere(sensor, 0.55f, PhysicsLayers::MaskOf(11))),
            (std::vector<std::string>{"Step"}));
  // A sphere that only grazes nothing finds nothing.
  EXPECT_TRUE(rig.Physics.OverlapSphere({0, 5, 0}, 0.5f).empty());
}

// Bullet's own contact test of a sphere against everything: what a sphere
// overlap must agree with, whichever way it works each shape out.
std::vector<std::string> BulletSphereContacts(PhysicsRig& rig, const Vec3& center, float radius) {
  struct Collect : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // Bullet can also report points where the shapes are still apart; a positive distance is a
      // gap, not an overlap.
      if (cp.getDistance() > 0) return 0;
      // The query sphere may arrive as either side of the pair, so the other side and its index
      // are picked by comparing objects.
      const bool otherIs1 = w0->getCollisionObject() == Query;
      const btCollisionObjectWrapper* other = otherIs1 ? w1 : w0;
      auto* entry = static_cast<Detail::ColliderEntry*>(other->getCollisionShape()->getUserPointer());
      // A shape that carries no entry of its own is resolved through its collision object and the
      // index Bullet reports for that side.
      if (entry == nullptr) entry = State->Leaf(other->getCollisionObject(), otherIs1 ? i1 : i0);
      if (entry != nullptr) Names.push_back(entry->Component->Object().Name());
      return 0;
    }
    Detail::WorldState* State = nullptr;
    const btCollisionObject* Query = nullptr;
    std::vector<std::string> Names;
  } collect;
  btSphereShape sphere(radius);
  // The query object is local and never added to the world, so it leaves nothing behind for the
  // next call.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.getWorldTransform().setIdentity();
  query.getWorldTransform().setOrigin(Detail::ToBt(center));
  collect.State = &rig.Physics.State();
  collect.Query = &query;
  rig.Physics.State().World->contactTest(&query, collect);
  std::sort(collect.Names.begin(), collect.Names.end());
  // One collider can yield several contact points, for instance from several triangles of a mesh.
  // Unique removes only neighbouring duplicates, so the sort has to come first.
  collect.Names.erase(std::unique(collect.Names.begin(), collect.Names.end()), collect.Names.end());
  return collect.Names;
}

TEST(QueriesTest, SphereOverlapsAgreeWithBulletsContactTestOnEveryShape) {
  PhysicsRig rig;
  // A turned, squashed slab; a ball; a capsule lying along x; a body of two parts
  // (a box and a sphere off its centre); a mesh, which takes Bullet's own path.
  SceneObject& slab = rig.Box({0, 0, 0}, {3, 0.5f, 2}, false, 0, "Slab");
  slab.GetTransform().SetRotation(Math::Euler({20, 35, 0}));
  // The scale applies on top of the box's own size: 3 x 0.5 x 2 becomes 3 x 0.75 x 1.6.
  slab.GetTransform().SetLocalScale({1.0f, 1.5f, 0.8f});
  rig.Make("Ball", {4, 0.5f, 0}).AddComponent<SphereCollider>().SetRadius(0.7f);
  auto& capsule = rig.Make("Capsule", {0, 0.5f, 4}).AddComponent<CapsuleCollider>();
  capsule.SetDirection(CapsuleCollider::Axis::X);
  capsule.SetHeight(3.0f);
  capsule.SetRadius(0.4f);
  SceneObject& body = rig.Box({-4, 1, 0}, {1, 1, 1}, true, 0, "Body");
  // Keeps the body and its child part in place during the step below.
  PhysicsRig::BodyOf(body).SetUseGravity(false);
  SceneObject& part = rig.Make("Part", {-4, 1, 1.2f}, &body);
  part.AddComponent<SphereCollider>().SetRadius(0.5f);
  // Four side triangles and two for the square base, with the apex at y = 1 and the base at y =
  // -1.
  rig.Make("Pyramid", {0, 0, -4})
      .AddComponent<MeshCollider>()
      .SetMesh({{-2, -1, -2}, {2, -1, -2}, {2, -1, 2}, {-2, -1, 2}, {0, 1, 0}},
               {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4, 0, 2, 1, 0, 3, 2});
  // The reference helper reads the Bullet world directly instead of going through a query, so the
  // step brings the scene's colliders into it first.
  rig.Steps(1);

  // Spheres over a grid around all of them; those whose answer hangs on a hair
  // (Bullet's GJK stops within a small tolerance of touching) are left out.
  int compared = 0, touching = 0;
  for (float x = -6.0f; x <= 6.0f; x += 0.37f) {
    for (float z = -6.5f; z <= 6.5f; z += 0.41f) {
      for (float y : {-0.9f, 0.1f, 0.75f, 1.6f}) {
        for (float r : {0.15f, 0.6f}) {
          const Vec3 c{x, y, z};
          // A radius of 0.6 is tried at 0.5994 and 0.6006. If both find the same colliders, no
          // surface lies close enough to the sphere for rounding to change the answer.
          const auto near = Names(rig.Physics.OverlapSphere(c, r * 0.999f));
          const auto far = Names(rig.Physics.OverlapSphere(c, r * 1.001f));
          if (near != far) continue;
          ++compared;
          touching += near.empty() ? 0 : 1;
          EXPECT_EQ(Names(rig.Physics.OverlapSphere(c, r)), BulletSphereContacts(rig, c, r))
              << "sphere at (" << x << ", " << y << ", " << z << ") of radius " << r;
        }
      }
    }
  }
  // The grid holds 33 x 32 x 4 x 2, about 8400, spheres. This floor keeps the filter above from
  // quietly skipping most of the work.
  EXPECT_GT(compared, 3000);
  // Two empty lists agree as well, so enough of the spheres must really touch something.
  EXPECT_GT(touching, 500);
}

TEST(QueriesTest, SphereSweepsFindWhatLiesAhead) {
  PhysicsRig rig;
  rig.Box({0, 0, 0}, {1, 1, 1}, false, 0, "Start");
  rig.Box({0, 0, 5}, {1, 1, 1}, false, 0, "Ahead");
  rig.Box({0, 0, 20}, {1, 1, 1}, false, 0, "TooFar");
  // The sphere's front travels from z = 0.5 to 10.5, short of TooFar's face at 19.5.
  const auto hits = rig.Physics.SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f);
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"Start", "Ahead"}));
  // Unlike a ray, a sweep does report a collider it starts inside, at distance 0.
  EXPECT_FLOAT_EQ(hits[0].Distance, 0.0f);
  EXPECT_NEAR(hits[1].Distance, 4.0f, 0.01f);  // the sphere's front meets the box's face at z = 4.5
  EXPECT_NEAR(hits[1].Point.z, 4.5f, 0.01f);
}

TEST(QueriesTest, BoxOverlapsTurnWithTheirRotation) {
  PhysicsRig rig;
  rig.Box({2, 0, 2}, {0.4f, 0.4f, 0.4f}, false, 0, "Corner");
  rig.Box({0, 0, 0}, {0.4f, 0.4f, 0.4f}, true, 0, "Middle").GetComponent<Rigidbody>()->SetUseGravity(false);
  const Vec3 half{0.2f, 0.5f, 3.0f};  // a long thin box along z
  EXPECT_EQ(Names(rig.Physics.OverlapBox({0, 0, 0}, half)), (std::vector<std::string>{"Middle"}));
  // Unturned, the box reaches only 0.2 along x, while Corner begins at 1.8. Turned by 45 degrees,
  // its long axis runs along the diagonal for 3 units, past Corner's centre at about 2.83.
  EXPECT_EQ(Names(rig.Physics.OverlapBox({0, 0, 0}, half, Math::Euler(0, 45, 0))),
            (std::vector<std::string>{"Corner", "Middle"}));
  // The same turned box finds nothing once the mask names a layer that neither object is on.
  EXPECT_TRUE(rig.Physics.OverlapBox({0, 0, 0}, half, Math::Euler(0, 45, 0), PhysicsLayers::MaskOf(4)).empty());
}

}  // namespace
}  // namespace Tests
