#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace quench {

class Transform;

// World-space triangles handed to the navigation bake, each marked walkable (ground, still
// subject to the slope limit) or not (an obstacle that only blocks). Every shape's triangles
// face outward, so Recast's slope test sees the right normals even under mirrored scales.
class NavMeshGeometry {
 public:
  // A box `size` long on each local axis around local point `center` of `t` (scale applied).
  void addBox(const Transform& t, Vector3 center, Vector3 size, bool walkable);
  // A capsule of `radius` around the segment from `a` to `b` (world space); a == b is a sphere.
  void addCapsule(Vector3 a, Vector3 b, float radius, bool walkable);
  void addTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable);

  bool empty() const { return areas_.empty(); }
  int vertexCount() const { return static_cast<int>(vertices_.size() / 3); }
  int triangleCount() const { return static_cast<int>(areas_.size()); }
  const float* vertices() const { return vertices_.data(); }  ///< x, y, z per vertex
  const int* triangles() const { return triangles_.data(); }  ///< three vertex indices per triangle
  const std::vector<bool>& walkable() const { return areas_; }
  Vector3 boundsMin() const { return min_; }
  Vector3 boundsMax() const { return max_; }

  // The same triangles, in the same order and with the same marks: a bake of either gives the
  // same mesh.
  bool operator==(const NavMeshGeometry&) const = default;
  // The box round the triangles that one of `a` and `b` has and the other has not, in any
  // order; false when both hold the same triangles.
  static bool differenceBounds(const NavMeshGeometry& a, const NavMeshGeometry& b, Vector3& min, Vector3& max);

 private:
  int addVertex(Vector3 v);
  // Adds a triangle turned to face away from `inside`.
  void addOutward(Vector3 a, Vector3 b, Vector3 c, Vector3 inside, bool walkable);

  std::vector<float> vertices_;
  std::vector<int> triangles_;
  std::vector<bool> areas_;
  Vector3 min_{}, max_{};
};

}  // namespace quench
