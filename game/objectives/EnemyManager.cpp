/*
 * Polls the scene for enemies and, at the first scan that counts none, queues the success dialog a
 * single time.
 */
#include "game/objectives/EnemyManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/mission/UIScript.h"
#include "game/objectives/CalledByName.h"
#include "game/objectives/ObjectiveScan.h"

namespace quench::game {

QUENCH_COMPONENT(EnemyManager) { type.method("Method", CalledByName::method<EnemyManager>()); }

void EnemyManager::start() {
  time = 2.0f;
  check = false;
}

void EnemyManager::update() {
  // The first scan comes just over 2 s after start(), the following ones about 1 s apart.
  if (!scanDue(time, world().time().deltaTime, 1.0f)) return;
  if (check || countActive(world(), "Enemy") != 0) return;
  // Set before the delayed call, so the scans during the 3 s wait return early.
  check = true;
  hidePlayerUI(world());
  invoke("Method", 3);
}

void EnemyManager::Method() {
  if (UIScript* hud = UIScript::instanse.get()) hud->Dia_Success();
}

}  // namespace quench::game
