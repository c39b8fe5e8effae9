/*
 * Passes each bullet hit on to the health component beside it, with damage and reaction flag
 * unchanged.
 */
#include "game/mission/PlayerBulletReceiver.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/enemies/Robot_Gun.h"
#include "packages/character/Health.h"

namespace quench::game {

QUENCH_COMPONENT(PlayerBulletReceiver) {}

void PlayerBulletReceiver::awake() { subscribe(Robot_Gun::onBulletHitPlayer, &PlayerBulletReceiver::takeHit); }

void PlayerBulletReceiver::takeHit(const character::DamageData& damage, bool hitReaction) {
  // This is the character kit's Health, not the mission's class of that name; without one the hit
  // is dropped.
  if (auto* health = gameObject().getComponent<character::Health>()) health->takeDamage(damage, hitReaction);
}

}  // namespace quench::game
