// The sphere-box narrow phase gives the contacts Bullet's general convex test
// gives, with either shape first and inside compounds, as the world's bodies are.
#include "engine/physics/ShapePairs.h"

#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <optional>
#include <random>
#include <string>

namespace Tests {
namespace {

using Engine::Detail::ShapePairs;

// The deepest contact, seen from the box: the point on the box and the normal
// pointing from the box towards the sphere.
struct Contact {
  btVector3 OnBox;
  btVector3 Normal;
  btScalar Distance;
};

struct Dispatch {
  btDefaultCollisionConfiguration Config;
  btCollisionDispatcher Dispatcher{&Config};
};

std::optional<Contact> Collide(btCollisionDispatcher& dispatcher, const btCollisionObject& first,
                               const btCollisionObject& second, const btCollisionObject& box, bool* exact = nullptr) {
  btCollisionObjectWrapper w0(nullptr, first.getCollisionShape(), &first, first.getWorldTransform(), -1, -1);
  btCollisionObjectWrapper w1(nullptr, second.getCollisionShape(), &second, second.getWorldTransform(), -1, -1);
  btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  if (exact != nullptr) *exact = dynamic_cast<btSphereBoxCollisionAlgorithm*>(algorithm) != nullptr;
  btManifoldResult result(&w0, &w1);
  btDispatcherInfo info;
  algorithm->processCollision(&w0, &w1, info, &result);
  btManifoldArray manifolds;
  algorithm->getAllContactManifolds(manifolds);
  std::optional<Contact> deepest;
  for (int m = 0; m < manifolds.size(); ++m) {
    const btPersistentManifold& manifold = *manifolds[m];
    const bool boxIsB = manifold.getBody1() == &box;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
      const btManifoldPoint& p = manifold.getContactPoint(i);
      if (deepest && deepest->Distance <= p.getDistance()) continue;
      deepest = Contact{boxIsB ? p.getPositionWorldOnB() : p.getPositionWorldOnA(),
                        boxIsB ? p.m_normalWorldOnB : -p.m_normalWorldOnB, p.getDistance()};
    }
  }
  algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(algorithm);
  return deepest;
}

struct Layout {
  const char* Name;
  bool SphereFirst;
  bool InCompound;  // the box as the one child of a compound, off its centre, as the world's bodies hold it
};

class ShapePairsTest : public ::testing::TestWithParam<Layout> {};

TEST_P(ShapePairsTest, SphereAgainstBoxGivesTheGeneralTestsContact) {
  const Layout layout = GetParam();
  Dispatch general;
  Dispatch paired;
  ShapePairs pairs;
  pairs.Register(paired.Dispatcher);

  btBoxShape box(btVector3(1.5f, 0.25f, 0.8f));
  btCompoundShape boxCompound(false);
  boxCompound.addChildShape(btTransform(btQuaternion(0.3f, 0.1f, 0.0f), btVector3(0.2f, -0.1f, 0.3f)), &box);
  btCollisionObject boxObject;
  boxObject.setCollisionShape(layout.InCompound ? static_cast<btCollisionShape*>(&boxCompound) : &box);
  boxObject.setWorldTransform(btTransform(btQuaternion(0.6f, 0.4f, 0.2f), btVector3(0.0f, 0.0f, 0.0f)));

  std::mt19937 random(7);
  std::uniform_real_distribution<float> along(-2.5f, 2.5f);
  std::uniform_real_distribution<float> size(0.1f, 0.9f);
  int touching = 0, inside = 0;
  for (int n = 0; n < 3000; ++n) {
    btSphereShape sphere(size(random));
    btCollisionObject sphereObject;
    sphereObject.setCollisionShape(&sphere);
    sphereObject.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(along(random), along(random), along(random))));

    const btCollisionObject& first = layout.SphereFirst ? sphereObject : boxObject;
    const btCollisionObject& second = layout.SphereFirst ? boxObject : sphereObject;
    const auto expected = Collide(general.Dispatcher, first, second, boxObject);
    bool exact = false;
    const auto got = Collide(paired.Dispatcher, first, second, boxObject, &exact);
    if (!layout.InCompound) {
      ASSERT_TRUE(exact) << "the pair takes the sphere-box test";
    }
    const std::string where = "sphere " + std::to_string(n);
    // Near the edge of the contact distance the two may differ by a hair.
    if (expected.has_value() != got.has_value()) {
      const btScalar edge = expected ? expected->Distance : got->Distance;
      EXPECT_GT(edge, 0.015f) << where;
      continue;
    }
    if (!expected) continue;
    ++touching;
    EXPECT_NEAR(got->Distance, expected->Distance, 2e-3f) << where;
    EXPECT_GT(got->Normal.dot(expected->Normal), 0.999f) << where;
    // With the centre inside the box the general test's point is only as good as
    // its penetration search's tolerance, and it differs between the two orders.
    if (expected->Distance < -sphere.getRadius()) {
      ++inside;
    } else {
      EXPECT_LT((got->OnBox - expected->OnBox).length(), 2e-3f) << where;
    }
  }
  EXPECT_GT(touching, 300);
  EXPECT_GT(inside, 20) << "spheres whose centre is inside the box";
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShapePairsTest,
                         ::testing::Values(Layout{"SphereFirst", true, false}, Layout{"BoxFirst", false, false},
                                           Layout{"SphereFirstInCompound", true, true},
                                           Layout{"BoxFirstInCompound", false, true}),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
}  // namespace Tests
