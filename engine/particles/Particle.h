#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace quench {

// One live particle, in world space.
struct Particle {
  Vector3 position;    ///< (m)
  Vector3 velocity;    ///< (m/s)
  float size = 1;      ///< (m) current diameter
  Color color;         ///< current colour
  float age = 0;       ///< (s) since emission
  float lifetime = 1;  ///< (s) dies when age reaches it
};

}  // namespace quench
