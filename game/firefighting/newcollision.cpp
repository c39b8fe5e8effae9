/*
 * Uses the HUD image's fill amount itself as the fire's remaining strength, with no separate
 * counter. Particle hits lower it until it reaches zero, which ends the mission through the shared
 * GameConstants flags and schedules late to open the dialog and refill the bar.
 */
#include "game/firefighting/newcollision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/mission/LevelLayout.h"
#include "game/state/GameConstants.h"

namespace quench::game {

QUENCH_COMPONENT(newcollision) {
  type.field("imge", &newcollision::imge);
  type.field("WELLDONE", &newcollision::WELLDONE);
  type.field("script", &newcollision::script);
  type.field("Levels", &newcollision::Levels);
  // The delayed call in onParticleCollision names this method by text, so both strings must match.
  type.method("late", &newcollision::late);
}

Image* newcollision::fireBar() const { return imge ? imge->getComponent<Image>() : nullptr; }

void newcollision::start() {
  if (Image* bar = fireBar()) bar->setFillAmount(1);
  GameConstants::isfire = false;
}

void newcollision::onParticleCollision(GameObject& other) {
  if (other.name() != "fire") return;
  Log::info("good");
  Image* bar = fireBar();
  if (bar) bar->setFillAmount(bar->fillAmount() - 0.01f);
  Log::info("good");
  // Float steps of 0.01 leave a remainder after 100 hits: the 101st takes the bar below zero,
  // which the image clamps to exactly 0.
  if (!bar || bar->fillAmount() != 0.0f) return;
  // The flag is shared: a mission already over is not won as well, and further hits on an empty
  // bar do not repeat the ending.
  if (GameConstants::isGameOver) return;
  GameConstants::isGameOver = true;
  Log::info("firestop");
  if (Transform* effect = fireEffect(Levels)) effect->gameObject().setActive(false);
  Log::info("doittt");
  GameConstants::isfire = true;
  setActive(WELLDONE, true);
  invoke("late", 2);
  other.setActive(false);
}

void newcollision::late() {
  if (UIScript* hud = script.get()) hud->Dia_Success();
  // Refilled only now, so the bar stays empty during the two seconds the banner shows.
  if (Image* bar = fireBar()) bar->setFillAmount(1);
}

}  // namespace quench::game
