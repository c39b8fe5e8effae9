/*
 * Fits a sphere around the vertices, centred on the middle of their bounding box.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace quench {

void Mesh::recalculateBounds() {
  if (vertices.empty()) {
    boundsCenter = {};
    boundsRadius = 0;
    return;
  }
  Vector3 lo = vertices[0].position, hi = lo;
  for (const MeshVertex& v : vertices) {
    lo = Vector3::min(lo, v.position);
    hi = Vector3::max(hi, v.position);
  }
  boundsCenter = (lo + hi) * 0.5f;
  // Squared distances are compared, leaving one root at the end; a 1 m cube gives sqrt(0.75),
  // about 0.87.
  float r2 = 0;
  for (const MeshVertex& v : vertices) r2 = std::max(r2, (v.position - boundsCenter).sqrLength());
  boundsRadius = std::sqrt(r2);
}

}  // namespace quench
