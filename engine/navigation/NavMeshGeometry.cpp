#include "engine/navigation/NavMeshGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "engine/core/Transform.h"

namespace quench {

namespace {

// A triangle as its corners and its mark, comparable as a whole.
using GeometryTriangleKey = std::array<float, 10>;

std::vector<GeometryTriangleKey> sortedTriangleKeys(const NavMeshGeometry& g) {
  std::vector<GeometryTriangleKey> keys(static_cast<size_t>(g.triangleCount()));
  for (size_t t = 0; t < keys.size(); ++t) {
    for (size_t k = 0; k < 3; ++k)
      for (size_t axis = 0; axis < 3; ++axis)
        keys[t][k * 3 + axis] = g.vertices()[static_cast<size_t>(g.triangles()[t * 3 + k]) * 3 + axis];
    keys[t][9] = g.walkable()[t] ? 1.0f : 0.0f;
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace

bool NavMeshGeometry::differenceBounds(const NavMeshGeometry& a, const NavMeshGeometry& b, Vector3& min, Vector3& max) {
  const std::vector<GeometryTriangleKey> ka = sortedTriangleKeys(a), kb = sortedTriangleKeys(b);
  std::vector<GeometryTriangleKey> changed;
  std::set_symmetric_difference(ka.begin(), ka.end(), kb.begin(), kb.end(), std::back_inserter(changed));
  if (changed.empty()) return false;
  min = max = {changed[0][0], changed[0][1], changed[0][2]};
  for (const GeometryTriangleKey& t : changed)
    for (size_t k = 0; k < 3; ++k) {
      const Vector3 v{t[k * 3], t[k * 3 + 1], t[k * 3 + 2]};
      min = Vector3::min(min, v);
      max = Vector3::max(max, v);
    }
  return true;
}

int NavMeshGeometry::addVertex(Vector3 v) {
  if (vertices_.empty()) {
    min_ = max_ = v;
  } else {
    min_ = Vector3::min(min_, v);
    max_ = Vector3::max(max_, v);
  }
  vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  return static_cast<int>(vertices_.size() / 3 - 1);
}

void NavMeshGeometry::addTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable) {
  triangles_.insert(triangles_.end(), {addVertex(a), addVertex(b), addVertex(c)});
  areas_.push_back(walkable);
}

void NavMeshGeometry::addOutward(Vector3 a, Vector3 b, Vector3 c, Vector3 inside, bool walkable) {
  const Vector3 normal = Vector3::cross(b - a, c - a);
  const Vector3 out = (a + b + c) / 3.0f - inside;
  if (normal.sqrLength() < 1e-12f) return;  // degenerate (a flat box side, a cap's pole)
  const float side = Vector3::dot(normal, out);
  // A face through the centre (the sides of a box with no height) faces up, so it can be walked.
  if (side < 0 || (std::fabs(side) <= 1e-6f * normal.length() && normal.y < 0)) std::swap(b, c);
  addTriangle(a, b, c, walkable);
}

void NavMeshGeometry::addBox(const Transform& t, Vector3 center, Vector3 size, bool walkable) {
  const Vector3 h = size * 0.5f;
  std::array<Vector3, 8> c;
  for (int i = 0; i < 8; ++i) {
    Vector3 local{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                  center.z + ((i & 4) ? h.z : -h.z)};
    c[static_cast<size_t>(i)] = t.transformPoint(local);
  }
  const Vector3 inside = t.transformPoint(center);
  // Corner index bits: 1 = +x, 2 = +y, 4 = +z. Two triangles per face.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& f : kFaces) {
    addOutward(c[f[0]], c[f[1]], c[f[2]], inside, walkable);
    addOutward(c[f[0]], c[f[2]], c[f[3]], inside, walkable);
  }
}

void NavMeshGeometry::addCapsule(Vector3 a, Vector3 b, float radius, bool walkable) {
  // A sphere of rings split at its equator: the half towards `b` is moved to `b`, which adds
  // the capsule's cylinder between the two equators.
  constexpr int kRings = 8;  // pole to pole, even
  constexpr int kSegments = 12;
  Vector3 axis = (b - a).normalized();
  if (axis.sqrLength() < kEpsilon) axis = Vector3::up();
  Vector3 u = Vector3::cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
  Vector3 w = Vector3::cross(axis, u);
  // Ring r (0 .. kRings + 1): rings up to kRings / 2 are around `a`, the rest around `b`.
  auto point = [&](int ring, int seg) {
    const bool nearB = ring > kRings / 2;
    const int r = nearB ? ring - 1 : ring;
    const float polar = kPi * static_cast<float>(r) / kRings;  // 0 at a's pole, pi at b's
    const float around = 2.0f * kPi * static_cast<float>(seg) / kSegments;
    Vector3 dir = axis * -std::cos(polar) + (u * std::cos(around) + w * std::sin(around)) * std::sin(polar);
    return (nearB ? b : a) + dir * radius;
  };
  for (int ring = 0; ring <= kRings; ++ring)
    for (int seg = 0; seg < kSegments; ++seg) {
      Vector3 p00 = point(ring, seg), p01 = point(ring, seg + 1);
      Vector3 p10 = point(ring + 1, seg), p11 = point(ring + 1, seg + 1);
      // The centre of the band's own sphere part keeps "outward" right on both halves.
      Vector3 inside = ring < kRings / 2 ? a : (ring > kRings / 2 ? b : (a + b) * 0.5f);
      addOutward(p00, p10, p11, inside, walkable);
      addOutward(p00, p11, p01, inside, walkable);
    }
}

}  // namespace quench
