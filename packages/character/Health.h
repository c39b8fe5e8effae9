#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "packages/character/DamageData.h"
#include "packages/character/HitReaction.h"

namespace quench {
class Transform;
}

namespace quench::character {

// A character's health. Hits come in through takeDamage; the character's controller, its
// animation and the game listen to the events: every accepted hit raises onHitReaction and
// then onReceiveDamage, and the hit that brings health to 0 raises onDead, once. A dead
// character takes no more damage. (Described for scene files as "CharacterHealth".)
class Health : public Behaviour {
 public:
  float maxHealth = 100;  ///< (points)
  float health = 100;     ///< (points) current; change it through takeDamage or setHealth
  float defense = 0;      ///< (points) taken off each hit's value, unless the hit ignores defence

  // While health > 0: lowers it by the hit's value less defence (never by less than 0, never
  // below 0), picks the reaction (`hitReaction` true: the record's reaction_id, else its
  // recoil_id) turned toward the side the sender stands on, and raises the events.
  void takeDamage(const DamageData& damage, bool hitReaction);
  // Kept within 0..maxHealth; reaching 0 this way kills as a hit would. Does nothing once dead.
  void setHealth(float value);

  bool isDead() const { return dead_; }
  // The reaction chosen for the latest accepted hit; empty before the first.
  const std::optional<HitReaction>& lastHitReaction() const { return lastHitReaction_; }
  // Health points the latest accepted hit took.
  float lastDamageTaken() const { return lastDamageTaken_; }

  Event<Health&, const HitReaction&> onHitReaction;
  Event<Health&, const DamageData&> onReceiveDamage;
  Event<Health&> onDead;

  // The side of `receiver` that a hit from `senderPosition` strikes, judged on the ground
  // plane: within 45 degrees of its forward is the front, within 45 of its back the back.
  // A sender straight above or below, or at the same place, counts as the front.
  static HitSide sideOf(const Transform& receiver, Vector3 senderPosition);

 private:
  void die();

  bool dead_ = false;
  std::optional<HitReaction> lastHitReaction_;
  float lastDamageTaken_ = 0;
};

}  // namespace quench::character
