#pragma once
// Turns a part of an enemy robot (its turret or upper body) toward the player: each frame it
// closes RotationSpeedTop × delta of the remaining angle, so the turn slows as it lines up and
// never overshoots; the part tilts up and down as well as sideways.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace quench::game {

class Robot_RotateTop : public Behaviour {
 public:
  float RotationSpeedTop = 0;  ///< (1/s) fraction of the remaining turn closed per second
  Ref<Transform> top;          ///< the part that turns

  void start() override;
  void update() override;

 private:
  Ref<Transform> target;  ///< the player
};

}  // namespace quench::game
