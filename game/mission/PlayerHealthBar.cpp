/*
 * A hit only restarts a timer; the drawing is done in show, which start calls once and update
 * calls each frame after running the timer down. Health is read afresh each time, so changes that
 * raise no damage event reach the bar too.
 */
#include "game/mission/PlayerHealthBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench::game {

QUENCH_COMPONENT(PlayerHealthBar) {
  type.field("health", &PlayerHealthBar::health);
  type.field("fill", &PlayerHealthBar::fill);
  type.field("value", &PlayerHealthBar::value);
  type.field("hitFlash", &PlayerHealthBar::hitFlash);
  type.field("flashAlpha", &PlayerHealthBar::flashAlpha).range(0, 1);
  type.field("flashTime", &PlayerHealthBar::flashTime).unit("s");
}

void PlayerHealthBar::start() {
  if (character::Health* h = health.get()) subscribe(h->onReceiveDamage, &PlayerHealthBar::onHit);
  show();
}

// Hits do not add up: a new one sets the timer back to the full flashTime.
void PlayerHealthBar::onHit(character::Health&, const character::DamageData&) { flashLeft_ = flashTime; }

void PlayerHealthBar::update() {
  flashLeft_ = std::max(0.0f, flashLeft_ - world().time().deltaTime);
  show();
}

void PlayerHealthBar::show() {
  const character::Health* h = health.get();
  if (!h) return;
  // A maxHealth of 0 gives an empty bar instead of a division by zero.
  const float fraction = h->maxHealth > 0 ? h->health / h->maxHealth : 0;
  if (Image* bar = fill.get()) {
    bar->setFillAmount(fraction);
    // Green when healthy, through amber to red as it runs out.
    bar->color = fraction > 0.5f ? Color{0.18f, 0.8f, 0.44f, 1} : fraction > 0.25f ? Color{0.95f, 0.61f, 0.07f, 1}
                                                                                 : Color{0.91f, 0.3f, 0.24f, 1};
  }
  // Rounded up, so 0.3 points still show as 1 and a living player does not read 0.
  if (Text* t = value.get()) t->text = std::to_string(static_cast<int>(std::ceil(h->health)));
  if (Image* flash = hitFlash.get()) {
    // A linear fade: with the defaults, 0.175 s left gives 0.45 * 0.175 / 0.35 = 0.225. At 0 the
    // object is switched off.
    const float a = flashTime > 0 ? flashAlpha * flashLeft_ / flashTime : 0;
    flash->color.a = a;
    flash->gameObject().setActive(a > 0);
  }
}

}  // namespace quench::game
