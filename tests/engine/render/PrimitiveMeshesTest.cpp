/*
 * Checks the primitive meshes against a table of expected extents and bounding radii, and checks
 * that normals and triangle winding agree. The tests read meshes through PrimitiveMeshes::get()
 * and use build() for one they change. The last test reverses a triangle and expects
 * orientTriangles() to restore it.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <gtest/gtest.h>

namespace quench {
namespace {

struct Shape {
  PrimitiveType type;
  const char* name;
  Vector3 min, max;  ///< (m) expected extents
  float radius;      ///< (m) of the bounding sphere
  bool closed;       ///< a solid whose normals must point away from its centre
};

// The radius reaches the farthest vertex from the centre: sqrt(3 * 0.5 * 0.5) = 0.866 for the
// cube, sqrt(0.5 * 0.5 + 1) = 1.118 for the cylinder's rim, sqrt(25 + 25) = 7.071 for the plane.
const Shape kShapes[] = {
    {PrimitiveType::Cube, "cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0.8660254f, true},
    {PrimitiveType::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0.5f, true},
    {PrimitiveType::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 1.118034f, true},
    {PrimitiveType::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 1, true},
    {PrimitiveType::Plane, "plane", {-5, 0, -5}, {5, 0, 5}, 7.0710678f, false},
    {PrimitiveType::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 0.7071068f, false},
};

TEST(PrimitiveMeshesTest, ShapesHaveTheirSizesAndFaceOutwards) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    const Mesh& m = *PrimitiveMeshes::get(s.type);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vector3 lo = m.vertices[0].position, hi = lo;
    for (const MeshVertex& v : m.vertices) {
      lo = Vector3::min(lo, v.position);
      hi = Vector3::max(hi, v.position);
      EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
      // The solids are convex around the origin, so an outward normal leans the same way as its
      // position. The flat shapes pass through the origin, where this product is 0.
      if (s.closed) {
        EXPECT_GT(Vector3::dot(v.normal, v.position), 0.0f);
      }
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(lo[a], s.min[a], 1e-4f);
      EXPECT_NEAR(hi[a], s.max[a], 1e-4f);
    }
    EXPECT_NEAR(m.boundsRadius, s.radius, 1e-3f);
    // Every triangle's front is the side its normals face (see Mesh.h).
    int wrong = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      ASSERT_LT(m.indices[t + 2], m.vertices.size());
      const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
      // The cross product of the edges has to point against the normal. The small tolerance lets
      // triangles without area pass.
      if (Vector3::dot(Vector3::cross(b.position - a.position, c.position - a.position), a.normal) > 1e-7f) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PrimitiveMeshesTest, QuadAndPlaneFaceTheirViewers) {
  // The quad faces a camera that looks along +z; the plane faces up.
  EXPECT_EQ(PrimitiveMeshes::get(PrimitiveType::Quad)->vertices[0].normal, Vector3(0, 0, -1));
  EXPECT_EQ(PrimitiveMeshes::get(PrimitiveType::Plane)->vertices[0].normal, Vector3(0, 1, 0));
  EXPECT_EQ(PrimitiveMeshes::get(PrimitiveType::None), nullptr);
}

TEST(PrimitiveMeshesTest, OrientTrianglesFixesReversedOnes) {
  Mesh m = PrimitiveMeshes::build(PrimitiveType::Quad);
  // Swapping two corners reverses the first triangle only, so the comparison below also shows that
  // correct triangles are left as they were.
  std::swap(m.indices[1], m.indices[2]);
  PrimitiveMeshes::orientTriangles(m);
  EXPECT_EQ(m.indices, PrimitiveMeshes::build(PrimitiveType::Quad).indices);
}

}  // namespace
}  // namespace quench
