// The physics world's set-up: Bullet's world, gravity, and what ties Bullet objects back to ours.
// Registration, the step, contacts and queries live beside it in PhysicsWorld*.cpp.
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
#include "engine/physics/TriggerTestBatch.h"

namespace quench {

using namespace bullet_bridge;

// Bullet's world, except that its refresh of the broad phase's bounds before each step leaves
// out what the engine keeps up to date itself: a collider's own object (a static collider, a
// trigger, a character capsule) is refreshed by the pose sync in the step it moves, and a
// kinematic body only when its pose or its compound changed. Left to Bullet, every trigger on a
// body and every kinematic body was refreshed twice a step whether it had moved or not. The rest
// (dynamic bodies, objects added by adapters) goes by Bullet's own rule: refreshed while awake.
// An adapter that moves one of our colliders' objects through Bullet refreshes its bounds itself.
class PhysicsWorld::BulletWorld final : public btDiscreteDynamicsWorld {
 public:
  BulletWorld(PhysicsWorld& physics, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
              btConstraintSolver* solver, btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), physics_(physics) {}

  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if (o->getUserIndex() == kOwnCollider) continue;
      if (o->getUserIndex() == kBody && o->isKinematicObject()) {
        if (physics_.kinematicBoundsKept(*o)) continue;
      } else if (!o->isActive() && !getForceUpdateAllAabbs()) {
        continue;
      }
      updateSingleAabb(o);
    }
  }

  // The pass over the pairs queues the trigger pairs' distance tests; they are measured as soon
  // as it is over, so every pass leaves its touches complete.
  void performDiscreteCollisionDetection() override {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    physics_.measureTriggerTests();
  }

 private:
  PhysicsWorld& physics_;
};

// Keeps out of Bullet's pair cache the pairs that can never report anything: a body's trigger
// against the body's own compound (or another trigger of the same body). Such a pair was found,
// looked up and dispatched every step only to be dropped.
struct PhysicsWorld::PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Bullet's own test, which a filter replaces.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const Rigidbody* body0 = bodyOf(*static_cast<const btCollisionObject*>(p0->m_clientObject));
    return !body0 || body0 != bodyOf(*static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
};

PhysicsWorld::PhysicsWorld()
    : pairFilter_(std::make_unique<PairFilter>()),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<BulletWorld>(*this, dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())),
      triggerTests_(std::make_unique<TriggerTestBatch>()),
      parallelTriggerTestsFrom_(TriggerTestBatch::kParallelFrom) {
  dynamics_->setGravity(btVector3(0, -9.81f, 0));
  // Static objects are refreshed by hand when their transform moves; only moving ones each step.
  dynamics_->setForceUpdateAllAabbs(false);
  dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  gContactAddedCallback = &PhysicsWorld::contactAdded;
  dispatcher_->setNearCallback(&PhysicsWorld::nearCallback);
}

PhysicsWorld::~PhysicsWorld() {
  // Components outlive their world's systems only when torn down out of order; leave them
  // without Bullet objects rather than dangling, and tell no one.
  contacts_.clear();
  auto colliders = colliders_;
  for (Collider* c : colliders) removeCollider(*c);
  auto bodies = bodies_;
  for (Rigidbody* b : bodies) removeBody(*b);
}

Vector3 PhysicsWorld::gravity() const { return fromBt(dynamics_->getGravity()); }

void PhysicsWorld::setGravity(Vector3 g) {
  dynamics_->setGravity(bt(g));
  // Bodies that ignore gravity keep their zero.
  for (Rigidbody* b : bodies_)
    if (b->body_ && !b->useGravity) b->body_->setGravity(btVector3(0, 0, 0));
}

PhysicsWorld* PhysicsWorld::of(const Component& c) {
  if (PhysicsWorld* p = c.world().findSystem<PhysicsWorld>()) return p;
  Log::error(c.type().name + " on \"" + c.gameObject().name() +
             "\" takes no part in physics: the world has no PhysicsWorld system. Add one with "
             "world.addSystem<PhysicsWorld>() before creating physics components.");
  return nullptr;
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
  if (!object) return nullptr;
  switch (object->getUserIndex()) {
    case kOwnCollider: return static_cast<Collider*>(object->getUserPointer());
    case kBody: {
      auto* b = static_cast<Rigidbody*>(object->getUserPointer());
      if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->children_.size())
        return b->children_[static_cast<size_t>(childIndex)];
      // A body with a single child reports no index from some queries.
      return b->children_.size() == 1 ? b->children_[0] : nullptr;
    }
    default: return nullptr;
  }
}

bool PhysicsWorld::contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                const btCollisionObjectWrapper* w1, int, int index1) {
  auto material = [](const btCollisionObjectWrapper* w, int index) -> const PhysicMaterial& {
    const btCollisionObject* o = w->getCollisionObject();
    if (o->getUserIndex() == kOwnCollider) return static_cast<Collider*>(o->getUserPointer())->sharedMaterial();
    if (o->getUserIndex() == kBody) {
      auto* b = static_cast<Rigidbody*>(o->getUserPointer());
      if (index >= 0 && static_cast<size_t>(index) < b->children_.size())
        return b->children_[static_cast<size_t>(index)]->sharedMaterial();
    }
    return PhysicMaterial::defaults();
  };
  const PhysicMaterial& m0 = material(w0, index0);
  const PhysicMaterial& m1 = material(w1, index1);
  cp.m_combinedFriction = (m0.dynamicFriction + m1.dynamicFriction) * 0.5f;
  cp.m_combinedRestitution = (m0.bounciness + m1.bounciness) * 0.5f;
  return true;
}

const Rigidbody* PhysicsWorld::bodyOf(const btCollisionObject& object) {
  switch (object.getUserIndex()) {
    case kOwnCollider: return static_cast<const Collider*>(object.getUserPointer())->owner_;
    case kBody: return static_cast<const Rigidbody*>(object.getUserPointer());
    default: return nullptr;
  }
}

bool PhysicsWorld::kinematicBoundsKept(const btCollisionObject& body) {
  auto& b = *static_cast<Rigidbody*>(body.getUserPointer());
  const PoseBits pose = poseBitsOf(body.getWorldTransform());
  if (!b.boundsStale_ && pose == b.boundsPose_) return true;
  if (pose != b.boundsPose_) {
    ++b.poseChanges_;
    b.poseChangedInStep_ = stepCount_ + 1;
  }
  b.boundsStale_ = false;
  b.boundsPose_ = pose;
  return false;
}

std::optional<PhysicsWorld::ShapeStamp> PhysicsWorld::stampOf(const Collider& c) const {
  const uint64_t step = stepCount_ + 1;
  if (c.object_) return ShapeStamp{c.bulletChanges_, c.movedInStep_ == step};
  const Rigidbody* b = c.owner_;
  if (!b || !b->isKinematic) return std::nullopt;
  return ShapeStamp{(uint64_t{b->poseChanges_} << 32) | c.bulletChanges_,
                    b->poseChangedInStep_ == step || c.movedInStep_ == step};
}

btTransform PhysicsWorld::comOf(const Rigidbody& b) {
  return btTransform(bt(b.comRotation_), bt(b.comPosition_));
}

}  // namespace quench
