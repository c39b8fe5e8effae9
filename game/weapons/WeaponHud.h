#pragma once
// The weapon part of the mission HUD: the rounds left and spare of the weapon in hand, the
// reload control, and the scope controls (raise while the rifle is in hand, lower whenever
// the scope is up, so a zoom kept after switching away can always be undone).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace quench::game {

class Gun;
class RocketLauncher;
class SnaiperRifle;
class WeaponManager;

class WeaponHud : public Behaviour {
 public:
  Ref<WeaponManager> manager;
  Ref<Text> ammoText;          ///< "rounds left / spare"
  Ref<GameObject> aimButton;   ///< raises the scope
  Ref<GameObject> aimOffButton;  ///< lowers it

  void update() override;

  // Reloads the weapon in hand from its spare rounds. A launcher left with no rocket at its
  // muzzle also loads one, so it can fire again.
  void Reload();

  // "7 / 24", with a reminder when the magazine is empty and spares remain.
  static std::string ammoLine(int rounds, int spare);

 private:
  Gun* gun() const;
  SnaiperRifle* rifle() const;
  RocketLauncher* launcher() const;
};

}  // namespace quench::game
