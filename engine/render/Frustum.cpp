/*
 * Turns a view-projection matrix into six planes and tests spheres against them by signed
 * distance.
 */
#include "engine/render/Frustum.h"

namespace quench {

Frustum::Frustum(const Matrix4& m) {
  auto row = [&](int r) { return Vector4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A clip-space point is inside when -w <= x, y, z <= w; each inequality is one plane.
  const Vector4 raw[6] = {
      {r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w}, {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
      {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w}, {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
      {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w}, {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w}};
  for (size_t i = 0; i < 6; ++i) {
    Vector3 n{raw[i].x, raw[i].y, raw[i].z};
    float len = n.length();
    if (len < 1e-12f) len = 1e-12f;
    // Scaling normal and offset alike makes dot(normal, c) + d a true distance, comparable with a
    // radius.
    planes_[i] = {n / len, raw[i].w / len};
  }
}

bool Frustum::intersectsSphere(Vector3 c, float r) const {
  // A centre 1.5 outside a plane with radius 2 gives -1.5, not below -2, so the sphere is kept.
  for (const Plane& p : planes_)
    if (Vector3::dot(p.normal, c) + p.d < -r) return false;
  return true;
}

}  // namespace quench
