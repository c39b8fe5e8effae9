#pragma once
// One hit, as the attacker describes it to whoever takes it (Health::takeDamage and the
// character controllers). A plain record: the attacker fills a new one for every hit.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace quench::character {

struct DamageData {
  int value = 0;                     ///< health points the hit takes
  float staminaBlockCost = 0;        ///< stamina a blocking character pays for it
  float staminaRecoveryDelay = 0;    ///< (s) before a blocker's stamina recovers
  bool ignoreDefense = false;        ///< no defence of the receiver lessens it
  bool activeRagdoll = false;        ///< the hit throws the receiver into its ragdoll
  Ref<Transform> sender;             ///< where the hit came from (the gun, the fist)
  Ref<Transform> receiver;           ///< who was hit
  Vector3 hitPosition;               ///< world position of the hit
  int recoil_id = 0;                 ///< which recoil plays when no hit reaction is asked for
  int reaction_id = 0;               ///< which hit reaction plays when one is asked for
  std::string attackName;            ///< the attack's name ("Hit")
};

}  // namespace quench::character
