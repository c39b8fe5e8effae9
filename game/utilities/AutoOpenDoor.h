#pragma once
// Tells a door's animator whether a character is near, so the door opens and closes by itself.
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace quench::game {

class AutoOpenDoor : public Behaviour {
 public:
  AutoOpenDoor();

  Ref<Animator> anim;
  Ref<GameObject> character;
  float distanceToOpen = 5.0f;  ///< (m) at or below this the character counts as near
  int characterNearbyHash = 0;  ///< the animator's identifier of "character_nearby"

  void start() override;
  void update() override;
};

}  // namespace quench::game
