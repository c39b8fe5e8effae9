#pragma once
// Counts water hits on the fire: each particle collision with the object named "fire" drains
// the HUD's fire bar by 0.01; when it is empty the fire goes out, the well-done banner shows
// and the success dialog opens 2 s later.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/mission/UIScript.h"

namespace quench::game {

class newcollision : public Behaviour {
 public:
  Ref<GameObject> imge;  ///< carries the fire bar image
  Ref<GameObject> WELLDONE;
  Ref<UIScript> script;
  Ref<Transform> Levels;

  void start() override;
  void onParticleCollision(GameObject& other) override;
  // Delayed call 2 s after the fire goes out.
  void late();

 private:
  Image* fireBar() const;
};

}  // namespace quench::game
