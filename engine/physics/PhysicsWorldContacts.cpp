// Contacts and trigger overlaps found after a step, and their enter/stay/exit callbacks.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"
#include "engine/core/World.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerTestBatch.h"

namespace quench {

using namespace bullet_bridge;

namespace {

bool isStaticCollider(const Collider& c) {
  return !c.attachedRigidbody() && !c.isCharacter();
}

bool isDynamicCollider(const Collider& c) {
  const Rigidbody* b = c.attachedRigidbody();
  return b && !b->isKinematic;
}

Vector3 velocityOf(const Collider& c, const Vector3& bodyVelocity) {
  if (c.attachedRigidbody()) return bodyVelocity;
  if (c.isCharacter()) return static_cast<const CharacterController&>(c).velocity();
  return {};
}

// The object that hears about a collider's contacts besides its own: its body's, when different.
GameObject* bodyObjectOf(const Collider& c) {
  Rigidbody* b = c.attachedRigidbody();
  return b && &b->gameObject() != &c.gameObject() ? &b->gameObject() : nullptr;
}

// Calls `call` on every behaviour of `go` that defines `bit`, skipping objects that are inactive
// or being destroyed. Behaviours are gathered first: a callback may add or remove components.
// An object has few listeners, so they are gathered on the stack (this runs for every contact,
// each step).
template <class Fn>
void notify(GameObject* go, CallbackBit bit, Fn call) {
  if (!go || !go->activeInHierarchy() || go->isBeingDestroyed()) return;
  constexpr size_t kOnStack = 8;
  Ref<Behaviour> first[kOnStack];
  std::vector<Ref<Behaviour>> rest;
  size_t n = 0;
  for (auto& comp : go->components())
    // Only behaviours define callbacks, so the bit alone tells.
    if ((comp->type().callbacks & bit) && !comp->isBeingDestroyed()) {
      Ref<Behaviour> target(static_cast<Behaviour*>(comp.get()));
      if (n < kOnStack) first[n++] = target;
      else rest.push_back(target);
    }
  auto run = [&](const Ref<Behaviour>& r) {
    if (Behaviour* b = r.get(); b && !b->isBeingDestroyed() && go->activeInHierarchy()) call(*b);
  };
  for (size_t i = 0; i < n; ++i) run(first[i]);
  for (const Ref<Behaviour>& r : rest) run(r);
}

}  // namespace

void PhysicsWorld::collectContacts() {
  struct Found {
    Collider* a;
    Collider* b;
    std::vector<ContactPoint> points;  ///< normals from b towards a
    float closest;
  };
  std::vector<Found> found;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const int n = manifold->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    const size_t firstOfManifold = found.size();
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      Collider* c0 = colliderOf(o0, pt.m_index0);
      Collider* c1 = colliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0->owner_ && c0->owner_ == c1->owner_) continue;  // a body's trigger on its own shape
      const bool trigger = c0->isTrigger || c1->isTrigger;
      if (isStaticCollider(*c0) && isStaticCollider(*c1)) continue;
      if (!trigger && !isDynamicCollider(*c0) && !isDynamicCollider(*c1)) continue;
      // Order each pair by id so both directions meet in one entry.
      const bool swap = keyOf(*c1) < keyOf(*c0);
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      // Bullet's normal points from object 1 to object 0; ours from b to a.
      const Vector3 normal = fromBt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
      const Vector3 onB = fromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
      auto it = std::find_if(found.begin() + static_cast<std::ptrdiff_t>(firstOfManifold), found.end(),
                             [&](const Found& f) { return f.a == a && f.b == b; });
      if (it == found.end()) {
        found.push_back({a, b, {}, pt.getDistance()});
        it = found.end() - 1;
      }
      it->closest = std::min(it->closest, pt.getDistance());
      it->points.push_back({onB, normal, pt.getDistance(), a, b});
    }
  }

  struct Event {
    PairKey key;
    int kind;  ///< 0 enter, 1 stay, 2 exit
  };
  std::vector<Event> events;
  for (Found& f : found) {
    const PairKey key{keyOf(*f.a), keyOf(*f.b)};
    auto it = contacts_.find(key);
    int kind = 1;
    if (it == contacts_.end()) {
      if (f.closest > kEnterDistance) continue;
      Contact fresh;
      fresh.a = f.a;
      fresh.b = f.b;
      fresh.trigger = f.a->isTrigger || f.b->isTrigger;
      it = contacts_.emplace(key, std::move(fresh)).first;
      ++f.a->contactCount_;
      ++f.b->contactCount_;
      kind = 0;
    } else if (it->second.seenStep == stepCount_) {
      // The same pair seen in a second manifold this step (a body's two children against one
      // collider land in one manifold, but a trigger may meet both an object and its body).
      it->second.points.insert(it->second.points.end(), f.points.begin(), f.points.end());
      continue;
    }
    Contact& c = it->second;
    c.seenStep = stepCount_;
    const Vector3 va = velocityOf(*f.a, f.a->owner_ ? f.a->owner_->velocityBeforeStep_ : Vector3{});
    const Vector3 vb = velocityOf(*f.b, f.b->owner_ ? f.b->owner_->velocityBeforeStep_ : Vector3{});
    c.points = std::move(f.points);
    c.relativeVelocity = vb - va;
    events.push_back({key, kind});
  }
  // Trigger pairs, from this step's overlap tests (they carry no points or velocities: trigger
  // callbacks take neither).
  for (const TriggerTouch& t : triggerTouches_) {
    const bool swap = keyOf(*t.b) < keyOf(*t.a);
    Collider* a = swap ? t.b : t.a;
    Collider* b = swap ? t.a : t.b;
    const PairKey key{keyOf(*a), keyOf(*b)};
    auto it = contacts_.find(key);
    int kind = 1;
    if (it == contacts_.end()) {
      if (t.distance > kEnterDistance) continue;
      Contact fresh;
      fresh.a = a;
      fresh.b = b;
      fresh.trigger = true;
      it = contacts_.emplace(key, std::move(fresh)).first;
      ++a->contactCount_;
      ++b->contactCount_;
      kind = 0;
    } else if (t.distance > t.keepWithin || it->second.seenStep == stepCount_) {
      continue;  // parted (so it ends below), or already counted this step
    }
    it->second.seenStep = stepCount_;
    events.push_back({key, kind});
  }
  triggerTouches_.clear();
  // Pairs not seen this step have ended.
  auto ended = takeContacts([this](const PairKey&, const Contact& c) { return c.seenStep != stepCount_; });

  for (Event& e : events) {
    // An earlier callback may have ended this pair (a side disabled or deactivated).
    auto it = contacts_.find(e.key);
    if (it == contacts_.end()) continue;
    // A copy, since a callback may end the pair; trigger callbacks take no points, so theirs
    // leaves the points out.
    const Contact& live = it->second;
    if (live.trigger) {
      Contact sides;
      sides.a = live.a;
      sides.b = live.b;
      sides.trigger = true;
      deliver(sides, e.kind);
    } else {
      Contact copy = live;
      deliver(copy, e.kind);
    }
  }
  for (auto& [key, contact] : ended) deliver(contact, 2);
}

void PhysicsWorld::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const bool trigger0 = (pair.m_pProxy0->m_collisionFilterGroup & kTriggerGroups) != 0;
  const bool trigger1 = (pair.m_pProxy1->m_collisionFilterGroup & kTriggerGroups) != 0;
  if (!trigger0 && !trigger1) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const btCollisionObject& trigger = trigger0 ? *o0 : *o1;
  const btCollisionObject& other = trigger0 ? *o1 : *o0;
  // A trigger is always a collider's own object.
  if (PhysicsWorld* world = static_cast<const Collider*>(trigger.getUserPointer())->physics_)
    world->touchTrigger(trigger, other);
}

void PhysicsWorld::touchTrigger(const btCollisionObject& triggerObject, const btCollisionObject& other) {
  Collider& trigger = *static_cast<Collider*>(triggerObject.getUserPointer());
  const btTransform& pose = triggerObject.getWorldTransform();
  // How far apart the shapes may drift and still touch: Bullet's contact breaking threshold for
  // the pair, as its manifolds would use, so a trigger lets go where a solid contact would.
  if (other.getUserIndex() == kOwnCollider) {
    auto& c = *static_cast<Collider*>(other.getUserPointer());
    const float keepWithin = std::min(trigger.breakingThreshold_, c.breakingThreshold_);
    // Bullet pairs objects whose padded bounds meet, so in a crowd most pairs are a little apart.
    // Shapes whose own bounds stand further apart than a touch reaches are at least that far
    // apart: the distance test could only say so (the slack covers the test's own tolerance).
    constexpr float kDistanceSlack = 0.01f;  // (m)
    const float reach = std::max(keepWithin, kEnterDistance) + kDistanceSlack;
    btVector3 triggerMin, triggerMax, otherMin, otherMax;
    trigger.shape_->getAabb(pose, triggerMin, triggerMax);
    c.shape_->getAabb(other.getWorldTransform(), otherMin, otherMax);
    const btVector3 pad(reach, reach, reach);
    if (!TestAabbAgainstAabb2(triggerMin - pad, triggerMax + pad, otherMin, otherMax)) return;
    touchTriggerShape(trigger, pose, c, *c.shape_, other.getWorldTransform(), keepWithin);
    return;
  }
  if (other.getUserIndex() != kBody || !other.getCollisionShape()->isCompound()) return;
  auto& body = *static_cast<Rigidbody*>(other.getUserPointer());
  if (&body == trigger.owner_) return;  // a body's trigger on its own shapes
  const float keepWithin = std::min(trigger.breakingThreshold_, body.breakingThreshold_);
  // Each child whose bounds meet the trigger's, as Bullet's compound test takes them.
  const auto& compound = static_cast<const btCompoundShape&>(*other.getCollisionShape());
  btVector3 triggerMin, triggerMax;
  trigger.shape_->getAabb(pose, triggerMin, triggerMax);
  const int n = std::min(compound.getNumChildShapes(), static_cast<int>(body.children_.size()));
  for (int i = 0; i < n; ++i) {
    const btTransform childPose = other.getWorldTransform() * compound.getChildTransform(i);
    const btCollisionShape& shape = *compound.getChildShape(i);
    btVector3 childMin, childMax;
    shape.getAabb(childPose, childMin, childMax);
    if (!TestAabbAgainstAabb2(triggerMin, triggerMax, childMin, childMax)) continue;
    touchTriggerShape(trigger, pose, *body.children_[static_cast<size_t>(i)], shape, childPose, keepWithin);
  }
}

void PhysicsWorld::touchTriggerShape(Collider& trigger, const btTransform& triggerPose, Collider& other,
                                     const btCollisionShape& otherShape, const btTransform& otherPose, float keepWithin) {
  if (&trigger == &other || (trigger.owner_ && trigger.owner_ == other.owner_)) return;
  if (isStaticCollider(trigger) && isStaticCollider(other)) return;
  // Two sides that stood still in this step may have stood just so in the last one.
  StillPair* still = nullptr;
  const std::optional<ShapeStamp> triggerStamp = stampOf(trigger), otherStamp = stampOf(other);
  if (triggerStamp && otherStamp && !triggerStamp->changedThisStep && !otherStamp->changedThisStep) {
    const auto [it, added] = stillPairs_.try_emplace(PairKey{keyOf(trigger), keyOf(other)});
    still = &it->second;
    still->seenStep = stepCount_ + 1;
    if (!added && !still->queued && still->triggerStamp == triggerStamp->stamp &&
        still->otherStamp == otherStamp->stamp) {
      if (still->measured) triggerTouches_.push_back({&trigger, &other, still->distance, keepWithin});
      return;
    }
    still->triggerStamp = triggerStamp->stamp;
    still->otherStamp = otherStamp->stamp;
    still->queued = true;
  }
  // The touch takes its place in the list now and its distance once the pass is over; a test
  // that gives up takes it out again.
  queuedTests_.push_back({triggerTouches_.size(), still});
  triggerTouches_.push_back({&trigger, &other, 0, keepWithin});
  triggerTests_->add(static_cast<const btConvexShape&>(*trigger.shape_), triggerPose,
                     static_cast<const btConvexShape&>(otherShape), otherPose);
}

void PhysicsWorld::measureTriggerTests() {
  const size_t count = queuedTests_.size();
  triggerTestsLastStep_ = count;
  if (count == 0) return;
  WorkerPool* pool = nullptr;
  if (count >= parallelTriggerTestsFrom_) pool = sharedTriggerTestPool_ ? &WorkerPool::shared() : triggerTestPool_;
  triggerTests_->measure(pool);
  bool gaveUp = false;
  for (size_t i = 0; i < count; ++i) {
    const TriggerTestBatch::Test& test = (*triggerTests_)[i];
    const QueuedTest& queued = queuedTests_[i];
    if (StillPair* still = queued.still) {
      still->distance = test.distance;
      still->measured = test.measured;
      still->queued = false;
    }
    TriggerTouch& touch = triggerTouches_[queued.touch];
    touch.distance = test.distance;
    if (!test.measured) {
      touch.a = nullptr;  // taken out below, keeping the others in order
      gaveUp = true;
    }
  }
  if (gaveUp) std::erase_if(triggerTouches_, [](const TriggerTouch& t) { return t.a == nullptr; });
  queuedTests_.clear();
  triggerTests_->clear();
}

void PhysicsWorld::setTriggerTestPool(WorkerPool* pool, size_t fromTests) {
  sharedTriggerTestPool_ = false;
  triggerTestPool_ = pool;
  parallelTriggerTestsFrom_ = fromTests;
}

void PhysicsWorld::deliver(const Contact& contact, int kind) {
  Collider* a = contact.a.get();
  Collider* b = contact.b.get();
  if (!a || !b) return;  // a side is gone; its partner was told when it went
  auto sideOf = [kind](Collider& self, Collider& other, const Contact& c, bool isA) {
    Collision col;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.transform = col.rigidbody ? &col.rigidbody->transform() : &other.transform();
    col.gameObject = &col.transform->gameObject();
    col.relativeVelocity = isA ? c.relativeVelocity : c.relativeVelocity * -1.0f;
    if (kind == 2) return col;  // an ended contact has no points
    col.contacts.reserve(c.points.size());
    for (const ContactPoint& p : c.points) {
      ContactPoint q = p;
      q.thisCollider = &self;
      q.otherCollider = &other;
      if (!isA) {
        // The point stored lies on b; seen from b, it is on a, one separation along the normal.
        q.point = p.point + p.normal * p.separation;
        q.normal = p.normal * -1.0f;
      }
      col.contacts.push_back(q);
    }
    return col;
  };

  if (contact.trigger) {
    static constexpr CallbackBit kBits[] = {kCbTriggerEnter, kCbTriggerStay, kCbTriggerExit};
    const CallbackBit bit = kBits[kind];
    auto tell = [&](Collider& self, Collider& other) {
      Ref<Collider> otherRef(&other);
      auto call = [&](Behaviour& beh) {
        Collider* o = otherRef.get();
        if (!o) return;
        if (kind == 0) beh.onTriggerEnter(*o);
        else if (kind == 1) beh.onTriggerStay(*o);
        else beh.onTriggerExit(*o);
      };
      GameObject* own = &self.gameObject();
      GameObject* body = bodyObjectOf(self);
      notify(own, bit, call);
      notify(body, bit, call);
    };
    tell(*a, *b);
    if ((b = contact.b.get()) && (a = contact.a.get())) tell(*b, *a);
    return;
  }

  static constexpr CallbackBit kBits[] = {kCbCollisionEnter, kCbCollisionStay, kCbCollisionExit};
  const CallbackBit bit = kBits[kind];
  auto tell = [&](Collider& self, Collider& other, bool isA) {
    const Collision col = sideOf(self, other, contact, isA);
    auto call = [&](Behaviour& beh) {
      if (kind == 0) beh.onCollisionEnter(col);
      else if (kind == 1) beh.onCollisionStay(col);
      else beh.onCollisionExit(col);
    };
    notify(&self.gameObject(), bit, call);
    notify(bodyObjectOf(self), bit, call);
  };
  tell(*a, *b, true);
  if ((b = contact.b.get()) && (a = contact.a.get())) tell(*b, *a, false);
}

void PhysicsWorld::forgetContact(const Contact& contact) {
  if (Collider* a = contact.a.get()) --a->contactCount_;
  if (Collider* b = contact.b.get()) --b->contactCount_;
}

std::vector<std::pair<PhysicsWorld::PairKey, PhysicsWorld::Contact>> PhysicsWorld::takeContacts(
    const std::function<bool(const PairKey&, const Contact&)>& ends) {
  std::vector<std::pair<PairKey, Contact>> taken;
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (ends(it->first, it->second)) {
      forgetContact(it->second);
      taken.emplace_back(it->first, std::move(it->second));
      it = contacts_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(taken.begin(), taken.end(),
            [](auto& x, auto& y) { return x.first.a != y.first.a ? x.first.a < y.first.a : x.first.b < y.first.b; });
  return taken;
}

void PhysicsWorld::endContactsOf(const Collider& c) {
  if (c.contactCount_ == 0) return;
  const uint64_t key = keyOf(c);
  auto ended = takeContacts([key](const PairKey& k, const Contact&) { return k.a == key || k.b == key; });
  for (auto& [k, contact] : ended) {
    contact.points.clear();
    deliver(contact, 2);
  }
}

}  // namespace quench
