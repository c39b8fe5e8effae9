#pragma once
#include <memory>

#include "engine/render/Mesh.h"

namespace quench {

// The generated shapes a MeshRenderer can name. Sizes follow the usual editor primitives:
// cube 1 m edge; sphere 1 m across; cylinder and capsule 2 m tall and 1 m across along y;
// plane 10 m x 10 m in x-z facing up; quad 1 m x 1 m in x-y facing -z (towards a camera that
// looks along +z).
enum class PrimitiveType { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad };

class PrimitiveMeshes {
 public:
  // The shared mesh of `type` (built once); null for None.
  static std::shared_ptr<const Mesh> get(PrimitiveType type);
  // A fresh copy, for callers that want to change it.
  static Mesh build(PrimitiveType type);
  // Swaps the winding of any triangle whose face disagrees with its vertices' normals: in the
  // engine's left-handed axes a triangle seen from its front appears counter-clockwise on
  // screen (OpenGL's default front face) when (b - a) x (c - a) points away from the viewer,
  // against the normals.
  static void orientTriangles(Mesh& mesh);
};

}  // namespace quench
