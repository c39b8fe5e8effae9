#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace quench {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;            ///< (m) world position, on the surface of the other collider
  Vector3 normal;           ///< unit, from the other collider towards this one
  float separation = 0;     ///< (m) negative when the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A solid contact as seen by one side, passed to onCollisionEnter/Stay/Exit. Every pointer names
// the other side and is valid only during the call.
struct Collision {
  Collider* collider = nullptr;    ///< the other collider
  Rigidbody* rigidbody = nullptr;  ///< its body, or nullptr when it is static
  // The body's object when the other collider belongs to a body, else the collider's own.
  Transform* transform = nullptr;
  GameObject* gameObject = nullptr;
  std::vector<ContactPoint> contacts;  ///< empty on exit
  // (m/s) the other side's velocity minus this side's, just before the step that made contact.
  Vector3 relativeVelocity;
};

}  // namespace quench
