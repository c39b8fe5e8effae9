// Colliders and bodies joining and leaving the physics world, and rebuilding a body's Bullet
// objects when its colliders or settings change.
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

// Keeps the lists of colliders and bodies, the Bullet objects behind them and the ownership
// between them in step. bind gives a collider its shape, then either makes it a child of its
// body's compound or gives it a collision object of its own; unbind undoes this. Adding or
// removing a body rebinds the colliders whose nearest body changes. A change to a body's solid
// children or settings ends in rebuildBody, which takes the body out of the dynamics world,
// remakes it and puts it back.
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
  // The last collider fills the gap, so removal needs no search: taking slot 1 of 4 moves the
  // collider in slot 3 to slot 1. If c is itself the last one this writes it onto itself, which is
  // why its slot is set to -1 only afterwards.
  colliders_[slot] = colliders_.back();
  colliders_[slot]->slot_ = static_cast<int>(slot);
  colliders_.pop_back();
  c.slot_ = -1;
  c.physics_ = nullptr;
  // Exit callbacks run in here, so it comes last, when c is out of the lists and a repeated
  // removal returns at the guard above.
  endContactsOf(c);
}

void PhysicsWorld::addBody(Rigidbody& b) {
  if (b.physics_) return;
  GameObject& go = b.gameObject();
  // A refused body keeps a null physics_, so a later removeBody on it returns at once.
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
  // The mass, inertia and empty shape only satisfy the constructor; rebuildBody below sets the
  // real ones.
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
      // A collider under a nested body still finds that body first and is not touched. The others
      // must leave their old compound, or give up their own object, before they are bound again.
      unbind(*c);
      bind(*c);
    }
}

void PhysicsWorld::removeBody(Rigidbody& b) {
  if (b.physics_ != this) return;
  ++bodyChanges_;
  // Its colliders go back to being static, or to the next body up.
  std::vector<Collider*> owned;
  // Gathered first because unbind clears owner_, and the same colliders are needed again at the
  // end.
  for (Collider* c : colliders_)
    if (c->owner_ == &b) owned.push_back(c);
  // Unbinding a solid child rebuilds the body, so this must happen while its Bullet objects still
  // exist.
  for (Collider* c : owned) unbind(*c);
  if (b.inWorld_) {
    wakeTouching(*b.body_);
    dynamics_->removeRigidBody(b.body_.get());
  }
  b.inWorld_ = false;
  // The Bullet body points at its shape and motion state without owning them, so it is freed
  // before them.
  b.body_.reset();
  b.compound_.reset();
  b.emptyShape_.reset();
  b.motion_.reset();
  b.children_.clear();

  // This must precede the rebinding below, or findOwner would hand the colliders back to the
  // departing body.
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

// Walks up from the collider's own object, so the nearest body wins. A character never belongs to
// a body, even when parented under one.
Rigidbody* PhysicsWorld::findOwner(const Collider& c) const {
  if (c.isCharacter_) return nullptr;
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    auto it = bodyByObject_.find(&t->gameObject());
    if (it != bodyByObject_.end()) return it->second;
  }
  return nullptr;
}

// Expects an unbound collider. A trigger under a body records its owner but still gets its own
// object, since only solid colliders join the compound.
void PhysicsWorld::bind(Collider& c) {
  c.poseSynced_ = false;
  ++c.bulletChanges_;
  c.owner_ = findOwner(c);
  c.builtDims_ = c.shapeDims();
  c.builtTrigger_ = c.isTrigger;
  c.shape_ = makeShape(c.builtDims_);
  c.breakingThreshold_ = breakingThresholdOf(*c.shape_);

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
    // Bullet's default near callback skips a pair when neither side is active, so a sleeping body
    // resting on this collider is not tested again.
    o.setActivationState(ISLAND_SLEEPING);
  }
  dynamics_->addCollisionObject(&o, group, maskOf(group));
}

// Wakes bodies that may have lost their support, which would otherwise sleep on in mid-air. Call
// it before the object leaves the world, as removal discards its manifolds. A manifold may hold no
// points, so a body that is merely near wakes too.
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

void PhysicsWorld::wakeTouchingMoved() {
  const uint64_t step = stepCount_ + 1;
  // Stamps run one ahead of stepCount_: with 41 steps counted, a collider stamped 42 has moved.
  // The user index is checked first because a body's user pointer is a Rigidbody, not a Collider.
  auto moved = [step](const btCollisionObject* o) {
    return o->getUserIndex() == kOwnCollider && static_cast<const Collider*>(o->getUserPointer())->movedInStep_ == step;
  };
  const int n = dispatcher_->getNumManifolds();
  for (int m = 0; m < n; ++m) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    auto* o0 = const_cast<btCollisionObject*>(manifold->getBody0());
    auto* o1 = const_cast<btCollisionObject*>(manifold->getBody1());
    if (o1->getUserIndex() == kBody && moved(o0)) o1->activate(true);
    if (o0->getUserIndex() == kBody && moved(o1)) o0->activate(true);
  }
}

// Leaves entries in contacts_ alone, so a collider that is unbound and bound again keeps its
// ongoing pairs; removeCollider ends them itself.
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
    // A trigger has an owner but is not among its children, so it is not found here and causes no
    // rebuild.
    if (auto it = std::find(kids.begin(), kids.end(), &c); it != kids.end()) {
      kids.erase(it);
      // The compound must let go of the shape before the shape is freed.
      rebuildBody(*owner);
    }
  }
  c.shape_.reset();
}

// Reuses the same btRigidBody, so a dynamic body keeps its velocity through a rebuild, apart from
// frozen axes. Needs body_ and every child's shape to exist.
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
    // Child i of the compound is always children_[i]; touchTrigger relies on this to get from a
    // child shape to its collider.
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
    // The entries hold volumes until here: with mass 10, volumes 1 and 3 become 2.5 and 7.5. If
    // the total volume is zero, the mass is shared equally.
    for (btScalar& m : masses) m = volume > 0 ? m / volume * mass : mass / static_cast<float>(masses.size());
    b.compound_->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    // Undoes the shift of the body's frame to the centre of mass, so each child keeps its world
    // pose.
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
  b.boundsStale_ = true;
  ++b.poseChanges_;
  b.breakingThreshold_ = breakingThresholdOf(*body.getCollisionShape());
  const btTransform bodyWorld = objectWorld * principal;
  body.setCenterOfMassTransform(bodyWorld);
  // Bullet takes a kinematic body's velocity from the gap between its interpolation pose and its
  // motion state's pose. All are set alike so that a shifted centre of mass does not read as
  // movement.
  body.setInterpolationWorldTransform(bodyWorld);
  b.motion_->setWorldTransform(bodyWorld);

  // setMassProps marks a body of zero mass as static, so flags left from an earlier kinematic
  // build are cleared first.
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
    // The world-space inertia was last computed from the old mass properties, so it is refreshed
    // here.
    body.updateInertiaTensor();
    // Forced, because setActivationState does not leave DISABLE_DEACTIVATION, the state a formerly
    // kinematic body is in.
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
  // The factors only scale later forces and impulses, so speed already held along a frozen axis is
  // removed here: (3, 2, 0) with X frozen becomes (0, 2, 0).
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());

  // Drag as "v ← v / (1 + drag·dt)" per fixed step, in Bullet's "v ← v·(1 − d)^dt".
  auto damping = [](float drag) {
    const float dt = Time::kFixedDelta;
    // For example, a step of 0.02 and drag 1 should scale speed by 1/1.02 per step; over 50 steps
    // that is about 0.37, so d is about 0.63. Negative drag counts as none.
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + std::max(drag, 0.0f) * dt), 1.0f / dt), 0.0f, 1.0f);
  };
  body.setDamping(damping(b.drag), damping(b.angularDrag));

  // A body without solid colliders gets group and mask 0: it is still simulated but collides with
  // nothing.
  const int group = empty ? 0 : (b.isKinematic ? kKinematic : kDynamic);
  dynamics_->addRigidBody(&body, group, empty ? 0 : maskOf(group));
  // addRigidBody does not touch gravity on a body flagged BT_DISABLE_WORLD_GRAVITY, so without the
  // explicit zero, switching useGravity off would leave the old pull in place.
  body.setGravity(b.useGravity ? dynamics_->getGravity() : btVector3(0, 0, 0));
  b.inWorld_ = true;

  // Stores the mass as given, not the raised minimum, so a mass of 0 does not look changed at each
  // comparison.
  b.appliedMass_ = b.mass;
  b.appliedDrag_ = b.drag;
  b.appliedAngularDrag_ = b.angularDrag;
  b.appliedGravity_ = b.useGravity;
  b.appliedKinematic_ = b.isKinematic;
  b.appliedConstraints_ = b.constraints;
}

// Catches direct writes to the body's fields by comparing them with the values last applied. Any
// difference costs a full rebuild, which also wakes a sleeping body.
void PhysicsWorld::applyBodySettings(Rigidbody& b) {
  if (b.mass != b.appliedMass_ || b.drag != b.appliedDrag_ || b.angularDrag != b.appliedAngularDrag_ ||
      b.useGravity != b.appliedGravity_ || b.isKinematic != b.appliedKinematic_ ||
      b.constraints != b.appliedConstraints_)
    rebuildBody(b);
}

}  // namespace quench
