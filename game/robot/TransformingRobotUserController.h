#pragma once
// Keys, buttons and axes for the transforming robot on the same object: P, R and T change
// form (one change a frame, P before R before T), Fire1 attacks, Fire2 punches, H plays the
// hit, and the "Vertical" and "Horizontal" axes drive it every physics step.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/robot/TransformingRobotCharacter.h"

namespace quench::game {

class TransformingRobotUserController : public Behaviour {
 public:
  Ref<TransformingRobotCharacter> transformingRobotCharacter;

  void start() override;
  void update() override;
  void fixedUpdate() override;
};

}  // namespace quench::game
