#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace quench {

struct MeshVertex {
  Vector3 position;  ///< (m) in the object's space
  Vector3 normal;
  Vector2 uv;
};

// Triangles in an object's space. The renderer uploads a mesh once and again when `version`
// changes. A triangle's front is the side its normals face; with the engine's left-handed axes
// its (b - a) x (c - a) then points against the normals (see PrimitiveMeshes::orientTriangles).
class Mesh : public Asset {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  ///< three per triangle
  uint32_t version = 0;           ///< bump after changing the data

  // The sphere around every vertex, in the object's space; kept by recalculateBounds().
  Vector3 boundsCenter;
  float boundsRadius = 0;  ///< (m)
  void recalculateBounds();
};

}  // namespace quench
