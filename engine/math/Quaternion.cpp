/*
 * Builds rotations from angles, axes and directions, blends them, and converts them back to Euler
 * angles. The functions lean on two facts: a rotation stores the sine and cosine of half its
 * angle, and q and -q are the same rotation. Degenerate input, such as a zero axis or direction,
 * yields the identity instead of NaN. Results computed by division or blending pass through
 * normalized(), which stops rounding errors from building up.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace quench {

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
  // q = qy * qx * qz: z is applied first, then x, then y.
  Quaternion qx = angleAxis(xDeg, Vector3::right());
  Quaternion qy = angleAxis(yDeg, Vector3::up());
  Quaternion qz = angleAxis(zDeg, Vector3::forward());
  return qy * qx * qz;
}

// The axis may have any length, but one too short to normalise gives the identity. For 90 degrees
// about up, half is 45 degrees and the result is about (0, 0.707, 0, 0.707).
Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrLength() < kEpsilon) return identity();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {
// Quaternion from an orthonormal basis given as the matrix's columns.
Quaternion fromBasis(Vector3 c0, Vector3 c1, Vector3 c2) {
  // The names are mRowColumn. Each branch solves first for a component that is large enough to
  // divide by, with s four times that component, and gets the others from sums or differences of
  // mirrored entries. A half turn about y has diagonal -1, 1, -1 and trace -1, so the third branch
  // runs with s = 4 and y = 1.
  float m00 = c0.x, m10 = c0.y, m20 = c0.z;
  float m01 = c1.x, m11 = c1.y, m21 = c1.z;
  float m02 = c2.x, m12 = c2.y, m22 = c2.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}
}  // namespace

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrLength() < kEpsilon) return identity();
  // The order matters: up x forward is right, and swapping the operands would point it left and
  // mirror the basis.
  Vector3 r = Vector3::cross(up, f);
  // A zero `up` also ends up here, since its cross product is zero.
  if (r.sqrLength() < kEpsilon) {
    // Looking straight along `up`: any right vector perpendicular to f will do.
    r = Vector3::cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
    r = Vector3::cross(f, r);
  }
  r = r.normalized();
  // Already unit length, because f and r are unit vectors at right angles.
  Vector3 u = Vector3::cross(f, r);
  return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrLength() < kEpsilon || b.sqrLength() < kEpsilon) return identity();
  float d = Vector3::dot(a, b);
  if (d > 1.0f - 1e-6f) return identity();
  // Here both the cross product and 1 + d fade to zero, so the general formula below would have no
  // usable axis.
  if (d < -1.0f + 1e-6f) {
    // Opposite directions: half a turn about any axis perpendicular to `a`.
    Vector3 axis = Vector3::cross(Vector3::right(), a);
    // `a` lies along the x axis, so right gave no perpendicular; up does.
    if (axis.sqrLength() < kEpsilon) axis = Vector3::cross(Vector3::up(), a);
    return angleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::cross(a, b);
  // (a x b, 1 + d) points the same way as the half-angle quaternion, so normalising is enough and
  // no trigonometry is needed. From right to up, c = (0, 0, 1) and d = 0, giving (0, 0, 0.707,
  // 0.707), a quarter turn about z.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

// A factor outside 0..1 carries on along the same arc past either end.
Quaternion Quaternion::slerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosTheta = dot(a, b);
  if (cosTheta < 0) {  // take the shorter arc
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // Nearly equal rotations make sin(theta) approach zero, and the weights below divide by it. Over
  // so short an arc a straight blend is practically the same.
  if (cosTheta > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(std::clamp(cosTheta, -1.0f, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
  t = clamp01(t);
  if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

// The absolute value makes q and -q count as equal, and the doubling undoes the half angle: a
// quarter turn against the identity has dot 0.707, acos 45 degrees, result 90.
float Quaternion::angle(Quaternion a, Quaternion b) {
  float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
  return d > 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float a = angle(from, to);
  if (a < kEpsilon) return to;
  // The step is a share of the whole angle: 30 of 90 degrees gives t = 1/3. The cap at 1 prevents
  // overshoot, and a negative maxDegrees turns away from the target.
  return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / a));
}

Quaternion Quaternion::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < kEpsilon) return identity();
  return {x / l, y / l, z / l, w / l};
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  // Rotation matrix entries needed for R = Ry * Rx * Rz.
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  // -m12 is the sine of the x angle; rounding can push it just past 1, where asin would return
  // NaN.
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  // Near x = +-90 degrees the entries used for y and z all shrink towards zero, and only the
  // combined turn of y and z can still be recovered.
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold z into y.
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {wrapAngle360(ex * kRadToDeg), wrapAngle360(ey * kRadToDeg), wrapAngle360(ez * kRadToDeg)};
}

}  // namespace quench
