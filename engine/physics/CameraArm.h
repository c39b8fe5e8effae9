#pragma once
#include "engine/math/Vector3.h"

namespace quench {

class PhysicsWorld;
class Transform;

// A chase camera's arm that cannot pass through walls: a sphere swept from the pivot along the
// arm, skipping the colliders (and triggers) of what the camera follows, so the camera never
// sits behind a wall looking at its inside.
struct CameraArm {
  float probeRadius = 0.2f;  ///< (m) of the swept sphere; at least 1 cm
  float wallMargin = 0.1f;   ///< (m) kept between the sphere and a wall it backs into

  struct Reach {
    float length = 0;      ///< how far along the arm the camera may sit
    bool blocked = false;  ///< something solid is in the way
  };
  // How far a camera may sit from `from` along the unit direction `dir`, at most `length`:
  // `wallMargin` short of the first thing that is not `own` or one of its children.
  Reach reach(const PhysicsWorld& physics, const Transform& own, Vector3 from, Vector3 dir, float length) const;
};

}  // namespace quench
