#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace quench::vehicle {

// A chase camera for the car: it eases toward a point `distance` behind the target's heading
// on the ground and `height` above it, and looks at the point `lookHeight` above the target.
// The easing is exponential: each second closes all but e^-damping of the remaining gap, so
// it lags in turns and never overshoots. It starts in place on its first frame.
class VehicleFollowCamera : public Behaviour {
 public:
  Ref<Transform> target;
  float distance = 7;           ///< (m) behind the target
  float height = 2.8f;          ///< (m) above the target's origin
  float lookHeight = 1;         ///< (m) above the target's origin, where the camera looks
  float positionDamping = 4;    ///< (1/s)
  float rotationDamping = 6;    ///< (1/s)

  // Moves the camera to where it is heading at once.
  void snap();

  void lateUpdate() override;

 private:
  bool placed_ = false;
  Vector3 wantedPosition() const;
};

}  // namespace quench::vehicle
