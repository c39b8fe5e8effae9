#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace quench::vehicle {

// A chase camera for the car: it eases toward a point `distance` behind the target's heading
// on the ground and `height` above it, and looks at the point `lookHeight` above the target.
// The easing is exponential: each second closes all but e^-damping of the remaining gap, so
// it lags in turns and never overshoots. It starts in place on its first frame.
// Its arm is solid: a sphere of `probeRadius` swept from the look point back to the camera,
// through everything but the target's own colliders, stops it `wallMargin` short of a wall,
// so backing the car against a building does not show the building's inside; once clear it
// eases back out with the usual damping.
class VehicleFollowCamera : public Behaviour {
 public:
  Ref<Transform> target;
  float distance = 7;           ///< (m) behind the target
  float height = 2.8f;          ///< (m) above the target's origin
  float lookHeight = 1;         ///< (m) above the target's origin, where the camera looks
  float positionDamping = 4;    ///< (1/s)
  float rotationDamping = 6;    ///< (1/s)
  float probeRadius = 0.2f;     ///< (m) of the sphere swept along the arm
  float wallMargin = 0.1f;      ///< (m) kept between that sphere and a wall

  // True when a wall shortened the arm in the latest frame.
  bool blockedByWall() const { return blocked_; }

  // Moves the camera to where it is heading at once.
  void snap();

  void lateUpdate() override;

 private:
  bool placed_ = false;
  bool blocked_ = false;
  Vector3 wantedPosition() const;
  // `at` pulled toward the look point so the camera stays clear of anything solid in between.
  Vector3 clearOfWalls(Vector3 lookPoint, Vector3 at);
};

}  // namespace quench::vehicle
