// Ray casts, sphere sweeps and overlap tests against the colliders of the world.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldState.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

using namespace Detail;

namespace {

// Keeps ray ends finite; no course is this large.
constexpr float LongestQuery = 1.0e5f;

// Tests twice: AcceptsObject sorts out whole Bullet objects cheaply before any shape is tested,
// and Accepts then checks the single collider that was hit.
struct QueryFilter {
  uint32_t Mask = 0;
  bool IgnoreTriggers = false;

  bool AcceptsObject(const void* clientObject) const {
    const auto* object = static_cast<const btCollisionObject*>(clientObject);
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    // A body's tag holds the layers of all its children, so passing here means only that some
    // collider on it may match. Objects without a tag are left out.
    if (tag == nullptr || (tag->LayerBits & Mask) == 0) return false;
    return !(IgnoreTriggers && tag->Collider != nullptr && tag->Trigger);
  }
  bool Accepts(const ColliderEntry* entry) const {
    return entry != nullptr && (entry->LayerBit() & Mask) != 0 && !(IgnoreTriggers && entry->Trigger);
  }
};

// Object and Layer come from the collider's own object, which may be a child of the one holding
// the Rigidbody.
RaycastHit MakeHit(const ColliderEntry& entry, const Vec3& point, const Vec3& normal, float distance) {
  RaycastHit hit;
  hit.Collider = entry.Component;
  hit.Object = &entry.Component->Object();
  hit.Rigidbody = entry.Body != nullptr ? entry.Body->Component : nullptr;
  hit.Layer = hit.Object->Layer();
  hit.Point = point;
  hit.Normal = normal;
  hit.Distance = distance;
  return hit;
}

// One raw hit of a cast. Fraction is the share of the cast's length, from 0 to 1; Point is filled
// in by sweeps, while ray casts work it out from the fraction.
struct Candidate {
  ColliderEntry* Entry = nullptr;
  btScalar Fraction = 1;
  btVector3 Normal{0, 0, 0};
  btVector3 Point{0, 0, 0};
};

// Keeps each collider's nearest candidate, nearest first; ties go to the older collider.
void NearestPerCollider(std::vector<Candidate>& found) {
  // Sorting by serial and then fraction puts each collider's nearest hit first, and that is the
  // one unique keeps. Hits 4 at 0.6, 4 at 0.2 and 7 at 0.1 shrink to 4 at 0.2 and 7 at 0.1, and
  // the last sort puts 7 in front.
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    return a.Entry->Serial != b.Entry->Serial ? a.Entry->Serial < b.Entry->Serial : a.Fraction < b.Fraction;
  });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Candidate& a, const Candidate& b) { return a.Entry == b.Entry; }),
              found.end());
  // Must be stable, so that equal fractions keep the serial order from the first sort.
  std::stable_sort(found.begin(), found.end(),
                   [](const Candidate& a, const Candidate& b) { return a.Fraction < b.Fraction; });
}

// Receives Bullet's ray hits. With All unset it holds the one nearest hit and shortens the ray as
// it goes; with All set it gathers everything, repeats included, for NearestPerCollider to sort
// out.
struct RayCollector : btCollisionWorld::RayResultCallback {
  RayCollector(const WorldState& state, QueryFilter filter, bool all) : State(state), Filter(filter), All(all) {
    // The GJK ray cast puts hits on rounded shapes within a fraction of a millimetre.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Filter.AcceptsObject(proxy->m_clientObject); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet reports the child's number in the triangle field; without shape info,
    // -1 stands for the object as a whole.
    const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* entry = State.Leaf(r.m_collisionObject, child);
    // Returning the old fraction leaves the ray at its length, so a filtered collider doesn't hide
    // what lies behind it.
    if (!Filter.Accepts(entry)) return m_closestHitFraction;
    if (!All && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    Candidate c;
    c.Entry = entry;
    c.Fraction = r.m_hitFraction;
    c.Normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The closest fraction is left alone here, since lowering it would make Bullet drop the hits
    // farther along.
    if (All) {
      Found.push_back(c);
    } else {
      Found.assign(1, c);
      m_closestHitFraction = r.m_hitFraction;
    }
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;
  }
  const WorldState& State;
  QueryFilter Filter;
  bool All;
  std::vector<Candidate> Found;
};

// Gathers the colliders that touch a query object, each of them once. Both the whole-world test
// and the single-pair test below use it.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const WorldState& state, QueryFilter filter, const btCollisionObject& query)
      : State(state), Filter(filter), Query(query) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Filter.AcceptsObject(proxy->m_clientObject); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points with a small gap, and a positive distance means the shapes don't
    // touch yet.
    if (cp.getDistance() > 0) return 0;
    // Bullet may hand over the two objects in either order, so the query's side has to be found
    // first.
    const bool otherIs1 = w0->getCollisionObject() == &Query;
    const btCollisionObjectWrapper* other = otherIs1 ? w1 : w0;
    // The shape that was hit may carry the entry BuildShape stored in it; one without a pointer is
    // looked up through its object and child index.
    auto* entry = static_cast<ColliderEntry*>(other->getCollisionShape()->getUserPointer());
    if (entry == nullptr) entry = State.Leaf(other->getCollisionObject(), otherIs1 ? index1 : index0);
    // One collider can produce many contact points, for example from several triangles of a mesh.
    if (Filter.Accepts(entry) && std::find(Found.begin(), Found.end(), entry) == Found.end()) Found.push_back(entry);
    return 0;
  }
  const WorldState& State;
  QueryFilter Filter;
  const btCollisionObject& Query;
  std::vector<ColliderEntry*> Found;
};

// Gathers a sphere sweep's hits. It returns the unchanged fraction even for an accepted hit, so
// the sweep runs its full length and finds the colliders behind the first.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  SweepCollector(const WorldState& state, QueryFilter filter) : State(state), Filter(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Filter.AcceptsObject(proxy->m_clientObject); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* entry = State.Leaf(r.m_hitCollisionObject, child);
    if (!Filter.Accepts(entry)) return m_closestHitFraction;
    Candidate c;
    c.Entry = entry;
    c.Fraction = r.m_hitFraction;
    c.Normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    c.Point = r.m_hitPointLocal;  // world space, despite the name
    Found.push_back(c);
    return m_closestHitFraction;
  }
  const WorldState& State;
  QueryFilter Filter;
  std::vector<Candidate> Found;
};

// Oldest collider first, whatever order the broadphase met them in.
void SortBySerial(std::vector<ColliderEntry*>& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const ColliderEntry* a, const ColliderEntry* b) { return a->Serial < b->Serial; });
}

std::vector<ColliderEntry*> Overlaps(WorldState& state, const btCollisionShape& shape, const btTransform& pose,
                                     QueryFilter filter) {
  btCollisionObject query;
  // Bullet takes a non-const pointer here; the object is a temporary that is never added to the
  // world and serves only to hold shape and pose.
  query.setCollisionShape(const_cast<btCollisionShape*>(&shape));
  query.setWorldTransform(pose);
  OverlapCollector collector(state, filter, query);
  state.World->contactTest(&query, collector);
  SortBySerial(collector.Found);
  return collector.Found;
}

// How far `p` (in the shape's own frame) is from the shape, when the shape is
// one worked out directly: Bullet's boxes, spheres and capsules are a core (a
// smaller box, a point, a segment) grown by their margin, and its contact test
// counts an overlap when the sphere's centre is within its radius plus that margin
// of the core. Other shapes give nothing.
std::optional<btScalar> DistanceBeyondCore(const btCollisionShape& shape, const btVector3& p, btScalar& margin) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(shape);
      // The half extents of the smaller inner box. Clamping p to it gives the nearest point of the
      // core, and a p inside has distance 0. With half extents 1, margin 0.04 and p = (1.4, 0, 0),
      // the nearest point is at x = 0.96, so the distance is 0.44.
      const btVector3& h = box.getHalfExtentsWithoutMargin();
      const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                        std::clamp(p.z(), -h.z(), h.z()));
      margin = box.getMargin();
      return (p - q).length();
    }
    case SPHERE_SHAPE_PROXYTYPE:
      margin = static_cast<const btSphereShape&>(shape).getRadius();
      return p.length();
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const int axis = capsule.getUpAxis();
      btVector3 q(0, 0, 0);
      // The nearest point on the capsule's middle segment: only the coordinate along the axis can
      // differ from zero.
      q[axis] = std::clamp(p[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
      margin = capsule.getRadius();
      return (p - q).length();
    }
    default:
      return std::nullopt;
  }
}

// A sphere against the world, as Overlaps below would find it, but the boxes,
// spheres and capsules courses are made of are worked out here rather than each
// through a collision algorithm Bullet makes for the pair (the ground probe of
// every rival, every frame). An object with any other shape goes through Bullet's
// own pair test.
std::vector<ColliderEntry*> SphereOverlaps(WorldState& state, const btVector3& center, btScalar radius,
                                           QueryFilter filter) {
  // Takes the objects the broadphase finds in the sphere's bounding box and drops those the filter
  // refuses. Returning true makes the search go on.
  struct Gather : btBroadphaseAabbCallback {
    explicit Gather(const QueryFilter& f) : Filter(f) {}
    bool process(const btBroadphaseProxy* proxy) override {
      if (Filter.AcceptsObject(proxy->m_clientObject))
        Objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return true;
    }
    const QueryFilter& Filter;
    std::vector<btCollisionObject*> Objects;
  } gather(filter);
  const btVector3 reach(radius, radius, radius);
  // This compares bounding boxes only, so an object found here may still miss the sphere and is
  // tested properly below.
  state.Broadphase.aabbTest(center - reach, center + reach, gather);

  std::vector<ColliderEntry*> found;
  btSphereShape sphere(radius);
  // Used only when an object has to go through Bullet's pair test.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.getWorldTransform().setIdentity();
  query.getWorldTransform().setOrigin(center);
  // Brings the centre into the shape's frame and compares the distance. For the box distance 0.44
  // with margin 0.04, a radius of 0.5 touches because 0.44 <= 0.54. No value means that the shape
  // can't be worked out directly.
  auto touches = [&](const btCollisionShape& shape, const btTransform& pose) -> std::optional<bool> {
    btScalar margin = 0;
    const std::optional<btScalar> d = DistanceBeyondCore(shape, pose.invXform(center), margin);
    if (!d) return std::nullopt;
    return *d <= radius + margin;
  };
  for (btCollisionObject* object : gather.Objects) {
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    // A body's compound is looked at part by part; any other object is its one shape.
    const auto* compound = shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr;
    const int parts = compound != nullptr ? compound->getNumChildShapes() : 1;
    bool direct = true;
    std::vector<ColliderEntry*> hits;
    // Stops at the first part of a kind that isn't worked out directly, since the whole object
    // then goes to Bullet.
    for (int i = 0; i < parts && direct; ++i) {
      const std::optional<bool> hit = compound != nullptr
                                          ? touches(*compound->getChildShape(i), pose * compound->getChildTransform(i))
                                          : touches(*shape, pose);
      direct = hit.has_value();
      // The child index picks the collider inside a body; -1 is passed for an object with a single
      // shape.
      if (hit.value_or(false)) hits.push_back(state.Leaf(object, compound != nullptr ? i : -1));
    }
    if (!direct) {
      OverlapCollector collector(state, filter, query);
      state.World->contactPairTest(&query, object, collector);
      // Replaces the hits gathered so far instead of adding to them, because Bullet has just
      // tested all the object's parts again.
      hits = std::move(collector.Found);
    }
    for (ColliderEntry* entry : hits) {
      // The gathering step checked whole objects only, so a body's collider on an unwanted layer,
      // or an unwanted trigger, is dropped here.
      if (filter.Accepts(entry) && std::find(found.begin(), found.end(), entry) == found.end()) found.push_back(entry);
    }
  }
  SortBySerial(found);
  return found;
}

std::vector<Collider*> Components(const std::vector<ColliderEntry*>& entries) {
  std::vector<Collider*> out;
  out.reserve(entries.size());
  for (const ColliderEntry* e : entries) out.push_back(e->Component);
  return out;
}

}  // namespace

// Finds the nearest collider along the ray. The direction may have any length, but one close to
// zero gives no hit.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::optional<uint32_t> layerMask, QueryTriggers triggers) {
  const float length = Math::Magnitude(direction);
  const float distance = std::min(maxDistance, LongestQuery);
  // Written as a negation so that a NaN distance is refused along with zero and negative ones. An
  // infinite distance was already cut to LongestQuery.
  if (length <= Math::Epsilon || !(distance > 0.0f)) return std::nullopt;
  // Brings shapes and bodies marked dirty up to date first, so that the query sees changes made
  // since the last step.
  _state->Flush();
  const Vec3 dir = direction / length;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * distance);
  // Without a mask the default raycast layers apply; the closing false asks for the nearest hit
  // only.
  RayCollector collector(
      *_state, {layerMask.value_or(_state->Layers.DefaultRaycastLayers()), triggers == QueryTriggers::Ignore}, false);
  _state->World->rayTest(from, to, collector);
  if (collector.Found.empty()) return std::nullopt;
  const Candidate& c = collector.Found.front();
  // The fraction is of the cut distance: 0.25 of a 20 unit ray is a hit 5 units from the origin.
  return MakeHit(*c.Entry, origin + dir * (distance * c.Fraction), Math::Normalize(ToVec(c.Normal)),
                 distance * c.Fraction);
}

// Like Raycast, but returns one hit per collider, nearest first.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::optional<uint32_t> layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  const float length = Math::Magnitude(direction);
  const float distance = std::min(maxDistance, LongestQuery);
  if (length <= Math::Epsilon || !(distance > 0.0f)) return hits;
  _state->Flush();
  const Vec3 dir = direction / length;
  RayCollector collector(
      *_state, {layerMask.value_or(_state->Layers.DefaultRaycastLayers()), triggers == QueryTriggers::Ignore}, true);
  _state->World->rayTest(ToBt(origin), ToBt(origin + dir * distance), collector);
  // A ray can cross several triangles of one mesh, which gives that collider several candidates.
  NearestPerCollider(collector.Found);
  for (const Candidate& c : collector.Found) {
    hits.push_back(MakeHit(*c.Entry, origin + dir * (distance * c.Fraction), Math::Normalize(ToVec(c.Normal)),
                           distance * c.Fraction));
  }
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::optional<uint32_t> layerMask,
                                                   QueryTriggers triggers) {
  // Refuses zero, negative and NaN radii before any work is done.
  if (!(radius > 0.0f)) return {};
  _state->Flush();
  return Components(
      SphereOverlaps(*_state, ToBt(center), radius,
                     {layerMask.value_or(_state->Layers.DefaultRaycastLayers()), triggers == QueryTriggers::Ignore}));
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                                std::optional<uint32_t> layerMask, QueryTriggers triggers) {
  const Vec3 half = glm::abs(halfExtents);
  // Negative extents count by their size, but a box flat along one axis finds nothing.
  if (!(std::min({half.x, half.y, half.z}) > 0.0f)) return {};
  _state->Flush();
  btBoxShape box(ToBt(half));
  // The same margin rule BuildShape uses for box colliders, so a thin query box isn't mostly
  // margin.
  box.setMargin(std::min(btScalar(0.04), btScalar(0.2f * std::min({half.x, half.y, half.z}))));
  // The rotation is normalized because Bullet expects a unit quaternion.
  return Components(
      Overlaps(*_state, box, ToBt(center, Math::Normalize(rotation)),
               {layerMask.value_or(_state->Layers.DefaultRaycastLayers()), triggers == QueryTriggers::Ignore}));
}

// Returns what the sphere touches at its start, then what it meets on the way, nearest first and
// one hit per collider.
std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, std::optional<uint32_t> layerMask,
                                                    QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  if (!(radius > 0.0f)) return hits;
  _state->Flush();
  const QueryFilter filter{layerMask.value_or(_state->Layers.DefaultRaycastLayers()),
                           triggers == QueryTriggers::Ignore};
  btSphereShape sphere(radius);
  btTransform from;
  from.setIdentity();
  from.setOrigin(ToBt(origin));
  const float length = Math::Magnitude(direction);
  // A direction of no length is allowed here: dir becomes zero and only the starting overlaps are
  // returned.
  const Vec3 dir = length > Math::Epsilon ? direction / length : Vec3(0.0f);
  const std::vector<ColliderEntry*> initial = SphereOverlaps(*_state, from.getOrigin(), radius, filter);
  // A starting overlap has no real point of impact, so it gets the origin, distance 0 and a normal
  // facing back along the sweep.
  for (const ColliderEntry* e : initial) hits.push_back(MakeHit(*e, origin, -dir, 0.0f));

  const float distance = std::min(maxDistance, LongestQuery);
  if (length <= Math::Epsilon || !(distance > 0.0f)) return hits;
  btTransform to = from;
  to.setOrigin(ToBt(origin + dir * distance));
  SweepCollector collector(*_state, filter);
  _state->World->convexSweepTest(&sphere, from, to, collector);
  auto& found = collector.Found;
  // The sweep can report colliders the sphere already touched at the start; they are in hits with
  // distance 0 and must not appear twice.
  found.erase(std::remove_if(found.begin(), found.end(),
                             [&](const Candidate& c) {
                               return std::find(initial.begin(), initial.end(), c.Entry) != initial.end();
                             }),
              found.end());
  NearestPerCollider(found);
  for (const Candidate& c : found) {
    // The point is where the surfaces meet, while Distance is how far the sphere's centre has
    // travelled: fraction 0.5 of a 10 unit sweep gives 5.
    hits.push_back(MakeHit(*c.Entry, ToVec(c.Point), Math::Normalize(ToVec(c.Normal)), distance * c.Fraction));
  }
  return hits;
}

}  // namespace Engine
