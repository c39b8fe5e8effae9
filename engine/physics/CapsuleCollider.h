#pragma once
#include "engine/physics/Collider.h"

namespace quench {

// A capsule around `center` along local axis `direction` (0 x, 1 y, 2 z). `height` is the total
// length, caps included; a height below twice the radius gives a sphere. The scale along the
// axis scales the height, the larger of the other two scales the radius.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  ///< (m)
  float height = 2.0f;  ///< (m)
  int direction = 1;

  Bounds bounds() const override;
  ColliderShapeDims shapeDims() const override;
  // World positions of the centres of the two end caps.
  void capCentres(Vector3& a, Vector3& b) const;
};

}  // namespace quench
