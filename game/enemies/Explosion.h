#pragma once
// A rocket's burst: for 0.2 s after its first frame it takes hit points from every robot whose
// collider is inside its radius, each frame, and pushes loose "CanBeRigidbody" objects away.
#include "engine/core/Behaviour.h"

namespace quench::game {

class Explosion : public Behaviour {
 public:
  float Radius = 0;  ///< (m)
  float Force = 0;   ///< push given to loose bodies

  void update() override;
};

}  // namespace quench::game
