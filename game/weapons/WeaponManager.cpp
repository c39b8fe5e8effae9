/*
 * Keeps one weapon object active by switching all three off and then turning on the one selected
 * by current_Weapon. Start runs the same step as the HUD control, so the stored number is advanced
 * before anything is shown: a start value of 0 brings up weapon 1. Update only publishes whether a
 * watched weapon is aiming.
 */
#include "game/weapons/WeaponManager.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/TypeBuilder.h"
#include "game/weapons/SnaiperRifle.h"

namespace quench::game {

QUENCH_COMPONENT(WeaponManager) {
  type.field("current_Weapon", &WeaponManager::current_Weapon);
  type.field("can_change_weapons", &WeaponManager::can_change_weapons);
  type.field("weapon1", &WeaponManager::weapon1);
  type.field("weapon2", &WeaponManager::weapon2);
  type.field("weapon3", &WeaponManager::weapon3);
  type.field("gun", &WeaponManager::gun);
  type.field("snaiper_rifle", &WeaponManager::snaiper_rifle);
  type.method("Switch", &WeaponManager::Switch);
  type.method("Null_Weapons", &WeaponManager::Null_Weapons);
}

void WeaponManager::start() {
  Null_Weapons();
  Switch();
}

void WeaponManager::update() {
  const bool rifleAims = snaiper_rifle && snaiper_rifle->aim;
  const bool gunAims = gun && gun->aim;
  can_change_weapons = !(rifleAims || gunAims);
}

void WeaponManager::Null_Weapons() {
  for (Ref<GameObject>* w : {&weapon1, &weapon2, &weapon3})
    if (GameObject* o = w->get()) o->setActive(false);
}

void WeaponManager::show(const Ref<GameObject>& weapon, const char* drawClip) {
  // Hiding comes before the null test, so an empty slot leaves no weapon shown while
  // current_Weapon still points at it.
  Null_Weapons();
  GameObject* o = weapon.get();
  if (!o) return;
  o->setActive(true);
  if (auto* anim = o->getComponent<Animation>()) anim->play(drawClip);
}

void WeaponManager::Switch() {
  int n = current_Weapon + 1;
  // From 3 the step gives 4 and wraps to 1. The clamp below catches negative start values: -5
  // becomes -4, then 1.
  if (n > 3) n = 1;
  current_Weapon = std::clamp(n, 1, 3);
  if (current_Weapon == 1) show(weapon1, kRifleDraw);
  if (current_Weapon == 2) show(weapon2, kRifleDraw);
  if (current_Weapon == 3) show(weapon3, kLauncherDraw);
}

GameObject* WeaponManager::currentWeaponObject() const {
  switch (current_Weapon) {
    case 1: return weapon1.get();
    case 2: return weapon2.get();
    case 3: return weapon3.get();
    default: return nullptr;
  }
}

}  // namespace quench::game
