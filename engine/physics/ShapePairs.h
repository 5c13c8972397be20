// Shape pairs that get a narrow phase of their own. Bullet's default
// configuration sends a sphere against a box through its general convex test
// (GJK), a few thousand instructions a pair, though it ships an exact test for
// the pair; every runner's foot trigger against the ground and the planks under
// it, and every ball against them, is such a pair on every step.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

namespace Engine::Detail {

class ShapePairs {
 public:
  ShapePairs() { _boxSphere.m_swapped = true; }
  ShapePairs(const ShapePairs&) = delete;
  ShapePairs& operator=(const ShapePairs&) = delete;

  // The dispatcher keeps pointers into this object: it must outlive them.
  void Register(btCollisionDispatcher& dispatcher) {
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &_sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &_boxSphere);
  }

 private:
  btSphereBoxCollisionAlgorithm::CreateFunc _sphereBox;
  btSphereBoxCollisionAlgorithm::CreateFunc _boxSphere;
};

}  // namespace Engine::Detail
