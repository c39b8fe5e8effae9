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
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace quench {

namespace {

// Broad-phase groups. Bit 0 is Bullet's default query group, so plain Bullet queries (the
// benchmark's baseline, adapters) see every object that has a shape.
enum Group : int {
  kQuery = 1,
  kStatic = 1 << 1,         ///< solid collider without a body
  kStaticTrigger = 1 << 2,  ///< trigger without a body
  kDynamic = 1 << 3,        ///< a dynamic body's compound
  kKinematic = 1 << 4,      ///< a kinematic body's compound, a character capsule
  kBodyTrigger = 1 << 5,    ///< trigger belonging to a body
  kAll = (1 << 6) - 1,
};

// Which groups meet which: nothing happens between two objects without a body, nor between a
// static and a kinematic solid, nor between two kinematic solids.
int maskOf(int group) {
  switch (group) {
    case kStatic: return kQuery | kDynamic | kBodyTrigger;
    case kStaticTrigger: return kQuery | kDynamic | kKinematic | kBodyTrigger;
    case kKinematic: return kQuery | kStaticTrigger | kDynamic | kBodyTrigger;
    default: return kAll;
  }
}

// What a Bullet object's user pointer is.
enum UserKind : int { kNone = -1, kOwnCollider = 1, kBody = 2 };

// Bullet's default ray against a convex shape misses when the ray starts within the shape's
// margin (about a centimetre) of its surface; the GJK cast does not.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
// (m) rays run this much past their length, since the GJK cast can miss a surface in the last
// few millimetres; hits beyond the asked length are dropped.
constexpr float kRayPad = 0.01f;

// A contact is new only once the shapes are this close (m); it lasts while Bullet keeps any point
// in its manifold, so resting contacts do not flicker.
constexpr float kEnterDistance = 0.005f;

btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

uint64_t keyOf(const Object& o) {
  const ObjectId id = o.id();
  return (uint64_t{id.index} << 32) | id.generation;
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShapeDims& d) {
  constexpr float kMin = 1e-4f;  // (m) Bullet misbehaves with zero-size shapes
  switch (d.kind) {
    case ColliderShapeDims::Sphere: return std::make_unique<btSphereShape>(std::max(d.radius, kMin));
    case ColliderShapeDims::Capsule: {
      const float r = std::max(d.radius, kMin);
      const float cylinder = std::max(0.0f, d.height - 2 * r);
      if (d.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (d.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShapeDims::Box:
    default: {
      Vector3 h = Vector3::max(d.halfExtents, {kMin, kMin, kMin});
      return std::make_unique<btBoxShape>(bt(h));
    }
  }
}

// Where a collider's shape sits in the world: its object's pose with `center` applied. A
// character capsule stays upright whatever its object's rotation.
btTransform colliderPose(const Collider& c) {
  const bool upright = c.isCharacter();
  return btTransform(upright ? btQuaternion::getIdentity() : bt(c.transform().rotation()), bt(c.worldCenter()));
}

btTransform objectPose(const Transform& t) { return btTransform(bt(t.rotation()), bt(t.position())); }

bool samePose(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// (m³) how much of a body's mass a shape takes.
float volumeOf(const ColliderShapeDims& d) {
  switch (d.kind) {
    case ColliderShapeDims::Sphere: return 4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
    case ColliderShapeDims::Capsule:
      return kPi * d.radius * d.radius * (4.0f / 3.0f * d.radius + std::max(0.0f, d.height - 2 * d.radius));
    case ColliderShapeDims::Box:
    default: return 8 * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
  }
}

}  // namespace

// ---------------------------------------------------------------- setup

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                           config_.get())) {
  dynamics_->setGravity(btVector3(0, -9.81f, 0));
  // Static objects are refreshed by hand when their transform moves; only moving ones each step.
  dynamics_->setForceUpdateAllAabbs(false);
  gContactAddedCallback = &PhysicsWorld::contactAdded;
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

btTransform PhysicsWorld::comOf(const Rigidbody& b) {
  return btTransform(bt(b.comRotation_), bt(b.comPosition_));
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::addCollider(Collider& c) {
  if (c.physics_) return;
  c.physics_ = this;
  c.slot_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  bind(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
  if (c.physics_ != this) return;
  unbind(c);
  const auto slot = static_cast<size_t>(c.slot_);
  colliders_[slot] = colliders_.back();
  colliders_[slot]->slot_ = static_cast<int>(slot);
  colliders_.pop_back();
  c.slot_ = -1;
  c.physics_ = nullptr;
  endContactsOf(c);
}

void PhysicsWorld::addBody(Rigidbody& b) {
  if (b.physics_) return;
  GameObject& go = b.gameObject();
  if (auto it = bodyByObject_.find(&go); it != bodyByObject_.end()) {
    Log::error("Second Rigidbody on \"" + go.name() + "\" ignored: an object has at most one body.");
    return;
  }
  ++bodyChanges_;
  b.physics_ = this;
  b.slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&b);
  bodyByObject_[&go] = &b;

  const btTransform pose = objectPose(b.transform());
  b.motion_ = std::make_unique<btDefaultMotionState>(pose);
  b.emptyShape_ = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, b.motion_.get(), b.emptyShape_.get(), btVector3(1, 1, 1));
  b.body_ = std::make_unique<btRigidBody>(info);
  b.body_->setUserIndex(kBody);
  b.body_->setUserPointer(&b);
  b.body_->setSleepingThresholds(0.1f, 0.1f);
  b.hasWrittenPose_ = false;
  b.appliedMass_ = -1;  // forces the first rebuild to apply every field
  rebuildBody(b);

  // Colliders already below this object now belong to it.
  for (Collider* c : go.getComponentsInChildren<Collider>())
    if (c->physics_ == this && findOwner(*c) != c->owner_) {
      unbind(*c);
      bind(*c);
    }
}

void PhysicsWorld::removeBody(Rigidbody& b) {
  if (b.physics_ != this) return;
  ++bodyChanges_;
  // Its colliders go back to being static, or to the next body up.
  std::vector<Collider*> owned;
  for (Collider* c : colliders_)
    if (c->owner_ == &b) owned.push_back(c);
  for (Collider* c : owned) unbind(*c);
  if (b.inWorld_) {
    wakeTouching(*b.body_);
    dynamics_->removeRigidBody(b.body_.get());
  }
  b.inWorld_ = false;
  b.body_.reset();
  b.compound_.reset();
  b.emptyShape_.reset();
  b.motion_.reset();
  b.children_.clear();

  bodyByObject_.erase(&b.gameObject());
  const auto slot = static_cast<size_t>(b.slot_);
  bodies_[slot] = bodies_.back();
  bodies_[slot]->slot_ = static_cast<int>(slot);
  bodies_.pop_back();
  b.slot_ = -1;
  b.physics_ = nullptr;

  // Colliders going away with the body (destroyed, deactivated) are left for their own onDisable.
  for (Collider* c : owned)
    if (!c->isBeingDestroyed() && !c->gameObject().isBeingDestroyed() && c->gameObject().activeInHierarchy()) bind(*c);
}

Rigidbody* PhysicsWorld::findOwner(const Collider& c) const {
  if (c.isCharacter_) return nullptr;
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    auto it = bodyByObject_.find(&t->gameObject());
    if (it != bodyByObject_.end()) return it->second;
  }
  return nullptr;
}

void PhysicsWorld::bind(Collider& c) {
  c.poseSynced_ = false;
  ++c.bulletChanges_;
  c.owner_ = findOwner(c);
  c.builtDims_ = c.shapeDims();
  c.builtTrigger_ = c.isTrigger;
  c.shape_ = makeShape(c.builtDims_);

  if (c.owner_ && !c.isTrigger) {
    c.owner_->children_.push_back(&c);
    rebuildBody(*c.owner_);
    return;
  }
  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserIndex(kOwnCollider);
  o.setUserPointer(&c);
  o.setWorldTransform(colliderPose(c));
  o.setInterpolationWorldTransform(o.getWorldTransform());
  const PhysicMaterial& m = c.sharedMaterial();
  o.setFriction(m.dynamicFriction);
  o.setRestitution(m.bounciness);
  int group;
  if (c.isCharacter_) {
    group = kKinematic;
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    o.setActivationState(DISABLE_DEACTIVATION);
  } else if (c.isTrigger && c.owner_) {
    group = kBodyTrigger;
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.setActivationState(DISABLE_DEACTIVATION);
  } else if (c.isTrigger) {
    group = kStaticTrigger;
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.setActivationState(ISLAND_SLEEPING);
  } else {
    group = kStatic;
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    o.setActivationState(ISLAND_SLEEPING);
  }
  dynamics_->addCollisionObject(&o, group, maskOf(group));
}

void PhysicsWorld::wakeTouching(const btCollisionObject& object) {
  const int n = dispatcher_->getNumManifolds();
  for (int m = 0; m < n; ++m) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const btCollisionObject* other = manifold->getBody0() == &object   ? manifold->getBody1()
                                     : manifold->getBody1() == &object ? manifold->getBody0()
                                                                       : nullptr;
    if (other && other->getUserIndex() == kBody) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void PhysicsWorld::unbind(Collider& c) {
  c.poseSynced_ = false;
  ++c.bulletChanges_;
  if (c.object_) {
    wakeTouching(*c.object_);
    dynamics_->removeCollisionObject(c.object_.get());
    c.object_.reset();
  }
  Rigidbody* owner = c.owner_;
  c.owner_ = nullptr;
  c.childIndex_ = -1;
  if (owner) {
    auto& kids = owner->children_;
    if (auto it = std::find(kids.begin(), kids.end(), &c); it != kids.end()) {
      kids.erase(it);
      // The compound must let go of the shape before the shape is freed.
      rebuildBody(*owner);
    }
  }
  c.shape_.reset();
}

void PhysicsWorld::rebuildBody(Rigidbody& b) {
  btRigidBody& body = *b.body_;
  if (b.inWorld_) {
    wakeTouching(body);
    dynamics_->removeRigidBody(&body);
  }

  // Bullet treats a zero mass as static; a body always has some.
  const float mass = std::max(b.mass, 1e-6f);

  // Children sit in the compound at their pose relative to the body's object, then everything is
  // moved so the body's frame is the centre of mass on the principal axes, the mass spread over
  // the children by volume.
  const btTransform objectWorld = objectPose(b.transform());
  const btTransform inv = objectWorld.inverse();
  b.compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children_.size()));
  std::vector<btScalar> masses;
  float volume = 0;
  for (size_t i = 0; i < b.children_.size(); ++i) {
    Collider& c = *b.children_[i];
    c.childIndex_ = static_cast<int>(i);
    c.poseSynced_ = false;
    b.compound_->addChildShape(inv * colliderPose(c), c.shape_.get());
    masses.push_back(volumeOf(c.builtDims_));
    volume += masses.back();
  }
  btTransform principal = btTransform::getIdentity();
  btVector3 inertia(mass, mass, mass);  // a body without solid colliders turns like a unit box
  const bool empty = b.children_.empty();
  if (!empty) {
    for (btScalar& m : masses) m = volume > 0 ? m / volume * mass : mass / static_cast<float>(masses.size());
    b.compound_->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    const btTransform toBody = principal.inverse();
    for (int i = 0; i < b.compound_->getNumChildShapes(); ++i)
      b.compound_->updateChildTransform(i, toBody * b.compound_->getChildTransform(i), false);
    b.compound_->recalculateLocalAabb();
    // A flat shape has no inertia about one axis; keep it finite.
    inertia.setMax(btVector3(1, 1, 1) * (1e-6f * mass));
  }
  b.comPosition_ = fromBt(principal.getOrigin());
  b.comRotation_ = fromBt(principal.getRotation());
  body.setCollisionShape(empty ? b.emptyShape_.get() : static_cast<btCollisionShape*>(b.compound_.get()));
  const btTransform bodyWorld = objectWorld * principal;
  body.setCenterOfMassTransform(bodyWorld);
  body.setInterpolationWorldTransform(bodyWorld);
  b.motion_->setWorldTransform(bodyWorld);

  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (b.isKinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    if (b.appliedKinematic_) {
      // Bullet gave the kinematic body the speed of its last move; released, it starts still.
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.setCollisionFlags(flags);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  // No gyroscopic term: frozen rotation axes must stay frozen, and the game's bodies do not spin
  // fast enough to need it.
  body.setFlags(b.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);

  const int k = b.constraints;
  auto free = [k](int bit) { return (k & bit) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
  body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());

  // Drag as "v ← v / (1 + drag·dt)" per fixed step, in Bullet's "v ← v·(1 − d)^dt".
  auto damping = [](float drag) {
    const float dt = Time::kFixedDelta;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + std::max(drag, 0.0f) * dt), 1.0f / dt), 0.0f, 1.0f);
  };
  body.setDamping(damping(b.drag), damping(b.angularDrag));

  const int group = empty ? 0 : (b.isKinematic ? kKinematic : kDynamic);
  dynamics_->addRigidBody(&body, group, empty ? 0 : maskOf(group));
  body.setGravity(b.useGravity ? dynamics_->getGravity() : btVector3(0, 0, 0));
  b.inWorld_ = true;

  b.appliedMass_ = b.mass;
  b.appliedDrag_ = b.drag;
  b.appliedAngularDrag_ = b.angularDrag;
  b.appliedGravity_ = b.useGravity;
  b.appliedKinematic_ = b.isKinematic;
  b.appliedConstraints_ = b.constraints;
}

void PhysicsWorld::applyBodySettings(Rigidbody& b) {
  if (b.mass != b.appliedMass_ || b.drag != b.appliedDrag_ || b.angularDrag != b.appliedAngularDrag_ ||
      b.useGravity != b.appliedGravity_ || b.isKinematic != b.appliedKinematic_ ||
      b.constraints != b.appliedConstraints_)
    rebuildBody(b);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::refreshOwners(World& world) {
  const bool ownersMayChange =
      bodyChanges_ != ownersCheckedAtBodies_ || world.hierarchyChangeCount() != ownersCheckedAtHierarchy_;
  ownersCheckedAtBodies_ = bodyChanges_;
  ownersCheckedAtHierarchy_ = world.hierarchyChangeCount();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    if (!c.shape_ || (ownersMayChange && findOwner(c) != c.owner_) || c.isTrigger != c.builtTrigger_ ||
        !(c.shapeDims() == c.builtDims_)) {
      unbind(c);
      bind(c);
    }
  }
}

void PhysicsWorld::syncColliderPose(Collider& c) {
  // Count first, then read the pose: a change after this read bumps the count again.
  const uint32_t count = c.transform().worldChangeCount();
  if (c.poseSynced_ && count == c.syncedPoseCount_ && c.center == c.syncedCenter_) return;
  c.poseSynced_ = true;
  c.syncedPoseCount_ = count;
  c.syncedCenter_ = c.center;
  if (c.object_) {
    const btTransform pose = colliderPose(c);
    if (samePose(pose, c.object_->getWorldTransform())) return;
    ++c.bulletChanges_;
    // Bodies resting on a static collider that moves must not hang where it was.
    wakeTouching(*c.object_);
    c.object_->setWorldTransform(pose);
    c.object_->setInterpolationWorldTransform(pose);
    dynamics_->updateSingleAabb(c.object_.get());
  } else if (c.owner_ && c.childIndex_ >= 0) {
    btCompoundShape& compound = *c.owner_->compound_;
    const btTransform local = (objectPose(c.owner_->transform()) * comOf(*c.owner_)).inverse() * colliderPose(c);
    if (samePose(local, compound.getChildTransform(c.childIndex_))) return;
    ++c.bulletChanges_;
    compound.updateChildTransform(c.childIndex_, local, true);
  }
}

void PhysicsWorld::syncBodyFromTransform(Rigidbody& b) {
  btRigidBody& body = *b.body_;
  const Transform& t = b.transform();
  if (b.isKinematic) {
    btTransform pose = objectPose(t) * comOf(b);
    if (b.hasMoveTarget_) pose = btTransform(bt(b.moveRotation_), bt(b.movePosition_)) * comOf(b);
    // Bullet reads a kinematic body's pose from its motion state and works out its velocity.
    b.motion_->setWorldTransform(pose);
  } else if (b.hasMoveTarget_ || !b.hasWrittenPose_ || t.position() != b.writtenPosition_ ||
             t.rotation() != b.writtenRotation_) {
    // Moved by hand (or new): teleport, keeping the velocity.
    const btTransform pose =
        (b.hasMoveTarget_ ? btTransform(bt(b.moveRotation_), bt(b.movePosition_)) : objectPose(t)) * comOf(b);
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.motion_->setWorldTransform(pose);
    if (b.inWorld_) dynamics_->updateSingleAabb(&body);
    body.activate(true);
  }
  b.velocityBeforeStep_ = fromBt(body.getLinearVelocity());
}

void PhysicsWorld::writeBodyToTransform(Rigidbody& b) {
  const bool moved = b.hasMoveTarget_;
  b.hasMoveTarget_ = false;
  if (b.isKinematic && !moved) return;
  btRigidBody& body = *b.body_;
  if (!b.isKinematic && b.hasWrittenPose_ && !body.isActive()) return;  // asleep: nothing moved
  const btTransform pose = body.getWorldTransform() * comOf(b).inverse();
  Transform& t = b.transform();
  t.setPositionAndRotation(fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
  b.writtenPosition_ = t.position();
  b.writtenRotation_ = t.rotation();
  b.hasWrittenPose_ = true;
}

void PhysicsWorld::fixedStep(World& world, float dt) {
  refreshOwners(world);
  for (Rigidbody* b : bodies_) {
    applyBodySettings(*b);
    syncBodyFromTransform(*b);
  }
  for (Collider* c : colliders_) syncColliderPose(*c);

  dynamics_->stepSimulation(dt, 0);
  // Bullet leaves moved bodies' bounds as they were before integration; queries until the next
  // step need them where the bodies are now.
  dynamics_->updateAabbs();

  // Parents first, so a child body's world pose is not spoiled by its parent's write.
  std::vector<std::pair<int, Rigidbody*>> order;
  order.reserve(bodies_.size());
  for (Rigidbody* b : bodies_) {
    int depth = 0;
    for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++depth;
    order.emplace_back(depth, b);
  }
  std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : order) writeBodyToTransform(*b);

  ++stepCount_;
  collectContacts();
}

// ---------------------------------------------------------------- contacts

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
template <class Fn>
void notify(GameObject* go, CallbackBit bit, Fn call) {
  if (!go || !go->activeInHierarchy() || go->isBeingDestroyed()) return;
  std::vector<Ref<Behaviour>> targets;
  for (auto& comp : go->components())
    // Only behaviours define callbacks, so the bit alone tells.
    if ((comp->type().callbacks & bit) && !comp->isBeingDestroyed()) targets.emplace_back(static_cast<Behaviour*>(comp.get()));
  for (auto& r : targets)
    if (Behaviour* b = r.get(); b && !b->isBeingDestroyed() && go->activeInHierarchy()) call(*b);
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
    Contact contact;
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
    events.push_back({Contact{}, key, kind});
  }
  // Pairs not seen this step have ended.
  std::vector<std::pair<PairKey, Contact>> ended;
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->second.seenStep != stepCount_) {
      ended.emplace_back(it->first, std::move(it->second));
      it = contacts_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(ended.begin(), ended.end(),
            [](auto& x, auto& y) { return x.first.a != y.first.a ? x.first.a < y.first.a : x.first.b < y.first.b; });

  for (Event& e : events) {
    // An earlier callback may have ended this pair (a side disabled or deactivated).
    auto it = contacts_.find(e.key);
    if (it == contacts_.end()) continue;
    Contact copy = it->second;
    deliver(copy, e.kind);
  }
  for (auto& [key, contact] : ended) deliver(contact, 2);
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

void PhysicsWorld::endContactsOf(const Collider& c) {
  const uint64_t key = keyOf(c);
  std::vector<std::pair<PairKey, Contact>> ended;
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->first.a == key || it->first.b == key) {
      ended.emplace_back(it->first, std::move(it->second));
      it = contacts_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(ended.begin(), ended.end(),
            [](auto& x, auto& y) { return x.first.a != y.first.a ? x.first.a < y.first.a : x.first.b < y.first.b; });
  for (auto& [k, contact] : ended) {
    contact.points.clear();
    deliver(contact, 2);
  }
}

// ---------------------------------------------------------------- queries

namespace {

// Decided from the broad-phase group alone, without touching the object: only our own objects
// (a body without solid colliders has group 0), triggers only when asked.
bool queryAccepts(const btBroadphaseProxy* proxy, bool hitTriggers) {
  constexpr int kSolid = kStatic | kDynamic | kKinematic;
  constexpr int kTriggers = kStaticTrigger | kBodyTrigger;
  return (proxy->m_collisionFilterGroup & (hitTriggers ? kSolid | kTriggers : kSolid)) != 0;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), hitTriggers(triggers) {
    m_flags = kRayFlags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, hitTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  bool hitTriggers;
  int childIndex = -1;
};

struct AllRays : btCollisionWorld::RayResultCallback {
  struct Hit {
    const btCollisionObject* object;
    int childIndex;
    float fraction;
    btVector3 normal;
  };
  explicit AllRays(bool triggers) : hitTriggers(triggers) { m_flags = kRayFlags; }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, hitTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_collisionObject = r.m_collisionObject;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                    r.m_hitFraction, n});
    return m_closestHitFraction;  // keep looking
  }
  bool hitTriggers;
  std::vector<Hit> hits;
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweep(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestConvexResultCallback(from, to), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, hitTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  bool hitTriggers;
  int childIndex = -1;
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
  Overlaps(const btCollisionObject* self, bool triggers) : query(self), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, hitTriggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 1e-4f) return 0;
    if (w0->getCollisionObject() == query) {
      hits.emplace_back(w1->getCollisionObject(), index1);
    } else {
      hits.emplace_back(w0->getCollisionObject(), index0);
    }
    return 0;
  }
  const btCollisionObject* query;
  bool hitTriggers;
  std::vector<std::pair<const btCollisionObject*, int>> hits;
};

}  // namespace

namespace {
RaycastHit makeHit(const PhysicsWorld& pw, const btCollisionObject* o, int child, Vector3 point, Vector3 normal,
                   float distance) {
  RaycastHit h;
  h.point = point;
  h.normal = normal.normalized();
  h.distance = distance;
  h.collider = pw.colliderOf(o, child);
  h.rigidbody = h.collider ? h.collider->attachedRigidbody() : nullptr;
  h.transform = h.rigidbody ? &h.rigidbody->transform() : (h.collider ? &h.collider->transform() : nullptr);
  return h;
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                bool hitTriggers) const {
  const float len = direction.length();
  if (len < kEpsilon || !(maxDistance > 0)) return std::nullopt;
  const Vector3 dir = direction / len;
  maxDistance = std::min(maxDistance, 1e6f);  // an "infinite" ray still needs an end
  const float reach = maxDistance + kRayPad;
  const btVector3 from = bt(origin), to = bt(origin + dir * reach);
  ClosestRay cb(from, to, hitTriggers);
  dynamics_->rayTest(from, to, cb);
  if (!cb.hasHit() || cb.m_closestHitFraction * reach > maxDistance) return std::nullopt;
  RaycastHit h = makeHit(*this, cb.m_collisionObject, cb.childIndex, fromBt(cb.m_hitPointWorld),
                         fromBt(cb.m_hitNormalWorld), cb.m_closestHitFraction * reach);
  if (!h.collider) return std::nullopt;
  return h;
}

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
  std::sort(cb.hits.begin(), cb.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
  for (auto& hit : cb.hits) {
    if (hit.fraction * reach > maxDistance) break;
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
  const float len = direction.length();
  if (len < kEpsilon || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
  const Vector3 dir = direction / len;
  const float reach = std::min(maxDistance, 1e6f);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), bt(origin));
  const btTransform to(btQuaternion::getIdentity(), bt(origin + dir * reach));
  ClosestSweep cb(from.getOrigin(), to.getOrigin(), hitTriggers);
  dynamics_->convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit h = makeHit(*this, cb.m_hitCollisionObject, cb.childIndex, fromBt(cb.m_hitPointWorld),
                         fromBt(cb.m_hitNormalWorld), cb.m_closestHitFraction * reach);
  if (!h.collider) return std::nullopt;
  return h;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vector3 centre, float radius, bool hitTriggers) const {
  std::vector<Collider*> out;
  if (!(radius > 0)) return out;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
  Overlaps cb(&probe, hitTriggers);
  dynamics_->contactTest(&probe, cb);
  for (auto& [object, child] : cb.hits) {
    Collider* c = colliderOf(object, child);
    if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

}  // namespace quench

namespace quench {

namespace {
// Character sweeps: solid colliders only, never the character itself, and never a surface the
// motion is leaving (a capsule resting against a wall starts each sweep touching it).
struct CharacterSweep : btCollisionWorld::ClosestConvexResultCallback {
  CharacterSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestConvexResultCallback(from, to), self(self), motion(to - from) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && queryAccepts(proxy, false);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(motion) >= 0) return m_closestHitFraction;
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const btCollisionObject* self;
  btVector3 motion;
  int childIndex = -1;
};
}  // namespace

PhysicsWorld::SweepHit PhysicsWorld::sweepCharacter(const CharacterController& cc, float radius, float height,
                                                    Vector3 from, Vector3 to) const {
  SweepHit out;
  if ((to - from).sqrLength() < 1e-12f) return out;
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
  hit.distance = cb.m_closestHitFraction * length;
  return hit;
}

void PhysicsWorld::characterMoved(CharacterController& cc) { syncColliderPose(cc); }

}  // namespace quench
