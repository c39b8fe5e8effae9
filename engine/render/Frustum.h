#pragma once
#include <array>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector3.h"

namespace quench {

// The six planes of a camera's view volume, for skipping objects that cannot be seen.
class Frustum {
 public:
  // From a projection * view matrix (clip depths -1..1).
  explicit Frustum(const Matrix4& viewProjection);
  // False only when the sphere lies wholly outside one of the planes.
  bool intersectsSphere(Vector3 center, float radius) const;

 private:
  struct Plane {
    Vector3 normal;  ///< unit, pointing into the volume
    float d = 0;
  };
  std::array<Plane, 6> planes_;
};

}  // namespace quench
