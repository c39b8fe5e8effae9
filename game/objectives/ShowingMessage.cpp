/*
 * Shows a hint when the player enters the trigger, with `show` as the latch between the handlers:
 * entering clears it and leaving sets it again. Further player colliders entering before an exit
 * therefore stay silent.
 */
#include "game/objectives/ShowingMessage.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/mission/UIScript.h"

namespace quench::game {

QUENCH_COMPONENT(ShowingMessage) {}

void ShowingMessage::start() { show = true; }

void ShowingMessage::onTriggerEnter(Collider& other) {
  if (!show || !other.gameObject().compareTag("Player")) return;
  if (UIScript* hud = UIScript::instanse.get()) hud->ShowInfo("First release yourself then Come back for you Friends.", 2);
  show = false;
}

void ShowingMessage::onTriggerExit(Collider& other) {
  if (other.gameObject().compareTag("Player")) show = true;
}

}  // namespace quench::game
