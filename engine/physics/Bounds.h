/*
 * Axis-aligned box arithmetic on two corners; every test assumes min is at most max on each axis.
 */
#pragma once
#include "engine/math/Vector3.h"

namespace quench {

// An axis-aligned box in world space, from its two corners.
struct Bounds {
  Vector3 min{};
  Vector3 max{};

  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  Vector3 extents() const { return (max - min) * 0.5f; }
  bool contains(Vector3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  // Boxes that only share a face count as intersecting, because the comparisons include equality.
  bool intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  // Growing a default box keeps the origin inside, since both corners start there.
  void encapsulate(Vector3 p) {
    min = Vector3::min(min, p);
    max = Vector3::max(max, p);
  }
};

}  // namespace quench
