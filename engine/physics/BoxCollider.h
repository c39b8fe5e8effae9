#pragma once
#include "engine/physics/Collider.h"

namespace quench {

// A box around `center`, `size` long on each local axis before scale.
class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};  ///< (m)

  Bounds bounds() const override;
  ColliderShapeDims shapeDims() const override;
};

}  // namespace quench
