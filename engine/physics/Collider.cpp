#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace quench {

Collider::Collider() = default;

Collider::~Collider() {
  // Normally onDisable has already taken the collider out; this covers a world torn down in an
  // unusual order.
  if (physics_) physics_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return owner_; }

Vector3 Collider::worldCenter() const { return transform().transformPoint(center); }

void Collider::onEnable() {
  if (PhysicsWorld* p = PhysicsWorld::of(*this)) p->addCollider(*this);
}

void Collider::onDisable() {
  if (physics_) physics_->removeCollider(*this);
}

}  // namespace quench

using quench::Collider;
QUENCH_COMPONENT(Collider) {
  type.field("isTrigger", &Collider::isTrigger);
  type.field("material", &Collider::material);
  type.field("center", &Collider::center).unit("m");
}
