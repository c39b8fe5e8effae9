#pragma once
#include "engine/math/Vector3.h"

namespace quench {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;       ///< (m) world position of the hit
  Vector3 normal;      ///< unit surface normal at the hit, facing the ray
  float distance = 0;  ///< (m) from the ray's origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< the collider's body, or nullptr when it is static
  // The body's object when the collider belongs to a body, else the collider's own.
  Transform* transform = nullptr;
};

}  // namespace quench
