#pragma once
// The player's health on the HUD: a bar filled to health / maxHealth, the number beside it,
// and a red flash over the screen for a moment after every hit, so a player under fire feels
// it even while looking elsewhere.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "packages/character/Health.h"

namespace quench::game {

class PlayerHealthBar : public Behaviour {
 public:
  Ref<character::Health> health;  ///< the player's
  Ref<Image> fill;                ///< a filled image
  Ref<Text> value;                ///< the health as a whole number
  Ref<Image> hitFlash;            ///< full-screen; its alpha flashes on a hit
  float flashAlpha = 0.45f;       ///< alpha right after a hit
  float flashTime = 0.35f;        ///< (s) of game time for the flash to fade

  void start() override;
  void update() override;

 private:
  void onHit(character::Health& health, const character::DamageData& damage);
  void show();

  float flashLeft_ = 0;  ///< (s)
};

}  // namespace quench::game
