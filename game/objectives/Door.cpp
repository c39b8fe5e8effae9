/*
 * Decides what the player meets at the door: a hint while `shouldOpen` is false, or a
 * congratulation and then the success dialog. Key reaches this object through `instance` and calls
 * KeyPicked(), which has to come before the player enters the trigger for the mission to succeed.
 */
#include "game/objectives/Door.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/mission/UIScript.h"
#include "game/objectives/CalledByName.h"

namespace quench::game {

QUENCH_COMPONENT(Door) {
  type.field("shouldOpen", &Door::shouldOpen);
  type.field("congTxt", &Door::congTxt);
  type.field("dontHaveKeyTxt", &Door::dontHaveKeyTxt);
  type.method("KeyPicked", &Door::KeyPicked);
  type.method("Method", CalledByName::method<Door>());
}

void Door::awake() { instance = this; }

void Door::KeyPicked() { shouldOpen = true; }

void Door::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  UIScript* hud = UIScript::instanse.get();
  if (!shouldOpen) {
    if (hud) hud->ShowInfo(dontHaveKeyTxt, 3);
    return;
  }
  if (hud) hud->ShowInfo(congTxt, 1.5f);
  invoke("Method", 1);
}

void Door::Method() {
  // The HUD is looked up afresh, since it may have gone in the second since the trigger.
  if (UIScript* hud = UIScript::instanse.get()) hud->Dia_Success();
}

}  // namespace quench::game
