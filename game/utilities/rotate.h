#pragma once
// Turns its object by dragging with the primary pointer button, easing toward the angles the
// drag has piled up (so it goes on turning a little after release).
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"

namespace quench::game {

class rotate : public Behaviour {
 public:
  int speed = 0;        ///< input multiplier
  float friction = 0;   ///< second input multiplier
  float lerpSpeed = 0;  ///< (1/s) easing factor
  float xDeg = 0;       ///< (degrees) about the world's vertical axis
  float yDeg = 0;       ///< (degrees) about the horizontal axis
  Quaternion fromRotation;
  Quaternion toRotation;

  void update() override;
  void RotateTransform(float xNum, float yNum);
};

}  // namespace quench::game
