/*
 * Measures the distance from its own object to the character each frame and hands the near-or-not
 * answer to the animator as a bool parameter; the animator does the rest.
 */
#include "game/utilities/AutoOpenDoor.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace quench::game {

QUENCH_COMPONENT(AutoOpenDoor) {
  type.field("anim", &AutoOpenDoor::anim);
  type.field("character", &AutoOpenDoor::character);
  type.field("distanceToOpen", &AutoOpenDoor::distanceToOpen).unit("m");
  type.field("characterNearbyHash", &AutoOpenDoor::characterNearbyHash);
}

AutoOpenDoor::AutoOpenDoor() : characterNearbyHash(Animator::stringToHash("character_nearby")) {}

// Replaces whatever was set in the field with the Animator of this object.
void AutoOpenDoor::start() { anim = getComponent<Animator>(); }

void AutoOpenDoor::update() {
  Animator* a = anim.get();
  GameObject* c = character.get();
  // With either reference empty, the parameter keeps its last value.
  if (!a || !c) return;
  const float distance = Vector3::distance(transform().position(), c->transform().position());
  a->setBool(characterNearbyHash, distance <= distanceToOpen);
}

}  // namespace quench::game
