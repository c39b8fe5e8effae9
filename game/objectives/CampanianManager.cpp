/*
 * Watches for the companion's death by a repeated scan and fails the mission once. start() arms
 * the timer, update() scans and queues the delayed step, and Method() opens the failure dialog.
 */
#include "game/objectives/CampanianManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/mission/UIScript.h"
#include "game/objectives/CalledByName.h"
#include "game/objectives/ObjectiveScan.h"

namespace quench::game {

QUENCH_COMPONENT(CampanianManager) { type.method("Method", CalledByName::method<CampanianManager>()); }

void CampanianManager::start() {
  time = 2.0f;
  check = false;
}

void CampanianManager::update() {
  if (!scanDue(time, world().time().deltaTime, 1.0f)) return;
  // A scene that never had an active companion also counts 0 and fails at the first scan. `check`
  // keeps later scans from queuing the failure again.
  if (check || countActive(world(), "CompanionAI") != 0) return;
  check = true;
  hidePlayerUI(world());
  if (UIScript* hud = UIScript::instanse.get()) hud->ShowInfo("Your Friend Died.", 2);
  invoke("Method", 2);
}

void CampanianManager::Method() {
  if (UIScript* hud = UIScript::instanse.get()) hud->Dia_Failed();
}

}  // namespace quench::game
