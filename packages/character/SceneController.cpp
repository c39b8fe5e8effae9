/*
 * Turns the first player-death notification into one onPlayerDeathHandled, raised by a routine
 * after a positive delay, otherwise within the same call.
 */
#include "packages/character/SceneController.h"

#include "engine/core/TypeBuilder.h"
#include "packages/character/CharacterNotifications.h"

namespace quench::character {

QUENCH_COMPONENT(SceneController) { type.field("delay", &SceneController::delay).unit("s"); }

void SceneController::awake() { subscribe(CharacterNotifications::onPlayerDeath, &SceneController::handlePlayerDeath); }

void SceneController::handlePlayerDeath() {
  if (handled_) return;
  // Set before the wait, so another death during the delay starts no second routine.
  handled_ = true;
  if (delay > 0) startRoutine(announceLater(delay));
  else onPlayerDeathHandled.raise();
}

Routine SceneController::announceLater(float seconds) {
  co_await waitForSeconds(seconds);
  onPlayerDeathHandled.raise();
}

}  // namespace quench::character
