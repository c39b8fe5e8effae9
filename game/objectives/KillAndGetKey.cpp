/*
 * Polls for enemies and activates the key object at the first scan that counts none; `taskDone`
 * then turns later scans into early returns, so the key is revealed once.
 */
#include "game/objectives/KillAndGetKey.h"

#include "engine/core/TypeBuilder.h"
#include "game/mission/LevelLayout.h"
#include "game/objectives/ObjectiveScan.h"

namespace quench::game {

QUENCH_COMPONENT(KillAndGetKey) { type.field("key", &KillAndGetKey::key); }

void KillAndGetKey::start() {
  time = 2.0f;
  taskDone = false;
}

void KillAndGetKey::update() {
  if (!scanDue(time, world().time().deltaTime, 2.0f)) return;
  if (taskDone || countActive(world(), "Enemy") != 0) return;
  taskDone = true;
  setActive(key, true);
}

}  // namespace quench::game
