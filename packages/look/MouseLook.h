#pragma once
#include "engine/core/Behaviour.h"

namespace quench::look {

// Turns its object by the pointer's motion (the "Mouse X" and "Mouse Y" axes): yaw about the
// object's up axis, pitch about its right axis, each angle = axis value x sensitivity (degrees
// per unit of pointer motion, applied per frame, not per second). Pitch stays within
// minimumY..maximumY (positive looks up); yaw is kept within minimumX..maximumX only when
// clampYaw is set. Angles are local, so a look on a child turns relative to its parent.
class MouseLook : public Behaviour {
 public:
  enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivityX = 15;  ///< (degrees per unit of "Mouse X")
  float sensitivityY = 15;  ///< (degrees per unit of "Mouse Y")
  float minimumX = -360;    ///< (degrees) yaw limits, used with clampYaw
  float maximumX = 360;
  bool clampYaw = false;
  float minimumY = -60;     ///< (degrees) pitch limits; positive looks up
  float maximumY = 60;

  // The angles this look has reached, in degrees (yaw not wrapped).
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }

  void start() override;
  void update() override;

 private:
  float yaw_ = 0;
  float pitch_ = 0;
};

}  // namespace quench::look
