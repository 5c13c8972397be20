// Which collider pairs began or stopped touching in a step, the events that
// makes for both sides, and their delivery to the scene's components.
#include <algorithm>

#include "engine/physics/WorldState.h"
#include "engine/scene/SceneObject.h"

namespace Engine::Detail {

// Turns Bullet's manifolds into a sorted list of touching pairs and compares it with Touching, the
// list from the previous call. New pairs queue enter events for both sides; pairs that are gone
// queue exits, for triggers only. DeliverEvents sends them later.
void WorldState::CollectContacts() {
  struct Found {
    TouchingPair Pair;
    const btPersistentManifold* Manifold = nullptr;
    bool AIsBody0 = true;
  };
  std::vector<Found> found;
  const int count = Dispatcher.getNumManifolds();
  found.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = Dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    btScalar nearest = m->getContactPoint(0).getDistance();
    for (int p = 1; p < points; ++p) nearest = std::min(nearest, m->getContactPoint(p).getDistance());
    // Bullet keeps a manifold while shapes are merely near, so having points isn't enough: the
    // closest one must be under ContactOffset.
    if (nearest >= ContactOffset) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderEntry* a = Leaf(m->getBody0(), first.m_index0);
    ColliderEntry* b = Leaf(m->getBody1(), first.m_index1);
    if (a == nullptr || b == nullptr || a == b) continue;
    Found f;
    f.Manifold = m;
    // The lower serial always becomes A, so a pair compares equal whichever way round Bullet holds
    // it. Body 0 with serial 9 and body 1 with serial 4 give the pair 4, 9 and AIsBody0 false.
    f.AIsBody0 = a->Serial < b->Serial;
    if (!f.AIsBody0) std::swap(a, b);
    f.Pair = {a->Serial, b->Serial, a->Trigger || b->Trigger};
    found.push_back(f);
  }
  // Sorting puts repeats of a pair side by side for unique and gives the order the merge below
  // relies on. One manifold per pair survives, and a collision event takes its contacts from that
  // one.
  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.Pair < y.Pair; });
  found.erase(std::unique(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.Pair == y.Pair; }),
              found.end());

  std::vector<TouchingPair> now;
  now.reserve(found.size());
  auto prev = Touching.begin();
  // Looks the colliders up by serial, since the old list holds no pointers that could outlive
  // them.
  auto ended = [&](const TouchingPair& gone) {
    if (!gone.Trigger) return;
    auto ia = BySerial.find(gone.A);
    auto ib = BySerial.find(gone.B);
    // Colliders that left the world meanwhile get no exit.
    if (ia == BySerial.end() || ib == BySerial.end()) return;
    QueueTrigger(PendingEvent::Kind::TriggerExit, *ia->second, *ib->second);
    QueueTrigger(PendingEvent::Kind::TriggerExit, *ib->second, *ia->second);
  };
  // Walks both sorted lists together. With 1-2 and 1-5 in Touching and 1-5 and 3-4 found, 1-2 has
  // ended, 1-5 goes on without an event, and 3-4 began.
  for (const Found& f : found) {
    while (prev != Touching.end() && *prev < f.Pair) ended(*prev++);
    const bool began = prev == Touching.end() || !(*prev == f.Pair);
    if (!began) ++prev;
    now.push_back(f.Pair);
    if (!began) continue;
    const ColliderEntry& a = *BySerial.at(f.Pair.A);
    const ColliderEntry& b = *BySerial.at(f.Pair.B);
    if (f.Pair.Trigger) {
      QueueTrigger(PendingEvent::Kind::TriggerEnter, a, b);
      QueueTrigger(PendingEvent::Kind::TriggerEnter, b, a);
    } else {
      QueueCollision(a, b, *f.Manifold, f.AIsBody0);
      // The flag is flipped for the second side, so that each side gets the normal from its own
      // point of view.
      QueueCollision(b, a, *f.Manifold, !f.AIsBody0);
    }
  }
  while (prev != Touching.end()) ended(*prev++);
  // Replaced last, because prev walks the old list until here.
  Touching = std::move(now);
}

// Queues one side's event; the caller calls it twice with the roles swapped.
void WorldState::QueueTrigger(PendingEvent::Kind kind, const ColliderEntry& self, const ColliderEntry& other) {
  PendingEvent e;
  e.Type = kind;
  e.Self = self.Component;
  e.SelfObject = &self.Component->Object();
  // The body's object is noted only if it differs from the collider's own, or the same components
  // would be called twice.
  if (self.Body != nullptr && &self.Body->Component->Object() != &self.Component->Object()) {
    e.BodyObject = &self.Body->Component->Object();
  }
  e.Other = other.Component;
  Events.push_back(std::move(e));
}

// Copies the contact data into the event now, because Bullet reuses its manifolds before or after
// delivery as it likes.
void WorldState::QueueCollision(const ColliderEntry& self, const ColliderEntry& other,
                                const btPersistentManifold& manifold, bool selfIsBody0) {
  PendingEvent e;
  e.Type = PendingEvent::Kind::Collision;
  e.Self = self.Component;
  e.SelfObject = &self.Component->Object();
  if (self.Body != nullptr && &self.Body->Component->Object() != &self.Component->Object()) {
    e.BodyObject = &self.Body->Component->Object();
  }
  e.Other = other.Component;
  Collision& r = e.Record;
  r.Collider = other.Component;
  r.Rigidbody = other.Body != nullptr ? other.Body->Component : nullptr;
  // The object reported is the one carrying the other side's body, if there is one, while Layer
  // comes from the collider's own object.
  r.Object = other.Body != nullptr ? &other.Body->Component->Object() : &other.Component->Object();
  r.Layer = other.Component->Object().Layer();
  for (int p = 0; p < manifold.getNumContacts(); ++p) {
    const btManifoldPoint& point = manifold.getContactPoint(p);
    // A touching manifold can still hold points that are too far apart, and those are left out.
    if (point.getDistance() >= ContactOffset) continue;
    ContactPoint cp;
    // Halfway between the two surfaces, which differ when the shapes overlap or have a small gap.
    cp.Point = ToVec((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
    // Bullet's normal points from body 1 to body 0.
    cp.Normal = ToVec(selfIsBody0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
    cp.Separation = point.getDistance();
    r.Contacts.push_back(cp);
  }
  // The velocities from before the step, because the solver has already changed the current ones.
  // Falling at (0, -5, 0) onto something without a body gives a relative velocity of (0, 5, 0).
  const Vec3 mine = self.Body != nullptr ? self.Body->VelocityBeforeStep : Vec3(0.0f);
  const Vec3 theirs = other.Body != nullptr ? other.Body->VelocityBeforeStep : Vec3(0.0f);
  r.RelativeVelocity = theirs - mine;
  Events.push_back(std::move(e));
}

// Sends the queued events in order and checks both colliders again before each one.
void WorldState::DeliverEvents() {
  // The queue is moved out first, so events queued by a callback wait for the next delivery
  // instead of growing the list being walked.
  std::vector<PendingEvent> events = std::move(Events);
  Events.clear();
  for (const PendingEvent& e : events) {
    // A callback before this one may have taken either collider out of the world.
    const Collider* self = e.Self.Get();
    const Collider* other = e.Other.Get();
    if (self == nullptr || !self->IsSimulated() || other == nullptr || !other->IsSimulated()) continue;
    auto deliver = [&](const ObjectHandle& target, auto&& call) {
      // The handle gives null for an object that is gone, or for a body object that was not set.
      if (SceneObject* o = target.Get()) o->SendToComponents(call);
    };
    switch (e.Type) {
      case PendingEvent::Kind::Collision: {
        auto call = [&](SceneComponent& c) { c.OnCollisionEnter(e.Record); };
        deliver(e.SelfObject, call);
        deliver(e.BodyObject, call);
        break;
      }
      case PendingEvent::Kind::TriggerEnter:
      case PendingEvent::Kind::TriggerExit: {
        const bool enter = e.Type == PendingEvent::Kind::TriggerEnter;
        auto call = [&](SceneComponent& c) {
          // Looked up per call: an earlier callback may have destroyed it.
          if (Collider* entering = e.Other.Get()) enter ? c.OnTriggerEnter(*entering) : c.OnTriggerExit(*entering);
        };
        deliver(e.SelfObject, call);
        deliver(e.BodyObject, call);
        break;
      }
    }
  }
}

}  // namespace Engine::Detail
