#pragma once
#include "engine/physics/Collider.h"

namespace quench {

// A sphere around `center`; the largest axis of the scale scales its radius.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  ///< (m)

  Bounds bounds() const override;
  ColliderShapeDims shapeDims() const override;
};

}  // namespace quench
