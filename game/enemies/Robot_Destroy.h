#pragma once
// An enemy robot's hit points: shown on a 3D label, lowered by fire zones, melee colliders,
// explosions and the player's hit-scan weapons; at zero the robot is removed, a ragdoll takes
// its exact pose, and its death is announced.
#include <cstdint>
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace quench {
class AudioSource;
class Prefab;
class TextMesh;
}  // namespace quench

namespace quench::game {

class Robot_Destroy : public Behaviour {
 public:
  // Raised once for every robot that dies.
  static inline Event<> onSHootingRobotDeath;

  int gun_damage = 0;             ///< not read by any operation
  int machine_damage = 0;         ///< not read by any operation
  int submachinegun_damage = 0;   ///< not read by any operation
  int sniperrifle_damage = 0;     ///< per hit of the player's gun or rifle
  int explosion_damage = 0;       ///< per frame inside an explosion
  int firedamage = 0;             ///< per physics step in a "Fire" trigger
  int knifedamage = 0;            ///< per contact begun with an "Ignore Ragdoll" collider
  float Robot_health = 100;       ///< may go below zero
  AssetRef<Prefab> ragdoll;
  Ref<TextMesh> robot_health;     ///< shows Robot_health
  Ref<AudioSource> audioSource;
  AssetRef<AudioClip> deathSound;

  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;

  // Copies the world pose of `src` onto `dst`, then into each child of `dst` from the first
  // child of `src` with the same name; unmatched children keep their pose. Never scale.
  static void CopyTransformsRecurse(const Transform& src, Transform& dst);
  // "100", "87.5", "-12": the number in its shortest general form.
  static std::string formatHealth(float value);

 private:
  // The label's text and the health it was worked out for (bit for bit: "-0" is not "0"): the
  // label is set every frame, the health changes seldom.
  std::string healthText_;
  uint32_t healthTextOf_ = 0;
  bool healthTextKept_ = false;
};

}  // namespace quench::game
