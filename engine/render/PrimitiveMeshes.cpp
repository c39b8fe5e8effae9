/*
 * Generates the built-in shapes from code. build hands an empty mesh to the builder for its type,
 * which appends vertices with normals and then indices; orientTriangles and recalculateBounds
 * finish it. The builders therefore need correct normals but may list triangles in either winding.
 * get serves shared meshes from a table filled on its first call.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace quench {
namespace {

constexpr int kSegments = 24;  ///< around the y axis, for the round shapes
constexpr int kRings = 16;     ///< from pole to pole of the sphere

// The corners must go round the edge of the quad, in either direction, because both triangles
// share the diagonal from a to c.
void addQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

void buildCube(Mesh& m) {
  struct Face {
    Vector3 n, u, v;  // normal and the two in-plane axes
  };
  const std::array<Face, 6> faces{{{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
                                   {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                                   {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                   {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
                                   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}}};
  // Each face has four vertices of its own, 24 in all, since a corner needs a different normal on
  // each of its three faces.
  for (const Face& f : faces) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
      // For the first face, su = sv = -1 gives the corner (-0.5, -0.5, -0.5) with uv (0, 0).
      Vector3 p = f.n * 0.5f + f.u * (0.5f * su) + f.v * (0.5f * sv);
      m.vertices.push_back({p, f.n, {su > 0 ? 1.0f : 0.0f, sv > 0 ? 1.0f : 0.0f}});
    }
    addQuad(m, base, base + 1, base + 2, base + 3);
  }
}

// Rings of vertices around y: each ring is (y, radius, normal's y part, v coordinate).
struct Ring {
  // nr is the normal's part pointing away from the axis; a vertical wall has ny 0 and nr 1.
  float y, radius, ny, nr, v;
};

void addRings(Mesh& m, const std::vector<Ring>& rings) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (const Ring& r : rings)
    for (int s = 0; s <= kSegments; ++s) {
      // The last step returns to the angle of the first, so the seam has two vertices in one
      // place, with u 0 and u 1. Sharing one would run the whole texture backwards across the last
      // segment.
      float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
      float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back({{c * r.radius, r.y, sn * r.radius},
                            Vector3{c * r.nr, r.ny, sn * r.nr}.normalized(),
                            {static_cast<float>(s) / kSegments, r.v}});
    }
  const uint32_t row = kSegments + 1;
  // Joins each ring to the next. With base 0, i = 1 and s = 0 the corners are 25, 26, 51 and 50.
  // Writing i + 1 on the left avoids the wrap of size() - 1 on an empty list.
  for (uint32_t i = 0; i + 1 < rings.size(); ++i)
    for (uint32_t s = 0; s < kSegments; ++s) {
      uint32_t a = base + i * row + s;
      addQuad(m, a, a + 1, a + row + 1, a + row);
    }
}

// A cap has its own rim vertices, because its normals point along y while those of the wall point
// outwards.
void addCap(Mesh& m, float y, float radius, float ny) {
  auto center = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
  for (int s = 0; s <= kSegments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
    float c = std::cos(a), sn = std::sin(a);
    m.vertices.push_back({{c * radius, y, sn * radius}, {0, ny, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
  }
  // The rim starts at center + 1; the last triangle ends at center + 25, the repeated first point.
  for (uint32_t s = 0; s < kSegments; ++s) m.indices.insert(m.indices.end(), {center, center + 1 + s, center + 2 + s});
}

// A half sphere of rings from the equator (y0) to the pole, up (dir 1) or down (dir -1).
std::vector<Ring> hemisphere(float y0, float radius, float dir, float v0, float v1) {
  std::vector<Ring> rings;
  // Half the sphere's rings, so 8 steps and 9 rings, with both the equator and the pole included.
  const int n = kRings / 2;
  for (int i = 0; i <= n; ++i) {
    float phi = 0.5f * kPi * static_cast<float>(i) / n;  // 0 at the equator
    float c = std::cos(phi), s = std::sin(phi);
    rings.push_back({y0 + dir * radius * s, radius * c, dir * s, c, v0 + (v1 - v0) * static_cast<float>(i) / n});
  }
  return rings;
}

void buildSphere(Mesh& m) {
  std::vector<Ring> rings;
  for (int i = 0; i <= kRings; ++i) {
    float phi = kPi * static_cast<float>(i) / kRings - 0.5f * kPi;  // -90..90 degrees
    float c = std::cos(phi), s = std::sin(phi);
    rings.push_back({0.5f * s, 0.5f * c, s, c, static_cast<float>(i) / kRings});
  }
  addRings(m, rings);
}

void buildCylinder(Mesh& m) {
  // Two rings are enough for a straight wall from y -1 to 1.
  addRings(m, {{-1, 0.5f, 0, 1, 0}, {1, 0.5f, 0, 1, 1}});
  addCap(m, 1, 0.5f, 1);
  addCap(m, -1, 0.5f, -1);
}

void buildCapsule(Mesh& m) {
  std::vector<Ring> rings;
  auto bottom = hemisphere(-0.5f, 0.5f, -1, 0.25f, 0);
  // hemisphere runs from the equator to the pole, so the lower half is reversed to keep the rings
  // rising from y -1 to -0.5. The upper half goes on from 0.5 to 1, and the strip between the two
  // equators becomes the straight side, with v from 0.25 to 0.75.
  for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) rings.push_back(*it);
  for (const Ring& r : hemisphere(0.5f, 0.5f, 1, 0.75f, 1)) rings.push_back(r);
  addRings(m, rings);
}

// Lays a flat square around the origin, facing up. cells must be at least 1, as it is a divisor;
// 10 cells make 121 vertices and 200 triangles.
void buildGrid(Mesh& m, int cells, float size) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
      m.vertices.push_back({{(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v}});
    }
  const auto row = static_cast<uint32_t>(cells + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(cells); ++j)
    for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i) {
      uint32_t a = base + j * row + i;
      addQuad(m, a, a + 1, a + row + 1, a + row);
    }
}

void buildQuad(Mesh& m) {
  const Vector3 n{0, 0, -1};
  // Replaces the vertices instead of appending, so the fixed indices 0 to 3 below hold only for a
  // mesh that starts empty.
  m.vertices = {{{-0.5f, -0.5f, 0}, n, {0, 0}},
                {{0.5f, -0.5f, 0}, n, {1, 0}},
                {{0.5f, 0.5f, 0}, n, {1, 1}},
                {{-0.5f, 0.5f, 0}, n, {0, 1}}};
  addQuad(m, 0, 1, 2, 3);
}

}  // namespace

void PrimitiveMeshes::orientTriangles(Mesh& mesh) {
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[t]];
    const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
    Vector3 face = Vector3::cross(b.position - a.position, c.position - a.position);
    Vector3 normal = a.normal + b.normal + c.normal;
    // The two cylinder caps list their triangles in the same order: on the top one the cross
    // product points down, against the normals, and stays; on the bottom one it points down with
    // them, so two indices are swapped.
    if (Vector3::dot(face, normal) > 0) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
  }
}

Mesh PrimitiveMeshes::build(PrimitiveType type) {
  Mesh m;
  switch (type) {
    // None gives an empty mesh, which the steps after the switch accept, with bounds of zero.
    case PrimitiveType::None: break;
    case PrimitiveType::Cube: buildCube(m); break;
    case PrimitiveType::Sphere: buildSphere(m); break;
    case PrimitiveType::Cylinder: buildCylinder(m); break;
    case PrimitiveType::Capsule: buildCapsule(m); break;
    case PrimitiveType::Plane: buildGrid(m, 10, 10); break;
    case PrimitiveType::Quad: buildQuad(m); break;
  }
  orientTriangles(m);
  m.recalculateBounds();
  return m;
}

std::shared_ptr<const Mesh> PrimitiveMeshes::get(PrimitiveType type) {
  // The first call, for whichever type, builds all six shapes; slot 0 stays null for None. The
  // table size and the names must both follow PrimitiveType.
  static const std::array<std::shared_ptr<const Mesh>, 7> meshes = [] {
    std::array<std::shared_ptr<const Mesh>, 7> all;
    const char* names[] = {"", "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"};
    for (size_t i = 1; i < all.size(); ++i) {
      auto m = std::make_shared<Mesh>(build(static_cast<PrimitiveType>(i)));
      m->setAssetPath(std::string("builtin:") + names[i]);
      all[i] = std::move(m);
    }
    return all;
  }();
  auto i = static_cast<size_t>(type);
  // A value beyond the table gives null instead of reading past it.
  return i < meshes.size() ? meshes[i] : nullptr;
}

}  // namespace quench
