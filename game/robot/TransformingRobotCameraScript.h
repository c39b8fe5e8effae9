#pragma once
// A camera that eases toward a target object's position and rotation every physics step; it
// never snaps, so it trails the transforming robot smoothly.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace quench::game {

class TransformingRobotCameraScript : public Behaviour {
 public:
  Ref<GameObject> target;
  float turnSpeed = 0.2f;  ///< (1/s) rotation easing
  float speed = 3.0f;      ///< (1/s) position easing

  void fixedUpdate() override;
};

}  // namespace quench::game
