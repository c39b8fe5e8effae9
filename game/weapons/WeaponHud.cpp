/*
 * Polls the weapons each frame and writes what it finds into the HUD, keeping no state of its own.
 * The typed getters look for a component on the object that WeaponManager currently shows, so
 * normally one of them answers and the others return null. The scope controls search all three
 * slots instead.
 */
#include "game/weapons/WeaponHud.h"

#include "engine/core/TypeBuilder.h"
#include "game/weapons/Gun.h"
#include "game/weapons/RocketLauncher.h"
#include "game/weapons/SnaiperRifle.h"
#include "game/weapons/WeaponManager.h"

namespace quench::game {

QUENCH_COMPONENT(WeaponHud) {
  type.field("manager", &WeaponHud::manager);
  type.field("ammoText", &WeaponHud::ammoText);
  type.field("aimButton", &WeaponHud::aimButton);
  type.field("aimOffButton", &WeaponHud::aimOffButton);
  type.method("Reload", &WeaponHud::Reload);
}

namespace {

template <class T>
T* weaponOf(const Ref<WeaponManager>& manager) {
  GameObject* shown = manager ? manager->currentWeaponObject() : nullptr;
  // A weapon object that has been switched off counts as not in hand, even if its slot is the
  // current one.
  return shown && shown->activeSelf() ? shown->getComponent<T>() : nullptr;
}

// The rifle, shown or not: the scope can be up while another weapon is in hand.
SnaiperRifle* anyRifle(const Ref<WeaponManager>& manager) {
  if (!manager) return nullptr;
  // The first rifle in slot order wins.
  for (const Ref<GameObject>* w : {&manager->weapon1, &manager->weapon2, &manager->weapon3})
    if (GameObject* o = w->get())
      if (auto* r = o->getComponent<SnaiperRifle>()) return r;
  return nullptr;
}

}  // namespace

Gun* WeaponHud::gun() const { return weaponOf<Gun>(manager); }
SnaiperRifle* WeaponHud::rifle() const { return weaponOf<SnaiperRifle>(manager); }
RocketLauncher* WeaponHud::launcher() const { return weaponOf<RocketLauncher>(manager); }

std::string WeaponHud::ammoLine(int rounds, int spare) {
  std::string line = std::to_string(rounds) + " / " + std::to_string(spare);
  // 0 rounds and 24 spare give "0 / 24  RELOAD"; with 0 spare there is no reminder, as a reload
  // would bring nothing.
  if (rounds <= 0 && spare > 0) line += "  RELOAD";
  return line;
}

void WeaponHud::update() {
  // Stays empty when no known weapon is in hand, which clears the text.
  std::string line;
  if (Gun* g = gun()) line = ammoLine(g->curAmmo, g->inventoryAmmo);
  if (SnaiperRifle* r = rifle()) line = ammoLine(r->curAmmo, r->inventoryAmmo);
  if (RocketLauncher* l = launcher()) line = ammoLine(l->curAmmo, l->inventoryAmmo);
  if (Text* t = ammoText.get()) t->setText(line);

  SnaiperRifle* scope = anyRifle(manager);
  const bool scoped = scope && scope->aim;
  // At most one of the two controls is active, since this one needs the scope down and the other
  // needs it up.
  if (GameObject* b = aimButton.get()) b->setActive(rifle() != nullptr && !scoped);
  if (GameObject* b = aimOffButton.get()) b->setActive(scoped);
}

void WeaponHud::Reload() {
  if (Gun* g = gun()) g->Reload();
  if (SnaiperRifle* r = rifle()) r->Reload();
  if (RocketLauncher* l = launcher()) {
    // The refill comes first because Reload_ loads a rocket only if some are left.
    l->Reload();
    if (!l->loadedRocket()) l->Reload_();
  }
}

}  // namespace quench::game
