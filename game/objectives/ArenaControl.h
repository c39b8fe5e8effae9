#pragma once
// The arena: the saved "Score", read as a stage number 0 or 1, decides which of two robots
// stands in it. Q leaves for the first scene.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace quench::game {

class ArenaControl : public Behaviour {
 public:
  Ref<GameObject> robot1;
  Ref<GameObject> robot2;

  void start() override;
  void update() override;
};

}  // namespace quench::game
