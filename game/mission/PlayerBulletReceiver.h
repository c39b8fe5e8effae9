#pragma once
// Sits on the player: while it is enabled, the player's health takes the robots' gun hits.
#include "engine/core/Behaviour.h"
#include "packages/character/DamageData.h"

namespace quench::game {

class PlayerBulletReceiver : public Behaviour {
 public:
  void awake() override;

 private:
  void takeHit(const character::DamageData& damage, bool hitReaction);
};

}  // namespace quench::game
