/*
 * Runs a shot timer and a light timer side by side. When the linked Robot_Move allows it and the
 * shot timer has passed RateOfSpeed, update restarts both, starts the muzzle emitters and raises
 * the static hit event for the player found in start. Every frame without a shot stops the
 * emitters again.
 */
#include "game/enemies/Robot_Gun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

namespace quench::game {

QUENCH_COMPONENT(Robot_Gun) {
  type.field("hitPower", &Robot_Gun::hitPower).unit("points");
  type.field("Accuracy", &Robot_Gun::Accuracy);
  type.field("spawn", &Robot_Gun::spawn);
  type.field("lookAt", &Robot_Gun::lookAt);
  type.field("RateOfSpeed", &Robot_Gun::RateOfSpeed).unit("s");
  type.field("_MuzzleFlash", &Robot_Gun::_MuzzleFlash);
  type.field("_Light", &Robot_Gun::_Light);
  type.field("robot_move", &Robot_Gun::robot_move);
}

namespace {
// (m) a shot is taken to strike this far above the player's feet.
constexpr float kHitHeight = 1.5f;
// (s) the muzzle lights burn this long after a shot; (m) their range meanwhile.
constexpr float kLightTime = 0.1f;
constexpr float kLightRange = 5;
}  // namespace

void Robot_Gun::start() {
  GameObject* found = world().findWithTag("Player");
  // Without a player the gun still flashes and counts shots, but player stays empty and update
  // raises no hit.
  if (!found) {
    Log::error("no player tag in heirarchy , plz add a player in the scene");
    return;
  }
  player = &found->transform();
}

void Robot_Gun::update() {
  const float dt = world().time().deltaTime;
  // Counting stops once the limit is passed. With RateOfSpeed 0.5 and frames of 0.2 s the counter
  // reads 0.2, 0.4, 0.6 and fires on the third; the reset to zero drops the extra 0.1.
  if (_rateofSpeed <= RateOfSpeed) _rateofSpeed += dt;

  // The timer starts at 0.2, so the lights begin dark. A shot zeroes it further down, so they
  // light from the next frame: at 0.04 s per frame they burn for three frames, then go out.
  if (timeout < kLightTime) {
    timeout += dt;
    setLightRange(kLightRange);
  } else {
    setLightRange(0);
  }

  const Robot_Move* move = robot_move.get();
  if (move && move->CanShoot && _rateofSpeed > RateOfSpeed) {
    timeout = 0;
    setEmitting(true);
    _rateofSpeed = 0;
    ++shots_;
    // A gun that found no player has no one to hit: its shot is only seen.
    if (onBulletHitPlayer.handlerCount() > 0 && player) {
      character::DamageData damage;
      damage.value = hitPower;
      damage.staminaBlockCost = 5;
      damage.staminaRecoveryDelay = 1;
      damage.ignoreDefense = true;
      damage.activeRagdoll = false;
      damage.sender = &transform();
      damage.receiver = player;
      damage.hitPosition = player->position() + Vector3{0, kHitHeight, 0};
      damage.recoil_id = 0;
      damage.reaction_id = 0;
      damage.attackName = "Hit";
      onBulletHitPlayer.raise(damage, true);
    }
  } else {
    setEmitting(false);
  }
}

void Robot_Gun::setEmitting(bool on) {
  // Keeps one cache slot per muzzle entry, even if the list changes size; emitterOf indexes
  // flashes_ and relies on this.
  flashes_.resize(_MuzzleFlash.size());
  for (size_t i = 0; i < _MuzzleFlash.size(); ++i) {
    ParticleSystem* ps = emitterOf(i);
    if (!ps) continue;
    if (on) ps->play();
    else if (ps->isEmitting()) ps->stop();
  }
}

ParticleSystem* Robot_Gun::emitterOf(size_t i) {
  Flash& kept = flashes_[i];
  // A kept emitter counts only while its entry is unchanged and it is not being destroyed. An
  // entry with no emitter is searched again at each call, so one added later is found.
  if (kept.object == _MuzzleFlash[i])
    if (ParticleSystem* ps = kept.emitter.get(); ps && !ps->isBeingDestroyed()) return ps;
  kept.object = _MuzzleFlash[i];
  Transform* t = kept.object.get();
  ParticleSystem* ps = t ? t->gameObject().getComponent<ParticleSystem>() : nullptr;
  kept.emitter = ps;
  return ps;
}

void Robot_Gun::setLightRange(float range) {
  for (const Ref<::quench::Light>& light : _Light)
    if (::quench::Light* l = light.get()) l->range = range;
}

}  // namespace quench::game
