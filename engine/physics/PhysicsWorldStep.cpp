// One fixed step: poses from the transforms into Bullet, the simulation, poses back out.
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
    // Bodies resting on a static collider that moves must not hang where it was; they are
    // woken after the sync, in one pass for every collider that moved (the contacts cannot
    // change until the simulation runs).
    c.movedInStep_ = stepCount_ + 1;
    collidersMoved_ = true;
    c.object_->setWorldTransform(pose);
    c.object_->setInterpolationWorldTransform(pose);
    dynamics_->updateSingleAabb(c.object_.get());
  } else if (c.owner_ && c.childIndex_ >= 0) {
    Rigidbody& owner = *c.owner_;
    btCompoundShape& compound = *owner.compound_;
    const btTransform local = (objectPose(owner.transform()) * comOf(owner)).inverse() * colliderPose(c);
    if (samePose(local, compound.getChildTransform(c.childIndex_))) return;
    ++c.bulletChanges_;
    c.movedInStep_ = stepCount_ + 1;
    compound.updateChildTransform(c.childIndex_, local, true);
    owner.boundsStale_ = true;  // the compound's bounds changed, not only its pose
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
  collidersMoved_ = false;
  for (Collider* c : colliders_) syncColliderPose(*c);
  if (collidersMoved_) wakeTouchingMoved();

  triggerTouches_.clear();
  dynamics_->stepSimulation(dt, 0);
  // Still pairs not met in this step have parted or stopped standing still.
  std::erase_if(stillPairs_, [step = stepCount_ + 1](const auto& entry) { return entry.second.seenStep != step; });
  // Bullet leaves moved bodies' bounds as they were before integration; queries until the next
  // step need them where the bodies are now (only awake dynamic bodies moved in the step).
  dynamics_->updateAabbs();

  // Parents first, so a child body's world pose is not spoiled by its parent's write. Only the
  // bodies that write take part: a kinematic body follows its transform and writes nothing
  // unless it was moved by movePosition or moveRotation.
  writeOrder_.clear();
  for (Rigidbody* b : bodies_) {
    if (b->isKinematic && !b->hasMoveTarget_) continue;
    int depth = 0;
    for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++depth;
    writeOrder_.emplace_back(depth, b);
  }
  std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](auto& x, auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : writeOrder_) writeBodyToTransform(*b);

  ++stepCount_;
  collectContacts();
}

}  // namespace quench
