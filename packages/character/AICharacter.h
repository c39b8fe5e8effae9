#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "packages/character/CharacterAnimation.h"
#include "packages/character/DamageData.h"
#include "packages/character/Health.h"

namespace quench {
class GameObject;
class NavMeshAgent;
}  // namespace quench

namespace quench::character {

// An AI character of the kit (a guard or a fighter), beside a Health and a NavMeshAgent on the
// same object (origin at the feet), and a collider for the player's strikes to find.
//
// Each frame it looks for the object tagged "Player". Within sightRange it gives chase over
// the navigation mesh and, within attackRange, attacks every attackInterval seconds: a melee
// blow, or a shot whose ray must reach the player's collider first. A hit stops it for
// hitStunTime (and triggers the Animator's "Hit" when it has one) and rouses it: it comes for
// the player wherever they stand. A Guard gives up a player who is out of sightRange (and has
// not hit it for a few seconds) and walks back to its post; a Fighter, once roused, chases on until one of them is dead. At 0 health it
// writes "dead" to the log, goes limp, raises CharacterNotifications::onAIDeath once, and its
// object is removed removeDelay seconds later.
class AICharacter : public Behaviour {
 public:
  enum class Role { Guard, Fighter };
  enum class AttackKind { Melee, Ranged };

  Role role = Role::Guard;
  AttackKind attackKind = AttackKind::Melee;
  float sightRange = 12;        ///< (m) on the ground plane
  float attackRange = 1.6f;     ///< (m) on the ground plane; for shots, also the ray's reach
  int attackDamage = 10;        ///< (points) of one blow or shot
  float attackInterval = 1.2f;  ///< (s) between attacks
  float eyeHeight = 1.5f;       ///< (m) above the feet, where shots start
  float hitStunTime = 0.35f;    ///< (s) it stands still after taking a hit
  float removeDelay = 5;        ///< (s) from death to removal

  bool isDead() const { return dead_; }
  // Chasing or fighting the player now.
  bool isEngaged() const { return engaged_; }
  // Attacks made (blows and shots, hit or not) since it started.
  int attackCount() const { return attacks_; }
  // Where a Guard returns when it gives up: where it stood when it started.
  Vector3 post() const { return post_; }

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

 private:
  void bindHealth();
  void onHitReaction(Health& health, const HitReaction& reaction);
  void onHealthDamaged(Health& health, const DamageData& damage);
  void onHealthDead(Health& health);
  // Whether a ray from the eyes reaches the player before anything else; fills the hit point.
  bool canShoot(const GameObject& player, Vector3& hitPoint) const;
  void strike(GameObject& player, Health& playerHealth, Vector3 hitPoint);
  void face(Vector3 point, float dt);

  Ref<Health> health_;
  CharacterAnimation animation_;
  Vector3 post_;
  Vector3 hitFrom_;
  bool hasHitFrom_ = false;
  bool engaged_ = false;
  bool dead_ = false;
  float cooldown_ = 0;  ///< (s) until the next attack may come
  float stun_ = 0;      ///< (s) of standing still left
  float roused_ = 0;    ///< (s) a Guard keeps chasing out of sight after a hit
  int attacks_ = 0;
};

}  // namespace quench::character
