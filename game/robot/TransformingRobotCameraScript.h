#pragma once
// A camera that eases toward a target object's position and rotation every physics step; it
// never snaps, so it trails the transforming robot smoothly.
//
// With a `pivot` (the robot itself) its arm is solid: a sphere of `probeRadius` swept from
// `pivotHeight` above the pivot to where the camera is headed, through everything but the
// pivot's own colliders and triggers, brings that place `wallMargin` short of a wall; and a
// camera that a wall has come between and the pivot is put in front of it at once rather than
// eased through it. Letting out again is the usual easing. Without a pivot it only eases.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace quench::game {

class TransformingRobotCameraScript : public Behaviour {
 public:
  Ref<GameObject> target;
  float turnSpeed = 0.2f;  ///< (1/s) rotation easing
  float speed = 3.0f;      ///< (1/s) position easing
  Ref<Transform> pivot;        ///< what the arm holds the camera to; empty: no wall test
  float pivotHeight = 1.5f;    ///< (m) above the pivot's origin, where the arm starts
  float probeRadius = 0.25f;   ///< (m) of the sphere swept along the arm
  float wallMargin = 0.1f;     ///< (m) kept between that sphere and a wall

  // True when a wall shortened the latest step's arm.
  bool blockedByWall() const { return blocked_; }

  void fixedUpdate() override;

 private:
  // `to` pulled toward the arm's start so that the probe stops short of anything solid that is
  // not the pivot's own.
  Vector3 clearOfWalls(const Transform& pivotTransform, Vector3 to, bool& blocked) const;

  bool blocked_ = false;
};

}  // namespace quench::game
