#pragma once
// The enemy robot's gun. Each shot that reaches the player raises onBulletHitPlayer with the
// damage record and whether the player should play a hit reaction; the player's health takes
// it (see PlayerBulletReceiver). The gun's own behaviour comes with the robot's movement and aim.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "packages/character/DamageData.h"

namespace quench::game {

class Robot_Gun : public Behaviour {
 public:
  static inline Event<const character::DamageData&, bool> onBulletHitPlayer;
};

}  // namespace quench::game
