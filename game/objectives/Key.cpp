/*
 * Announces the key when its object is enabled and, on the player's touch, unlocks the door, shows
 * the pickup text and removes the object. Nothing is remembered here: the fact that the key was
 * taken lives in Door::shouldOpen.
 */
#include "game/objectives/Key.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/mission/UIScript.h"
#include "game/objectives/Door.h"

namespace quench::game {

QUENCH_COMPONENT(Key) {
  type.field("enableKeyTxt", &Key::enableKeyTxt);
  type.field("keyCollectTxt", &Key::keyCollectTxt);
}

namespace {
// The key speaks through the HUD on the object tagged "Canvas".
UIScript* canvasHud(const World& world) {
  GameObject* canvas = world.findWithTag("Canvas");
  return canvas ? canvas->getComponent<UIScript>() : nullptr;
}
}  // namespace

void Key::onEnable() {
  if (UIScript* hud = canvasHud(world())) hud->ShowInfo(enableKeyTxt, 3);
}

void Key::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (Door* door = Door::instance.get()) door->KeyPicked();
  if (UIScript* hud = canvasHud(world())) hud->ShowInfo(keyCollectTxt, 3);
  // Destruction comes last because the lines above still use this component's world and text.
  world().destroy(gameObject());
}

}  // namespace quench::game
