#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace quench::character {

// The player's camera: it orbits a pivot above its target at `distance`, turned by the pointer
// ("Mouse X" yaw, "Mouse Y" pitch, pitch kept within minPitch..maxPitch), and looks at the
// pivot's height along its own forward. While aiming it eases in to `aimDistance` and over
// the right shoulder. A ray cast from the pivot keeps it in front of walls, ignoring the
// target's own colliders and triggers. Runs after the frame's movement (late update).
class ThirdPersonCamera : public Behaviour {
 public:
  // What the camera follows; empty: the object tagged "Player".
  Ref<Transform> target;
  float distance = 4.5f;       ///< (m) from the pivot, not aiming
  float height = 1.6f;         ///< (m) of the pivot above the target's origin (its feet)
  float shoulder = 0;          ///< (m) to the right of the pivot, not aiming
  float aimDistance = 1.8f;    ///< (m) from the pivot while aiming
  float aimShoulder = 0.6f;    ///< (m) to the right while aiming
  float aimBlendTime = 0.2f;   ///< (s) to go from one framing to the other
  float sensitivityX = 4;      ///< (degrees per unit of "Mouse X")
  float sensitivityY = 3;      ///< (degrees per unit of "Mouse Y")
  float startPitch = 15;       ///< (degrees) the pitch the camera starts at; positive looks down
  float minPitch = -30;        ///< (degrees) lowest look: negative looks up from below
  float maxPitch = 65;         ///< (degrees) highest: positive looks down from above
  float wallMargin = 0.25f;    ///< (m) kept between the camera and a wall it backs into
  float minDistance = 0.3f;    ///< (m) the closest a wall may push the camera to the pivot

  void setAiming(bool aiming) { aiming_ = aiming; }
  bool isAiming() const { return aiming_; }
  // (degrees) the orbit's angles; pitch positive looks down.
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  void setAngles(float yawDegrees, float pitchDegrees);
  // (m) from the pivot after the wall test of the latest frame.
  float currentDistance() const { return currentDistance_; }
  // True when a wall shortened the latest frame's distance.
  bool blockedByWall() const { return blocked_; }
  // Puts the camera where it belongs now, without waiting for the next late update.
  void snap();

  void start() override;
  void lateUpdate() override;

 private:
  Transform* followed() const;
  void place(float blend);

  bool aiming_ = false;
  float yaw_ = 0;
  float pitch_ = 15;
  float blend_ = 0;  ///< 0 the normal framing .. 1 the aiming one
  float currentDistance_ = 0;
  bool blocked_ = false;
};

}  // namespace quench::character
