#pragma once
#include "engine/core/Asset.h"

namespace quench {

// How two surfaces rub and bounce. Shared by every collider that names it. When two colliders
// touch, each coefficient is the average of the two sides'. Bullet's solver has a single
// friction coefficient, so `dynamicFriction` is the one the simulation uses; `staticFriction`
// is kept for behaviours that read it.
class PhysicMaterial : public Asset {
 public:
  float staticFriction = 0.6f;   ///< 0..1
  float dynamicFriction = 0.6f;  ///< 0..1, used by the solver
  float bounciness = 0.0f;       ///< 0 (no bounce) .. 1 (no energy lost)

  // The material of colliders that name none.
  static const PhysicMaterial& defaults();
};

}  // namespace quench
