/*
 * Idles until Activate is set, then each frame moves the rocket, turns it by the current wobble
 * and looks ahead for something to hit. A hit or the end of its flight time leads to Dead(), which
 * leaves the explosions, frees the smoke trail and removes the rocket.
 */
#include "game/weapons/Rocket.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneBuilder.h"

namespace quench::game {

QUENCH_COMPONENT(Rocket) {
  type.field("Activate", &Rocket::Activate);
  type.field("Speed", &Rocket::Speed).unit("m/s");
  type.field("Scatter", &Rocket::Scatter).unit("deg/s");
  type.field("physicExplosion", &Rocket::physicExplosion);
  type.field("graphicExplosion", &Rocket::graphicExplosion);
  type.field("Smoke", &Rocket::Smoke);
  type.field("Fire", &Rocket::Fire);
  type.method("Dead", &Rocket::Dead);
}

namespace {
// Gives null for an empty reference as well as for an object without a particle system, so callers
// need one check.
ParticleSystem* emitterOf(const Ref<Transform>& t) { return t ? t->gameObject().getComponent<ParticleSystem>() : nullptr; }
}  // namespace

void Rocket::start() {
  // Keeps a loaded rocket from smoking and burning before it is fired.
  if (ParticleSystem* smoke = emitterOf(Smoke)) smoke->stop();
  if (ParticleSystem* flame = emitterOf(Fire)) flame->stop();
}

void Rocket::update() {
  if (!Activate) return;
  // The isEmitting test makes this start the emitter once rather than on each frame of flight.
  if (ParticleSystem* smoke = emitterOf(Smoke); smoke && !smoke->isEmitting()) smoke->play();
  if (ParticleSystem* flame = emitterOf(Fire); flame && !flame->isEmitting()) flame->play();

  const float dt = world().time().deltaTime;
  timeout += dt;
  lifetimeout += dt;
  if (timeout > kWobblePeriod) {
    // _scatter is 0 until the first draw, so the first 2 s are flown straight. A Scatter of 10
    // draws whole rates from -10 to 9.
    _scatter = world().random().range(-Scatter, Scatter);
    timeout = 0;
  }
  Transform& t = transform();
  t.setPosition(t.position() + t.forward() * (Speed * dt));
  // One angle serves both axes, so pitch and yaw change together: a rate of 5 over 0.02 s turns
  // 0.1 degrees about each.
  const float turn = static_cast<float>(_scatter) * dt;
  t.rotateAround(t.position(), t.right(), turn);
  t.rotateAround(t.position(), t.up(), turn);

  if (PhysicsWorld* physics = world().findSystem<PhysicsWorld>())
    if (physics->raycast(t.position(), t.forward(), kReach)) Dead();
  if (lifetimeout > kLifetime) Dead();
}

void Rocket::Dead() {
  Transform& t = transform();
  // The burst is placed at the far end of the look-ahead ray, not at the point the ray struck.
  const Vector3 at = t.position() + t.forward() * kReach;
  const Quaternion rot = t.rotation();
  if (physicExplosion) instantiateTemplate(world(), *physicExplosion, at, rot);
  if (graphicExplosion) instantiateTemplate(world(), *graphicExplosion, at, rot);
  if (Transform* smoke = Smoke.get()) {
    if (ParticleSystem* emitter = smoke->gameObject().getComponent<ParticleSystem>()) emitter->stop();
    // The trail must leave the rocket before the rocket is destroyed, or it would vanish with it.
    // Its emitter is stopped first, so what lingers is the smoke already in the air.
    smoke->setParent(nullptr, true);
    world().destroy(smoke->gameObject(), kSmokeLinger);
  }
  world().destroy(gameObject());
}

}  // namespace quench::game
