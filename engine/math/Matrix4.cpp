/*
 * Builds the engine's 4x4 transforms, and multiplies, applies and inverts them. The builders start
 * from the default identity, directly or through rotation(), and fill in just the entries that
 * differ; perspective() alone clears it first. With column vectors the rightmost factor acts
 * first, so a vertex goes through projection * view * model in the order trs(), lookAt(),
 * projection. The determinant and the inverse work on the raw array and share one cofactor
 * expansion.
 */
#include "engine/math/Matrix4.h"

#include <cmath>

namespace quench {

Matrix4 Matrix4::translation(Vector3 t) {
  Matrix4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

// Expects a unit quaternion; another length would put scale or skew into the columns, since the
// quaternion product used here does not normalise.
Matrix4 Matrix4::rotation(Quaternion q) {
  // The columns are the rotated unit axes.
  Vector3 cx = q * Vector3::right(), cy = q * Vector3::up(), cz = q * Vector3::forward();
  Matrix4 r;
  r.at(0, 0) = cx.x, r.at(1, 0) = cx.y, r.at(2, 0) = cx.z;
  r.at(0, 1) = cy.x, r.at(1, 1) = cy.y, r.at(2, 1) = cy.z;
  r.at(0, 2) = cz.x, r.at(1, 2) = cz.y, r.at(2, 2) = cz.z;
  return r;
}

Matrix4 Matrix4::scaling(Vector3 s) {
  Matrix4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

// Gives the same matrix as translation * rotation * scaling without two full products.
Matrix4 Matrix4::trs(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4 r = rotation(q);
  // A scale on the right of a rotation multiplies whole columns, so each factor acts along the
  // object's own axis before the turn. Multiplying rows instead would stretch along the parent's
  // axes.
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) *= s.x;
    r.at(row, 1) *= s.y;
    r.at(row, 2) *= s.z;
  }
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Matrix4 Matrix4::perspective(float fovYDegrees, float aspect, float n, float f) {
  // Cotangent of half the field of view. At 90 degrees t is 1, so a point as high as it is deep
  // lands on the top edge, y / w = 1.
  const float t = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
  Matrix4 r;
  // The default identity has a 1 in the bottom right corner; left there, clip w would be z + 1
  // instead of z.
  r.m.fill(0);
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  // Eye space looks along +z: clip w is the view depth itself.
  r.at(2, 2) = (f + n) / (f - n);
  // Together with the entry above this fixes both ends of the depth range. With n = 1 and f = 3
  // they are 2 and -3: depth 1 gives (2 - 3) / 1 = -1, depth 3 gives (6 - 3) / 3 = 1. The planes
  // must differ, or both entries divide by zero.
  r.at(2, 3) = -2.0f * f * n / (f - n);
  r.at(3, 2) = 1.0f;
  return r;
}

Matrix4 Matrix4::orthographic(float l, float rt, float b, float t, float n, float f) {
  Matrix4 r;
  // Each axis is scaled to a width of 2, then shifted to centre on 0. For l = 0 and rt = 10 the
  // scale is 0.2 and the offset -1, so x = 0 maps to -1 and x = 10 to 1. The bottom row stays 0 0
  // 0 1, so w remains 1.
  r.at(0, 0) = 2.0f / (rt - l);
  r.at(1, 1) = 2.0f / (t - b);
  r.at(2, 2) = 2.0f / (f - n);
  r.at(0, 3) = -(rt + l) / (rt - l);
  r.at(1, 3) = -(t + b) / (t - b);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4 Matrix4::lookAt(Vector3 eye, Vector3 target, Vector3 up) {
  Quaternion q = Quaternion::lookRotation(target - eye, up);
  // The inverse of the eye's pose: rotate back, then move back.
  Matrix4 r = rotation(q.conjugate());
  // The offset has to be turned into eye space too, because the rotation part acts on the world
  // point before this column is added. The eye itself then maps to the origin.
  Vector3 t = q.conjugate() * (-eye);
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  // The product is built in a separate matrix, so the operands stay intact while they are still
  // being read.
  Matrix4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Vector4 Matrix4::operator*(Vector4 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
          at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vector3 Matrix4::multiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
  // The division is skipped when w is about zero, as for a point in the eye's plane under
  // perspective(); the undivided x, y, z come back instead of infinities.
  if (r.w != 1.0f && std::fabs(r.w) > 1e-12f) return {r.x / r.w, r.y / r.w, r.z / r.w};
  return {r.x, r.y, r.z};
}

Vector3 Matrix4::multiplyPoint3x4(Vector3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, so moving an object does not change its directions. Scale
// still applies, so a unit vector may not stay unit length.
Vector3 Matrix4::multiplyVector(Vector3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4 Matrix4::transposed() const {
  Matrix4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r.at(row, c) = at(c, row);
  return r;
}

namespace {
// Cofactor expansion of the whole matrix at once (the layout of the classic MESA gluInvertMatrix).
void cofactors(const std::array<float, 16>& a, std::array<float, 16>& inv) {
  // Fills inv with the adjugate, the transposed cofactors, so that inv divided by the determinant
  // is the inverse. The two arrays must be distinct, since entries of a are read until the last
  // line.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
}
}  // namespace

float Matrix4::determinant() const {
  std::array<float, 16> inv{};
  cofactors(m, inv);
  // First row of the adjugate times the first column of the matrix, which equals the determinant.
  return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

Matrix4 Matrix4::inverse(bool* ok) const {
  std::array<float, 16> inv{};
  cofactors(m, inv);
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // The caller may pass null for ok when it doesn't need to tell a real identity from the
  // fallback. The limit is absolute: a uniform scale of 1e-7 has determinant 1e-21 and counts as
  // singular.
  if (ok) *ok = std::fabs(det) > 1e-20f;
  if (std::fabs(det) <= 1e-20f) return identity();
  Matrix4 r;
  for (size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace quench
