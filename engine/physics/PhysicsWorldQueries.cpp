// Ray casts, sphere casts and overlaps, and the character controller's sweeps and ground probe.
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
#include "engine/core/World.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace quench {

using namespace bullet_bridge;

namespace {

// Decided from the broad-phase group alone, without touching the object: only our own objects
// (a body without solid colliders has group 0), triggers only when asked.
bool queryAccepts(const btBroadphaseProxy* proxy, bool hitTriggers) {
  constexpr int kSolid = kStatic | kDynamic | kKinematic;
  constexpr int kTriggers = kStaticTrigger | kBodyTrigger;
  return (proxy->m_collisionFilterGroup & (hitTriggers ? kSolid | kTriggers : kSolid)) != 0;
}

// Keeps the nearest ray hit. Bullet asks needsCollision for each broad-phase candidate, then calls
// addSingleResult for hits no farther than the nearest so far, so each report may replace the one
// before.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), hitTriggers(triggers) {
    m_flags = kRayFlags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, hitTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet passes a compound's child index in m_triangleIndex. Every report overwrites it, with
    // -1 when there is no shape info, so the index belongs to the object the base class keeps.
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  bool hitTriggers;
  int childIndex = -1;
};

// Collects hits in the order Bullet reports them: unsorted, and possibly several for one collider.
// raycastAll sorts them and drops the repeats.
struct AllRays : btCollisionWorld::RayResultCallback {
  struct Hit {
    const btCollisionObject* object;
    int childIndex;
    // Share of the whole cast ray, pad included, so a distance is this times reach, not times
    // maxDistance.
    float fraction;
    btVector3 normal;
  };
  explicit AllRays(bool triggers) : hitTriggers(triggers) { m_flags = kRayFlags; }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, hitTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // The base class's hasHit() looks at this pointer; raycastAll itself reads only the hits list.
    m_collisionObject = r.m_collisionObject;
    // Only the basis is applied, since a normal turns with the object but does not shift with its
    // position.
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                    r.m_hitFraction, n});
    return m_closestHitFraction;  // keep looking
  }
  bool hitTriggers;
  std::vector<Hit> hits;
};

// Nearest sweep hit among the colliders that the skip function lets through. It holds a reference
// to the world and a pointer to the caller's function, so it must not outlive the sweep call.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweep(const PhysicsWorld& pw, const btVector3& from, const btVector3& to, bool triggers,
               const std::function<bool(const Collider&)>* skip)
      : ClosestConvexResultCallback(from, to), world(pw), hitTriggers(triggers), skip(skip) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, hitTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    // Two tests, because the pointer may be null and the function itself may be empty, as when
    // sphereCast passes {}. Calling an empty std::function throws.
    if (skip && *skip) {
      // A skipped collider is not a hit, and must not shorten the sweep for what lies beyond it.
      const Collider* c = world.colliderOf(r.m_hitCollisionObject, child);
      if (c && (*skip)(*c)) return m_closestHitFraction;
    }
    // Set only after the skip test, so the index stays paired with the object the base class
    // stores next.
    childIndex = child;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const PhysicsWorld& world;
  bool hitTriggers;
  const std::function<bool(const Collider&)>* skip;
  int childIndex = -1;
};

// Each collider touched once, straight into the caller's list.
struct Overlaps : btCollisionWorld::ContactResultCallback {
  Overlaps(const PhysicsWorld& pw, const btCollisionObject* self, bool triggers, std::vector<Collider*>& out)
      : world(pw), query(self), hitTriggers(triggers), found(out) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, hitTriggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance is a gap and a negative one a penetration: a gap of 0.00005 still counts
    // as touching, 0.001 does not.
    if (cp.getDistance() > 1e-4f) return 0;
    // The probe can be on either side of the pair. The other side must supply both the object and
    // the child index, or the wrong collider would be looked up.
    const bool queryFirst = w0->getCollisionObject() == query;
    Collider* c = world.colliderOf(queryFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                   queryFirst ? index1 : index0);
    // One pair can give several contact points, so repeats are dropped here by a linear search of
    // the list.
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
  const PhysicsWorld& world;
  const btCollisionObject* query;
  bool hitTriggers;
  std::vector<Collider*>& found;
};

}  // namespace

namespace {
// Turns a Bullet hit into the engine's form. When no collider is found, rigidbody and transform
// are null too, and the callers discard the hit.
RaycastHit makeHit(const PhysicsWorld& pw, const btCollisionObject* o, int child, Vector3 point, Vector3 normal,
                   float distance) {
  RaycastHit h;
  h.point = point;
  h.normal = normal.normalized();
  h.distance = distance;
  h.collider = pw.colliderOf(o, child);
  h.rigidbody = h.collider ? h.collider->attachedRigidbody() : nullptr;
  // The body's transform wins over the collider's: a hit on a child collider of a body reports the
  // body's object, while h.collider still names the child.
  h.transform = h.rigidbody ? &h.rigidbody->transform() : (h.collider ? &h.collider->transform() : nullptr);
  return h;
}
}  // namespace

// The direction is normalised first, so its length has no effect and distances come out in world
// units.
std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                bool hitTriggers) const {
  const float len = direction.length();
  // Written as !(x > 0) so that a NaN distance is refused along with zero and negative ones.
  if (len < kEpsilon || !(maxDistance > 0)) return std::nullopt;
  const Vector3 dir = direction / len;
  maxDistance = std::min(maxDistance, 1e6f);  // an "infinite" ray still needs an end
  // The ray runs slightly past the limit so that a surface lying right at maxDistance is not lost
  // at the ray's very end. Hits inside the pad are thrown out below.
  const float reach = maxDistance + kRayPad;
  const btVector3 from = bt(origin), to = bt(origin + dir * reach);
  ClosestRay cb(from, to, hitTriggers);
  dynamics_->rayTest(from, to, cb);
  // Fractions refer to the padded length. With maxDistance 10, a hit at 10 is kept and one farther
  // out, inside the pad, is a miss.
  if (!cb.hasHit() || cb.m_closestHitFraction * reach > maxDistance) return std::nullopt;
  RaycastHit h = makeHit(*this, cb.m_collisionObject, cb.childIndex, fromBt(cb.m_hitPointWorld),
                         fromBt(cb.m_hitNormalWorld), cb.m_closestHitFraction * reach);
  if (!h.collider) return std::nullopt;
  return h;
}

// Returns hits nearest first and each collider at most once, with the same limits and padding as
// raycast.
std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 bool hitTriggers) const {
  std::vector<RaycastHit> out;
  const float len = direction.length();
  if (len < kEpsilon || !(maxDistance > 0)) return out;
  const Vector3 dir = direction / len;
  maxDistance = std::min(maxDistance, 1e6f);
  const float reach = maxDistance + kRayPad;
  const btVector3 from = bt(origin), to = bt(origin + dir * reach);
  AllRays cb(hitTriggers);
  dynamics_->rayTest(from, to, cb);
  // Both the early break and the duplicate test below rely on this order: everything after the
  // first hit that is too far is also too far, and the first hit kept for a collider is its
  // nearest.
  std::sort(cb.hits.begin(), cb.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
  for (auto& hit : cb.hits) {
    if (hit.fraction * reach > maxDistance) break;
    // AllRays stores no hit point, so it is worked out from the fraction along the ray.
    RaycastHit h = makeHit(*this, hit.object, hit.childIndex, origin + dir * (hit.fraction * reach),
                           fromBt(hit.normal), hit.fraction * reach);
    if (!h.collider) continue;
    if (std::any_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.collider; })) continue;
    out.push_back(h);
  }
  return out;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                   bool hitTriggers) const {
  return sphereCastSkipping(origin, radius, direction, maxDistance, {}, hitTriggers);
}

// The distance is how far the sphere's centre travels, not how far away the hit point is. With
// radius 0.5 and a wall 3 units straight ahead, distance is about 2.5 while the point lies on the
// wall at 3.
std::optional<RaycastHit> PhysicsWorld::sphereCastSkipping(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                   const std::function<bool(const Collider&)>& skip,
                                                   bool hitTriggers) const {
  const float len = direction.length();
  if (len < kEpsilon || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
  const Vector3 dir = direction / len;
  const float reach = std::min(maxDistance, 1e6f);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), bt(origin));
  const btTransform to(btQuaternion::getIdentity(), bt(origin + dir * reach));
  ClosestSweep cb(*this, from.getOrigin(), to.getOrigin(), hitTriggers, &skip);
  dynamics_->convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit h = makeHit(*this, cb.m_hitCollisionObject, cb.childIndex, fromBt(cb.m_hitPointWorld),
                         fromBt(cb.m_hitNormalWorld), cb.m_closestHitFraction * reach);
  if (!h.collider) return std::nullopt;
  return h;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vector3 centre, float radius, bool hitTriggers) const {
  std::vector<Collider*> out;
  overlapSphere(centre, radius, out, hitTriggers);
  return out;
}

// The list is cleared even when the radius is refused, so old results never remain. Passing the
// same vector again reuses its storage.
size_t PhysicsWorld::overlapSphere(Vector3 centre, float radius, std::vector<Collider*>& results,
                                   bool hitTriggers) const {
  results.clear();
  if (!(radius > 0)) return 0;
  btSphereShape sphere(radius);
  // A temporary object that is never added to the world. Its address is how Overlaps tells the
  // probe's side of a contact from the other side.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
  Overlaps cb(*this, &probe, hitTriggers, results);
  dynamics_->contactTest(&probe, cb);
  return results.size();
}

namespace {
// Character sweeps: solid colliders only, never the character itself, and never a surface the
// motion is leaving (a capsule resting against a wall starts each sweep touching it).
struct CharacterSweep : btCollisionWorld::ClosestConvexResultCallback {
  CharacterSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestConvexResultCallback(from, to), self(self), motion(to - from) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // The character's own object must be left out, since the sweep starts inside it and would be
    // stopped at once.
    return proxy->m_clientObject != self && queryAccepts(proxy, false);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Moving along (1,0,0), a wall ahead with normal (-1,0,0) gives a negative dot and blocks; a
    // wall behind with normal (1,0,0) or a floor with normal (0,1,0) does not. Returning before
    // the base call leaves the sweep open for hits farther on.
    if (n.dot(motion) >= 0) return m_closestHitFraction;
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const btCollisionObject* self;
  btVector3 motion;
  int childIndex = -1;
};
}  // namespace

// Both positions are the capsule's centre, and fraction is the share of the way from one to the
// other. The hit flag, not the collider, says whether something stopped the motion.
PhysicsWorld::SweepHit PhysicsWorld::sweepCharacter(const CharacterController& cc, float radius, float height,
                                                    Vector3 from, Vector3 to) const {
  SweepHit out;
  // The limit is on the squared length, so moves shorter than 1e-6 units count as no move and no
  // hit.
  if ((to - from).sqrLength() < 1e-12f) return out;
  // Bullet's capsule height is only the part between the two end spheres' centres. Height 2 with
  // radius 0.5 gives 1; a height below twice the radius gives 0, which is a sphere.
  btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
  const btTransform a(btQuaternion::getIdentity(), bt(from));
  const btTransform b(btQuaternion::getIdentity(), bt(to));
  CharacterSweep cb(a.getOrigin(), b.getOrigin(), cc.object_.get());
  dynamics_->convexSweepTest(&capsule, a, b, cb);
  if (!cb.hasHit()) return out;
  out.hit = true;
  out.collider = colliderOf(cb.m_hitCollisionObject, cb.childIndex);
  out.fraction = cb.m_closestHitFraction;
  out.normal = fromBt(cb.m_hitNormalWorld).normalized();
  out.point = fromBt(cb.m_hitPointWorld);
  return out;
}

// Casts a single thin ray straight down and fills in only point, normal and distance. Triggers and
// the character itself are not ground.
std::optional<RaycastHit> PhysicsWorld::characterGroundProbe(const CharacterController& cc, Vector3 from,
                                                             float length) const {
  struct Probe : ClosestRay {
    Probe(const btVector3& a, const btVector3& b, const btCollisionObject* s) : ClosestRay(a, b, false), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return proxy->m_clientObject != self && ClosestRay::needsCollision(proxy);
    }
    const btCollisionObject* self;
  };
  const btVector3 a = bt(from), b = bt(from - Vector3::up() * length);
  Probe cb(a, b, cc.object_.get());
  dynamics_->rayTest(a, b, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.point = fromBt(cb.m_hitPointWorld);
  hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
  // Measured down from the start point: length 2 and fraction 0.25 give 0.5.
  hit.distance = cb.m_closestHitFraction * length;
  return hit;
}

// Pushes the new pose into Bullet right after a move instead of at the next step, so queries made
// in between meet the character where it now is.
void PhysicsWorld::characterMoved(CharacterController& cc) { syncColliderPose(cc); }

}  // namespace quench
