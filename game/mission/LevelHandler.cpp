/*
 * Hides both sets at start and then shows at most one of them, the shooting set winning when both
 * flags are true. The operations registered by name work on top of that: two show a set without
 * hiding the other, and one switches off AI characters after a wait.
 */
#include "game/mission/LevelHandler.h"

#include "engine/core/TypeBuilder.h"
#include "packages/character/AICharacter.h"

namespace quench::game {

// The private operations a scene event may run by name.
struct LevelHandlerCalls {
  // These methods are private; the struct is a friend of LevelHandler, so it can take their
  // addresses.
  static void describe(TypeBuilder<LevelHandler>& type) {
    type.method("loadShootingData", &LevelHandler::loadShootingData);
    type.method("loadFghtingControls", &LevelHandler::loadFghtingControls);
    type.method("disableAI", &LevelHandler::disableAI);
  }
};

QUENCH_COMPONENT(LevelHandler) {
  type.field("shootingData", &LevelHandler::shootingData);
  type.field("fightingData", &LevelHandler::fightingData);
  type.field("isShootingLevel", &LevelHandler::isShootingLevel);
  type.field("isFightingLevel", &LevelHandler::isFightingLevel);
  LevelHandlerCalls::describe(type);
}

void LevelHandler::start() {
  // Hiding comes first, so an object listed in both sets still ends up shown with the chosen one.
  manageArrayData(shootingData, false);
  manageArrayData(fightingData, false);
  if (isShootingLevel) {
    manageArrayData(shootingData, true);
  } else if (isFightingLevel) {
    manageArrayData(fightingData, true);
  }
}

void LevelHandler::manageArrayData(const std::vector<Ref<GameObject>>& arr, bool status) {
  for (const Ref<GameObject>& o : arr)
    if (GameObject* g = o.get()) g->setActive(status);
}

void LevelHandler::loadShootingData() { manageArrayData(shootingData, true); }

void LevelHandler::loadFghtingControls() { manageArrayData(fightingData, true); }

Routine LevelHandler::disableAI() {
  // Real time, so the wait goes on while timeScale is 0. The characters are collected afterwards,
  // which includes those added in the meantime.
  co_await waitForRealSeconds(2);
  for (character::AICharacter* ai : gameObject().getComponentsInChildren<character::AICharacter>())
    ai->setEnabled(false);
}

}  // namespace quench::game
