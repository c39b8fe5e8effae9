#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace quench::character {

// A character going limp without an animation for it: the object tips over about its origin
// (the feet), slowly at first and faster and faster, until it lies at `angle` from upright with
// its head toward `direction`. Added by the kit when a character dies and its Animator has no
// "fall" state; removes nothing and stops once it lies still.
class LimpFall : public Behaviour {
 public:
  float duration = 0.8f;  ///< (s) from upright to lying
  float angle = 85;       ///< (degrees) from upright when it lies
  // World direction the head falls toward, flattened onto the ground; zero falls backward.
  Vector3 direction;

  bool hasFallen() const { return elapsed_ >= duration; }
  // 0 upright .. 1 lying.
  float progress() const;

  void start() override;
  void update() override;

 private:
  Quaternion upright_;
  Quaternion lying_;
  float elapsed_ = 0;
};

}  // namespace quench::character
