#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "packages/character/CharacterAnimation.h"
#include "packages/character/Health.h"
#include "packages/character/ThirdPersonCamera.h"

namespace quench::character {

// The player character of the shooter kit, beside a CharacterController (the capsule, with
// its origin at the feet) and a Health on the same object.
//
// Each frame: the "Horizontal" and "Vertical" axes (keys, the on-screen stick, a game pad)
// move it relative to the camera's facing on the ground, at walkSpeed (aimWalkSpeed while
// aiming), turning toward the motion (while aiming it faces where the camera looks); gravity
// pulls it down until the capsule is grounded. `attackButton`, or attack() from an on-screen
// control, strikes the AI characters just ahead. When its Health reaches 0 it writes
// "player dead" to the log, goes limp (the Animator's "fall" state or a LimpFall), stops
// taking input and raises CharacterNotifications::onPlayerDeath, once.
//
// Damage reaches it through Health::takeDamage(const DamageData&, bool), which the game
// subscribes to its enemies' hit events. Each accepted hit sets the Animator's "Hit" trigger
// and the trigger of the side it came from ("HitFront", "HitBack", "HitLeft", "HitRight"), so
// a scene's animator can flinch toward the shooter.
class ThirdPersonController : public Behaviour {
 public:
  // Movement is relative to this transform's facing; empty: the main camera's, else the world's.
  Ref<Transform> cameraTransform;
  // The camera told when aiming starts and ends; optional.
  Ref<ThirdPersonCamera> cameraRig;
  float walkSpeed = 4.5f;      ///< (m/s)
  float aimWalkSpeed = 2.0f;   ///< (m/s) while aiming
  float turnSpeed = 600;       ///< (degrees/s)
  float gravity = 20;          ///< (m/s²)
  int attackDamage = 25;       ///< (points) of one strike
  float attackReach = 1.0f;    ///< (m) from the feet to the strike's centre, along the facing
  float attackHeight = 1.0f;   ///< (m) of the strike's centre above the feet
  float attackRadius = 0.8f;   ///< (m) of the strike's sphere
  float attackCooldown = 0.5f; ///< (s) between strikes
  // Named input button that strikes; empty: only attack() does.
  std::string attackButton = "Fire2";

  void setAiming(bool aiming);
  bool isAiming() const { return aiming_; }
  // Strikes ahead: every live AI character with a collider in the strike's sphere takes a hit
  // of attackDamage. Returns how many were hit; 0 while cooling down or dead.
  int attack();
  bool isDead() const { return dead_; }
  // (m/s) of the latest frame's move.
  Vector3 velocity() const { return velocity_; }

  void onEnable() override;
  void start() override;
  void update() override;

 private:
  void bindHealth();
  void onHealthDamaged(Health& health, const DamageData& damage);
  void onHitReaction(Health& health, const HitReaction& reaction);
  void onHealthDead(Health& health);
  Vector3 viewForward() const;

  Ref<Health> health_;
  CharacterAnimation animation_;
  bool aiming_ = false;
  bool dead_ = false;
  float verticalSpeed_ = 0;  ///< (m/s) positive up
  float cooldown_ = 0;       ///< (s) until the next strike may start
  Vector3 velocity_;
  Vector3 hitFrom_;  ///< (m) where the latest hit came from
  bool hasHitFrom_ = false;
};

}  // namespace quench::character
