/*
 * Queries the physics world each frame for the colliders within Radius and acts on the object
 * carrying each one. Robots have Robot_health lowered directly, and Robot_Destroy notices the
 * result in its own update.
 */
#include "game/enemies/Explosion.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Robot_Destroy.h"

namespace quench::game {

QUENCH_COMPONENT(Explosion) {
  type.field("Radius", &Explosion::Radius).unit("m");
  type.field("Force", &Explosion::Force);
}

void Explosion::update() {
  if (PhysicsWorld* physics = PhysicsWorld::of(*this)) {
    const Vector3 centre = transform().position();
    for (Collider* c : physics->overlapSphere(centre, Radius)) {
      GameObject& hit = c->gameObject();
      // Taken once per collider found per frame: at explosion_damage 5, ten frames with one
      // collider inside cost 50 points.
      if (auto* robot = hit.getComponent<Robot_Destroy>()) robot->Robot_health -= static_cast<float>(robot->explosion_damage);
      if (hit.compareTag("CanBeRigidbody")) {
        Rigidbody* body = hit.getComponent<Rigidbody>();
        // A tagged object without a body gains one here; later frames find that body and push it
        // again.
        if (!body) body = &hit.addComponent<Rigidbody>();
        body->addExplosionForce(Force, centre, Radius, 0);
      }
    }
  }
  // Asked again every frame; the first request decides, so the burst lives 0.2 s.
  world().destroy(gameObject(), 0.2f);
}

}  // namespace quench::game
