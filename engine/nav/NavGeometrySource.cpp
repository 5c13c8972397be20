/*
 * Turns a level's colliders into world-space triangles for a bake, by two routes. One reads live
 * scene objects; the other walks parsed content from the root down, working out each object's
 * placement as it goes. Both leave out triggers, disabled colliders and whatever belongs to a body
 * or an agent, and both end in AddCollider, which writes the shape out as ground or obstacle by
 * its layer. The rules stand once per route, so a change to one has to be repeated in the other
 * for the same level to bake alike.
 */
#include "engine/nav/NavGeometrySource.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeindex>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/ContentTree.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

// Where a collider's object is in the world.
struct Placement {
  Mat4 ToWorld{1.0f};
  Quat Rotation = Math::Identity;
  Vec3 Scale{1.0f};
};

void AddCollider(NavInputGeometry& out, const Collider& collider, const Placement& at, bool walkable,
                 const std::string& owner) {
  const ColliderGeometry g = collider.Geometry();
  // A mirrored object has a negative scale, which must not turn a radius or height negative.
  const Vec3 scale = glm::abs(at.Scale);
  const Vec3 center = Vec3(at.ToWorld * Vec4(collider.Center(), 1.0f));
  switch (g.Shape) {
    case ColliderGeometry::Kind::Box:
      out.AddBox(at.ToWorld, collider.Center(), g.Size, walkable);
      break;
    case ColliderGeometry::Kind::Sphere:
      // A sphere stays round, so the largest scale wins: radius 0.5 at scale (1, 3, 2) becomes
      // 1.5.
      out.AddSphere(center, g.Radius * std::max({scale.x, scale.y, scale.z}), walkable);
      break;
    case ColliderGeometry::Kind::Capsule: {
      const int axis = std::clamp(g.Axis, 0, 2);
      Vec3 local(0.0f);
      local[axis] = 1.0f;
      // The radius follows the two axes across the capsule; for axis 1 these are 2 and 0. The
      // height never drops below two radii: height 2 at scale 0.5 is 1, but with a radius of 1.5
      // it is raised to 3.
      const float radius = g.Radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float height = std::max(g.Height * scale[axis], 2.0f * radius);
      out.AddCapsule(center, at.Rotation * local, radius, height, walkable);
      break;
    }
    case ColliderGeometry::Kind::Mesh:
      if (g.Vertices != nullptr && g.Triangles != nullptr) {
        if (const size_t skipped = out.AddTriangles(*g.Vertices, *g.Triangles, at.ToWorld, walkable)) {
          Log::Warning("NavMesh: the mesh collider of '" + owner + "' has " + std::to_string(skipped) +
                       " triangles with vertex indices out of range; they are left out");
        }
      }
      break;
  }
}

bool Walkable(int layer) { return layer == PhysicsLayers::Default; }

// Content path: the collider types whose fields are read, and the body type.
bool IsColliderType(const std::type_index& t) {
  // The match is on the exact type, so a class derived from one of these is not read.
  return t == typeid(BoxCollider) || t == typeid(SphereCollider) || t == typeid(CapsuleCollider) ||
         t == typeid(MeshCollider);
}

// A body, or an agent (whose colliders walk with it and are never level).
bool Moves(const ContentObject& object) {
  return std::any_of(object.Components.begin(), object.Components.end(), [](const ContentComponent& c) {
    return c.Type != nullptr && (c.Type->Type == typeid(Rigidbody) || c.Type->Type == typeid(NavMeshAgent));
  });
}

// An inactive object drops its whole subtree, and underBody is handed down so that everything
// below a body or agent is left out as well.
void Collect(NavInputGeometry& out, const ContentObject& object, const Placement& parent, bool underBody) {
  if (!object.Active) return;
  const Mat4 local = glm::translate(Mat4(1.0f), object.Position) * glm::mat4_cast(object.Rotation) *
                     glm::scale(Mat4(1.0f), object.Scale);
  // Rotation and scale travel beside the matrix because spheres and capsules need them separately.
  const Placement at{parent.ToWorld * local, parent.Rotation * object.Rotation, parent.Scale * object.Scale};
  const bool body = underBody || Moves(object);
  if (!body) {
    for (const ContentComponent& c : object.Components) {
      if (!c.Enabled || c.Type == nullptr || !IsColliderType(c.Type->Type)) continue;
      // A detached copy with the content's values, never put in a scene: only its
      // shape is read.
      std::unique_ptr<SceneComponent> copy = c.Type->Create();
      for (const ContentField& f : c.Fields) {
        // Fields that hold references are skipped and keep the fresh copy's defaults.
        if (f.Info != nullptr && !f.Info->HoldsReferences()) f.Info->Set(*copy, f.Value);
      }
      const auto* collider = dynamic_cast<const Collider*>(copy.get());
      if (collider != nullptr && !collider->IsTrigger())
        AddCollider(out, *collider, at, Walkable(object.Layer), object.Name);
    }
  }
  for (const ContentObject& child : object.Children) Collect(out, child, at, body);
}

}  // namespace

NavInputGeometry CollectNavGeometry(const SceneObject& root) {
  NavInputGeometry out;
  for (const Collider* collider : root.GetComponentsInChildren<Collider>()) {
    if (!collider->Enabled() || collider->IsTrigger()) continue;
    const SceneObject& object = collider->Object();
    // These two tests are the live counterpart of Moves and underBody.
    if (object.GetComponentInParent<Rigidbody>(true) != nullptr) continue;
    if (object.GetComponentInParent<NavMeshAgent>(true) != nullptr) continue;
    const Transform& t = object.GetTransform();
    AddCollider(out, *collider, Placement{t.LocalToWorld(), t.Rotation(), t.LossyScale()}, Walkable(object.Layer()),
                object.Name());
  }
  return out;
}

NavInputGeometry CollectNavGeometry(const ContentObject& root) {
  NavInputGeometry out;
  Collect(out, root, Placement{}, false);
  return out;
}

NavInputGeometry CollectNavGeometry(const ContentTree& tree) {
  NavInputGeometry out;
  // Each root starts from an identity placement, so its own position, rotation and scale are its
  // world ones.
  for (const ContentObject& root : tree.Roots) Collect(out, root, Placement{}, false);
  return out;
}

}  // namespace Engine
