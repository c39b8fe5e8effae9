#pragma once
// Shows exactly one of the player's three weapons and steps through them 1 -> 2 -> 3 -> 1
// from a HUD control, playing the shown weapon's draw clip. Hidden weapons keep their
// ammunition and aim; only the shown one answers the fire control.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace quench::game {

class SnaiperRifle;

class WeaponManager : public Behaviour {
 public:
  int current_Weapon = 0;  ///< 1..3 once started; the start value picks the weapon before the first
  // True while neither watched weapon is aiming. Kept up to date; switching does not wait for it.
  bool can_change_weapons = true;
  Ref<GameObject> weapon1, weapon2, weapon3;
  // The two weapons whose aim is watched. An empty one counts as not aiming.
  Ref<SnaiperRifle> gun, snaiper_rifle;

  void start() override;
  void update() override;

  void Switch();
  void Null_Weapons();

  // The object of the weapon now shown, or null before the first switch.
  GameObject* currentWeaponObject() const;

  // Draw clips, by weapon number.
  static constexpr const char* kRifleDraw = "SniperRifle_On";
  static constexpr const char* kLauncherDraw = "RocketLauncher_On";

 private:
  void show(const Ref<GameObject>& weapon, const char* drawClip);
};

}  // namespace quench::game
