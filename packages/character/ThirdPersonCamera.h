#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace quench::character {

// The player's camera: it orbits a pivot above its target at `distance`, turned by the pointer
// ("Mouse X" yaw, "Mouse Y" pitch, pitch kept within minPitch..maxPitch), and looks along its
// own forward from `shoulder` to the right of the pivot, so the target stands to the left of
// the middle of the view. While aiming it eases in to `aimDistance` and `aimShoulder`.
// Its arm is solid: a sphere of `probeRadius` swept from the pivot out to the shoulder, and from
// there back to the wanted place, through everything but the target's own colliders and
// triggers, stops it `wallMargin` short of a wall. It pulls in at once (never a frame inside a
// wall) and lets out again gradually (`returnSpeed`). Squeezed closer than `headClearance` to
// the pivot, it rises over the target's head rather than sitting inside it.
// Runs after the frame's movement (late update).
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
  float probeRadius = 0.2f;    ///< (m) of the sphere swept along the arm
  float wallMargin = 0.1f;     ///< (m) kept between that sphere and a wall it backs into
  float returnSpeed = 3;       ///< (1/s) letting out: each second closes all but e^-returnSpeed of the gap
  float headClearance = 0.8f;  ///< (m) the closest the camera comes to the pivot before it rises

  void setAiming(bool aiming) { aiming_ = aiming; }
  bool isAiming() const { return aiming_; }
  // (degrees) the orbit's angles; pitch positive looks down.
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  void setAngles(float yawDegrees, float pitchDegrees);
  // (m) of the arm behind the shoulder in the latest frame, after walls and easing.
  float currentDistance() const { return currentDistance_; }
  // True when a wall shortened the latest frame's arm.
  bool blockedByWall() const { return blocked_; }
  // (m) the latest frame raised the camera to keep it out of the target's head.
  float headLift() const { return lift_; }
  // Puts the camera where it belongs now, without waiting for the next late update.
  void snap();

  void start() override;
  void lateUpdate() override;

 private:
  Transform* followed() const;
  // `dt` < 0 places at once, without letting the arm out gradually.
  void place(float blend, float dt);
  // (m) how far a probe sphere from `from` travels along unit `dir`, up to `length`, before it
  // comes `wallMargin` short of something solid that is not the target's.
  float freeReach(const Transform& target, Vector3 from, Vector3 dir, float length) const;

  bool aiming_ = false;
  float yaw_ = 0;
  float pitch_ = 15;
  float blend_ = 0;  ///< 0 the normal framing .. 1 the aiming one
  // Shares (0..1) of the wanted shoulder offset and arm in use: kept as shares so that aiming
  // in and out moves the camera at the blend's pace, and only a wall's pull is eased out.
  float sideShare_ = 1;
  float armShare_ = 1;
  float currentDistance_ = 0;
  float lift_ = 0;
  bool blocked_ = false;
};

}  // namespace quench::character
