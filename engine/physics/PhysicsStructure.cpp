// Bodies and colliders joining and leaving the Bullet world, and the lazy
// bookkeeping of what must be rebuilt.
#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/physics/WorldState.h"
#include "engine/scene/Scene.h"

namespace Engine::Detail {

namespace {

// Takes the mean, where Bullet by default multiplies: 0.2 against 0.6 gives 0.4 here, not 0.12.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Children of one compound on layers that do not collide make no contact.
bool ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
  // The user pointer of a child shape is read as its ColliderEntry, so whatever is stored there
  // must be one or null. A null on either side lets the pair through.
  const auto* ea = static_cast<const ColliderEntry*>(a->getUserPointer());
  const auto* eb = static_cast<const ColliderEntry*>(b->getUserPointer());
  if (ea == nullptr || eb == nullptr) return true;
  // Only the first collider's mask is consulted, so the answer is independent of the order of the
  // pair only while the layer masks are symmetric.
  return (ea->CollidesWith & eb->LayerBit()) != 0;
}

// Removes in constant time by moving the last entry into the gap: taking index 1 out of four puts
// the entry from index 3 there and sets its Index to 1. List order is therefore not join order.
// The entry is destroyed here, so callers must unhook every pointer to it first and not touch it
// afterwards.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& entry) {
  const size_t index = entry.Index;
  RM_ASSERT(index < list.size() && list[index].get() == &entry, "physics entry list out of step");
  if (index + 1 != list.size()) {
    std::swap(list[index], list.back());
    list[index]->Index = index;
  }
  list.pop_back();
}

}  // namespace

// Decides whether two overlapping bounds become a pair at all; a refused pair never reaches
// contact generation. Objects without a tag on either side are let through.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  const auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
  const auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
  if (t0 == nullptr || t1 == nullptr) return true;
  // Objects tagged with the same body would otherwise collide with each other while moving
  // together.
  if (t0->Body != nullptr && t0->Body == t1->Body) return false;
  if ((t0->LayerBits & t1->CollidesWith) == 0) return false;
  // Without a dynamic side there is nothing to push, so the pair matters only for triggers, and
  // then one side must be able to move: a kinematic trigger against a static wall passes, a static
  // trigger against that wall does not.
  if (t0->Kind != Motion::Dynamic && t1->Kind != Motion::Dynamic) {
    if (!t0->Trigger && !t1->Trigger) return false;
    if (t0->Kind == Motion::Static && t1->Kind == Motion::Static) return false;
  }
  return true;
}

WorldState::WorldState(PhysicsWorld& owner, Scene& scene, PhysicsLayers layers)
    : Owner(owner), TheScene(scene), Layers(std::move(layers)), Dispatcher(&Config) {
  Pairs.Register(Dispatcher);
  World = std::make_unique<btDiscreteDynamicsWorld>(&Dispatcher, &Broadphase, &Solver, &Config);
  World->setGravity(ToBt(Gravity));
  World->getPairCache()->setOverlapFilterCallback(&Filter);
  // Sleeping bodies and statics keep their bounds; what we move ourselves we update.
  World->setForceUpdateAllAabbs(false);
  // These hooks and the sleeping time below are Bullet globals, shared by every world in the
  // process; constructing another WorldState sets them to the same values again.
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  gCompoundChildShapePairCallback = &ChildPairCollides;
  gCompoundCompoundChildShapePairCallback = &ChildPairCollides;
  // A body slower than Bullet's sleeping speeds falls asleep after this long at
  // rest (Bullet's own two seconds keep a field of scattered planks awake, and
  // solved, long after it has settled).
  gDeactivationTime = RestBeforeSleep;
}

// Hands the velocities back to the components, takes the objects out of the Bullet world and only
// then frees the entries that own them. Clearing _entry and _world leaves no component pointing at
// a freed entry and lets it join another world, since Add asserts a null _entry.
WorldState::~WorldState() {
  for (auto& b : Bodies) {
    Rigidbody& rb = *b->Component;
    if (b->Body != nullptr) {
      rb._velocity = ToVec(b->Body->getLinearVelocity());
      rb._angularVelocity = ToVec(b->Body->getAngularVelocity());
      if (b->InWorld) World->removeRigidBody(b->Body.get());
    }
    rb._entry = nullptr;
    rb._world = nullptr;
  }
  for (auto& c : Colliders) {
    if (c->OwnInWorld) World->removeCollisionObject(c->Own.get());
    c->Component->_entry = nullptr;
    c->Component->_world = nullptr;
  }
  Bodies.clear();
  Colliders.clear();
}

// Only does the bookkeeping; the Bullet body is made when Flush reaches BuildBody. Entries live on
// the heap, so the raw pointers kept in the tag and the component survive growth of the list.
void WorldState::Add(Rigidbody& body) {
  RM_ASSERT(body._entry == nullptr, "a rigid body joins a world once");
  auto entry = std::make_unique<BodyEntry>();
  entry->Component = &body;
  entry->Index = Bodies.size();
  entry->Tag.Body = entry.get();
  body._entry = entry.get();
  body._world = &Owner;
  Bodies.push_back(std::move(entry));
  // The colliders below it may have belonged to a body further up, or been static.
  for (Collider* c : body.Object().GetComponentsInChildren<Collider>()) {
    // Colliders that have no entry in this world are passed over, which is the case for all of
    // them while PhysicsWorld's constructor adds the bodies.
    if (c->_entry != nullptr && c->_world == &Owner) {
      c->_entry->OwnerDirty = true;
      MarkDirty(*c->_entry);
    }
  }
  StructureDirty = true;
}

void WorldState::Remove(Rigidbody& body) {
  BodyEntry* entry = body._entry;
  if (entry == nullptr) return;
  // Must come first: it takes the Bullet body out of the world, which has to happen before
  // SwapRemove frees it.
  MarkDirty(*entry);
  if (entry->Body != nullptr) {
    body._velocity = ToVec(entry->Body->getLinearVelocity());
    body._angularVelocity = ToVec(entry->Body->getAngularVelocity());
  }
  for (ColliderEntry* c : entry->Colliders) {
    // Cleared so that nothing keeps a pointer to the dying entry. OwnerDirty makes the next Flush
    // search again, and a collider may then land in a body further up or in none.
    c->Body = nullptr;
    c->ChildIndex = -1;
    c->OwnerDirty = true;
    MarkDirty(*c);
  }
  body._entry = nullptr;
  body._world = nullptr;
  SwapRemove(Bodies, *entry);
  StructureDirty = true;
}

void WorldState::Add(Collider& collider) {
  RM_ASSERT(collider._entry == nullptr, "a collider joins a world once");
  auto entry = std::make_unique<ColliderEntry>();
  entry->Component = &collider;
  entry->Serial = NextSerial++;
  entry->Index = Colliders.size();
  entry->Tag.Collider = entry.get();
  // Bullet's default btTransform constructor leaves its values uninitialised.
  entry->Relative.setIdentity();
  collider._entry = entry.get();
  collider._world = &Owner;
  BySerial.emplace(entry->Serial, entry.get());
  Colliders.push_back(std::move(entry));
  StructureDirty = true;
}

void WorldState::Remove(Collider& collider) {
  ColliderEntry* entry = collider._entry;
  if (entry == nullptr) return;
  // Done while the entry is still linked to its body, so that a compound holding this collider's
  // shape is dropped before the shape is freed.
  MarkDirty(*entry);
  // The erase depends on an invariant kept here and in Flush: a collider with a Body is in that
  // body's list.
  if (BodyEntry* body = entry->Body) {
    auto& list = body->Colliders;
    list.erase(std::find(list.begin(), list.end(), entry));
  }
  BySerial.erase(entry->Serial);
  collider._entry = nullptr;
  collider._world = nullptr;
  SwapRemove(Colliders, *entry);
  StructureDirty = true;
}

// ShapeDirty is what makes Flush build the shape anew; MarkDirty alone only refreshes layer, mask
// and trigger state.
void WorldState::ColliderChanged(ColliderEntry& entry) {
  entry.ShapeDirty = true;
  MarkDirty(entry);
}

void WorldState::KinematicChanged(BodyEntry& entry) { MarkDirty(entry); }

// Removal is immediate, rebuilding waits for Flush; until then the collider is missing from the
// world.
void WorldState::MarkDirty(ColliderEntry& entry) {
  entry.Dirty = true;
  StructureDirty = true;
  if (entry.OwnInWorld) {
    // Waking comes before removal, because removing the object also discards the manifolds that
    // WakeTouching searches.
    WakeTouching(entry.Own.get());
    World->removeCollisionObject(entry.Own.get());
    entry.OwnInWorld = false;
  }
  // The body is affected if the collider is in its compound now (ChildIndex of 0 or more) or
  // belongs there after the rebuild. A follower with its own object leaves the body alone.
  if (entry.Body != nullptr && (entry.ChildIndex >= 0 || !entry.NeedsOwnObject())) MarkDirty(*entry.Body);
}

void WorldState::MarkDirty(BodyEntry& entry) {
  entry.Dirty = true;
  StructureDirty = true;
  if (entry.InWorld) {
    WakeTouching(entry.Body.get());
    World->removeRigidBody(entry.Body.get());
    entry.InWorld = false;
  }
  // Its compound may hold shapes that are about to go.
  if (entry.Body != nullptr) entry.Body->setCollisionShape(&NoShape);
  entry.Compound.reset();
  // The indices pointed into the compound just released.
  for (ColliderEntry* c : entry.Colliders) c->ChildIndex = -1;
}

// Walks all manifolds on each call, so its cost grows with the number of pairs. A manifold can
// exist without contact points, so close neighbours may be woken too.
void WorldState::WakeTouching(const btCollisionObject* object) {
  const int count = Dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = Dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = nullptr;
    if (m->getBody0() == object) other = m->getBody1();
    if (m->getBody1() == object) other = m->getBody0();
    // Only bodies sleep for good; a static woken up would stay awake.
    if (other != nullptr && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

// Finds the nearest body at or above the collider's object. The chain receives each transform
// visited, including the owner's, or up to the root when there is none: a collider on a wheel
// below a car with a body gives wheel, car. ChainIntact compares it later to notice reparenting.
BodyEntry* WorldState::FindOwner(const Collider& collider, std::vector<const Transform*>* chain) const {
  if (chain != nullptr) chain->clear();
  for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent()) {
    if (chain != nullptr) chain->push_back(t);
    const Rigidbody* rb = t->Object().GetComponent<Rigidbody>();
    // A Rigidbody that has left, or is in another world, does not stop the search.
    if (rb != nullptr && rb->_world == &Owner && rb->_entry != nullptr) return rb->_entry;
  }
  return nullptr;
}

btTransform WorldState::ColliderPose(const ColliderEntry& entry) const {
  const Transform& t = entry.Component->GetTransform();
  return ToBt(t.TransformPoint(entry.Component->Center()), t.Rotation());
}

// Turns what a Bullet query or contact reports into a collider: by tag for an object of its own,
// by the shape's user pointer for a body with a single shape, by child index for a compound.
ColliderEntry* WorldState::Leaf(const btCollisionObject* object, int childIndex) const {
  const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
  if (tag == nullptr) return nullptr;
  if (tag->Collider != nullptr) return tag->Collider;
  const btCollisionShape* shape = object->getCollisionShape();
  if (tag->Body == nullptr || shape == nullptr) return nullptr;
  if (!shape->isCompound()) return static_cast<ColliderEntry*>(shape->getUserPointer());
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  const int children = compound->getNumChildShapes();
  if (childIndex < 0 || childIndex >= children) {
    // An index out of range is still unambiguous with one child: -1 yields child 0 there, but null
    // in a compound of three.
    if (children != 1) return nullptr;
    childIndex = 0;
  }
  return static_cast<ColliderEntry*>(compound->getChildShape(childIndex)->getUserPointer());
}

// Rebuilds in an order where each stage uses the one before: owners, then collider settings and
// shapes, then bodies, then separate objects. Does nothing when no change is pending.
void WorldState::Flush() {
  if (!StructureDirty) return;
  StructureDirty = false;

  // Which body each collider belongs to.
  for (auto& c : Colliders) {
    if (!c->OwnerDirty) continue;
    c->OwnerDirty = false;
    // Refreshes the chain even when the owner turns out unchanged, so ChainIntact holds again.
    BodyEntry* owner = FindOwner(*c->Component, &c->Chain);
    if (owner == c->Body) continue;
    if (c->Body != nullptr) {
      auto& list = c->Body->Colliders;
      list.erase(std::find(list.begin(), list.end(), c.get()));
      MarkDirty(*c->Body);
    }
    c->Body = owner;
    c->ChildIndex = -1;
    if (owner != nullptr) {
      owner->Colliders.push_back(c.get());
      MarkDirty(*owner);
    }
  }
  for (auto& c : Colliders) {
    if (!c->Dirty) continue;
    const SceneObject& object = c->Component->Object();
    c->Layer = object.Layer();
    c->CollidesWith = Layers.CollisionMask(c->Layer);
    c->Trigger = c->Component->IsTrigger();
    if (c->ShapeDirty) BuildShape(*c);
    // Asked after Trigger and the shape are refreshed, so the body is rebuilt from current values.
    if (c->Body != nullptr && !c->NeedsOwnObject()) MarkDirty(*c->Body);
  }
  for (auto& b : Bodies) {
    if (b->Dirty) BuildBody(*b);
  }
  for (auto& c : Colliders) {
    if (!c->Dirty) continue;
    c->Dirty = false;
    if (c->NeedsOwnObject() && c->Shape != nullptr) {
      BuildOwnObject(*c);
    } else if (!c->NeedsOwnObject()) {
      c->Own.reset();
    }
  }
  // Building may have marked more (a body's followers); they are clean now too.
  StructureDirty = false;
}

}  // namespace Engine::Detail
