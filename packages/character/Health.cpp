/*
 * Turns hits into lost health, a chosen reaction and a single death. Both takeDamage and setHealth
 * end in die, whose dead_ flag makes later calls to any of the three return at once. Results are
 * stored before the events go out, so listeners read the new values.
 */
#include "packages/character/Health.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Mathf.h"

namespace quench::character {

namespace {
void describeHealth(TypeBuilder<Health>& type) {
  type.field("maxHealth", &Health::maxHealth).unit("points");
  type.field("health", &Health::health).unit("points");
  type.field("defense", &Health::defense).unit("points");
}
// Registered under a name of its own: the game has a behaviour called Health as well.
[[maybe_unused]] const bool healthRegistered = registerComponentType<Health>("CharacterHealth", &describeHealth);
}  // namespace

void Health::takeDamage(const DamageData& damage, bool hitReaction) {
  if (dead_ || health <= 0) return;
  const float value = static_cast<float>(damage.value);
  // With defense 5, a hit of 20 takes 15 and one of 3 takes 0, yet both raise the events.
  const float taken = std::max(0.0f, damage.ignoreDefense ? value : value - defense);
  health = std::max(0.0f, health - taken);
  lastDamageTaken_ = taken;

  HitReaction reaction;
  reaction.kind = hitReaction ? HitReaction::Kind::Reaction : HitReaction::Kind::Recoil;
  reaction.id = hitReaction ? damage.reaction_id : damage.recoil_id;
  // Without a sender the side keeps its default, Front.
  if (Transform* sender = damage.sender.get()) reaction.side = sideOf(transform(), sender->position());
  reaction.attackName = damage.attackName;
  lastHitReaction_ = reaction;

  onHitReaction.raise(*this, reaction);
  onReceiveDamage.raise(*this, damage);
  // Tested after the listeners ran: one that calls setHealth above 0 averts the death.
  if (health <= 0) die();
}

void Health::setHealth(float value) {
  if (dead_) return;
  // The inner max keeps the bounds ordered when maxHealth is negative, as std::clamp requires.
  health = std::clamp(value, 0.0f, std::max(0.0f, maxHealth));
  if (health <= 0) die();
}

void Health::die() {
  if (dead_) return;
  // Set before raising, so a listener calling back in cannot raise onDead again.
  dead_ = true;
  onDead.raise(*this);
}

HitSide Health::sideOf(const Transform& receiver, Vector3 senderPosition) {
  Vector3 local = receiver.inverseTransformDirection(senderPosition - receiver.position());
  local.y = 0;
  if (std::fabs(local.x) < kEpsilon && std::fabs(local.z) < kEpsilon) return HitSide::Front;
  // A sender 2 right and 1 ahead gives about 63 degrees, hence Right.
  const float angle = std::atan2(local.x, local.z) * kRadToDeg;  // 0 ahead, +90 to the right
  if (std::fabs(angle) <= 45.0f) return HitSide::Front;
  if (std::fabs(angle) >= 135.0f) return HitSide::Back;
  return angle > 0 ? HitSide::Right : HitSide::Left;
}

}  // namespace quench::character
